#pragma once

#include <QList>

namespace Utilities {

// The values a new hardware user-data record starts from: keys of the current
// profile's hardware set-up and calibration sets, taken at the moment the
// record (or one of its sections) is built.
struct UserDataDefaults {
    // Hardware set-up.
    int exposureTimeUs = 0;
    double imagerGain = 0.0;
    int gainR = 0;
    int gainG = 0;
    int gainB = 0;
    int distortionModel = 0;
    int yBaseOffset = 0;
    QList<int> clipOffset;
    float camToLeftMouseAngle = 0.0f;
    QList<double> camToLeftMouseVec;
    float camToRightMouseAngle = 0.0f;
    QList<double> camToRightMouseVec;
    float laserReadOutDelay = 0.0f;
    // Calibration.
    QList<double> nurbsSmoothingFactors;
    float laserScalingPellomar = 0.0f;
    float gyroScalingPellomar = 0.0f;
    float gyroBiasPellomar = 0.0f;
};

// The defaults of the engine configuration's current profile.
UserDataDefaults currentUserDataDefaults();

} // namespace Utilities
