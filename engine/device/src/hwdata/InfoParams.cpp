#include "device/hwdata/InfoParams.h"

#include <QDateTime>

namespace Utilities {

InfoParams::InfoParams()
    : m_fingerprint(QUuid::createUuid())
{
    stampCalibrationTime();
}

void InfoParams::stampCalibrationTime()
{
    m_calibrationTime = static_cast<std::uint32_t>(QDateTime::currentSecsSinceEpoch());
}

void InfoParams::setAvgReprojErrors(float intrinsic, float homography)
{
    m_avgReprojErrorIntrinsic = intrinsic;
    m_avgReprojErrorHomography = homography;
}

} // namespace Utilities
