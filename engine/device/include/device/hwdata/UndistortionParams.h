#pragma once

#include "device/hwdata/UserDataDefaults.h"

namespace boost::serialization {
class access;
}

namespace Utilities {

// Lens undistortion: the camera model, its distortion model and coefficients,
// the tilt homography and the pixel size on the document.
class UndistortionParams {
public:
    UndistortionParams();
    explicit UndistortionParams(const UserDataDefaults& defaults);

    void setIntrinsics(double focalLength, double principalPointX, double principalPointY);
    double focalLength() const { return m_focalLength; }
    double principalPointX() const { return m_principalPointX; }
    double principalPointY() const { return m_principalPointY; }

    // An EDistortionModel value.
    int distModel() const { return m_distModel; }
    void setDistModel(int model) { m_distModel = model; }

    const double* distCoefficients() const { return m_distCoefficients; }
    void setDistCoefficients(const double (&coefficients)[5]);
    // The first eight elements of the 3x3 tilt homography; the ninth is 1.0.
    const double* tiltH() const { return m_tiltH; }
    void setTiltH(const double (&tilt)[8]);
    // Metres per image pixel on the document.
    double pixelSize() const { return m_pixelSize; }
    void setPixelSize(double value) { m_pixelSize = value; }

    template <class Archive> void serialize(Archive& ar, unsigned int version);

private:
    friend class boost::serialization::access;

    double m_focalLength = 1070.0;
    double m_principalPointX = 375.0;
    double m_principalPointY = 120.0;
    int m_distModel = 0;
    double m_distCoefficients[5] = {};
    double m_tiltH[8] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0};
    double m_pixelSize = 7.65625e-05;
};

} // namespace Utilities
