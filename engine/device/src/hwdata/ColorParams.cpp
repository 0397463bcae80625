#include "device/hwdata/ColorParams.h"

#include <algorithm>

namespace Utilities {

ColorParams::ColorParams()
    : ColorParams(currentUserDataDefaults())
{
}

ColorParams::ColorParams(const UserDataDefaults& defaults)
    : m_samplingPoints(2)
    , m_exposureTimeUs(defaults.exposureTimeUs)
    , m_imagerGain(defaults.imagerGain)
    , m_gainR(defaults.gainR)
    , m_gainG(defaults.gainG)
    , m_gainB(defaults.gainB)
{
    // Profiles hold lists of the right length; a shorter one fills what it has.
    const int factors = std::min(3, static_cast<int>(defaults.nurbsSmoothingFactors.size()));
    for (int i = 0; i < factors; ++i)
        m_nurbsSmoothingFactors[i] = static_cast<float>(defaults.nurbsSmoothingFactors.at(i));
    setClipOffset(defaults.clipOffset);
}

void ColorParams::setSamplingPoints(const SamplingPointLists& lists)
{
    if (&lists != &m_samplingPoints)
        m_samplingPoints = lists;
}

void ColorParams::setGains(int red, int green, int blue)
{
    m_gainR = red;
    m_gainG = green;
    m_gainB = blue;
}

void ColorParams::setLambda(const double (&lambda)[3])
{
    std::copy(std::begin(lambda), std::end(lambda), m_lambda);
}

void ColorParams::setNurbsSmoothingFactors(const float (&factors)[3])
{
    std::copy(std::begin(factors), std::end(factors), m_nurbsSmoothingFactors);
}

QList<int> ColorParams::clipOffsetList() const
{
    return QList<int>{m_clipOffset[0], m_clipOffset[1], m_clipOffset[2], m_clipOffset[3]};
}

void ColorParams::setClipOffset(const QList<int>& offsets)
{
    const int count = std::min(4, static_cast<int>(offsets.size()));
    for (int i = 0; i < count; ++i)
        m_clipOffset[i] = offsets.at(i);
}

} // namespace Utilities
