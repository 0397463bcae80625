#include "device/hwdata/UndistortionParams.h"

#include <algorithm>

namespace Utilities {

UndistortionParams::UndistortionParams()
    : UndistortionParams(currentUserDataDefaults())
{
}

UndistortionParams::UndistortionParams(const UserDataDefaults& defaults)
    : m_distModel(defaults.distortionModel)
{
}

void UndistortionParams::setIntrinsics(double focalLength, double principalPointX, double principalPointY)
{
    m_focalLength = focalLength;
    m_principalPointX = principalPointX;
    m_principalPointY = principalPointY;
}

void UndistortionParams::setDistCoefficients(const double (&coefficients)[5])
{
    std::copy(std::begin(coefficients), std::end(coefficients), m_distCoefficients);
}

void UndistortionParams::setTiltH(const double (&tilt)[8])
{
    std::copy(std::begin(tilt), std::end(tilt), m_tiltH);
}

} // namespace Utilities
