#pragma once

#include <foundation/hal/SensorDataBase.h>
#include <foundation/pose/CovPose.h>

#include <memory>

namespace Hal {

// Solves the camera's pose change from a sample.
class PoseEstimatorAbstract {
public:
    PoseEstimatorAbstract() = default;
    virtual ~PoseEstimatorAbstract() = default;
    PoseEstimatorAbstract(const PoseEstimatorAbstract&) = delete;
    PoseEstimatorAbstract& operator=(const PoseEstimatorAbstract&) = delete;

    virtual Utilities::Types::Basic::CovPose estimate(
        const std::shared_ptr<SensorDataBase>& sample) const = 0;
};

// The two-laser sensor's constant parameters. Right is the first laser of
// the samples, left the second; offsets in metres in the camera frame,
// angles in radians, scalings in metres per count.
struct SensorLLParams {
    double rightOffsetX = 0.0;
    double rightOffsetY = 0.0;
    double rightAngle = 0.0;
    double leftOffsetX = 0.0;
    double leftOffsetY = 0.0;
    double leftAngle = 0.0;
    double rightScaling = 0.0;
    double leftScaling = 0.0;
    Utilities::Types::Basic::CovMatrix3 baseCovariance;
    // The highest laser quality that counts as lost.
    std::int32_t liftoffSensitivityLaser = 0;
};

// The rigid motion that moves the two laser sensors, at their known places,
// by their measured displacements: the rotation from the change of the line
// between them, the translation from their mean displacement.
class PoseEstimatorLL : public PoseEstimatorAbstract {
public:
    explicit PoseEstimatorLL(const SensorLLParams& params);

    // The pose with baseCovariance; the zero CovPose for an empty sample or
    // one that is not a two-laser sample.
    Utilities::Types::Basic::CovPose estimate(const std::shared_ptr<SensorDataBase>& sample) const override;

private:
    struct Transform {
        double a00, a01, a10, a11;
    };
    static Transform sensorTransform(double scaling, double angle);

    const SensorLLParams m_params;
    const Transform m_rightTransform;
    const Transform m_leftTransform;
};

} // namespace Hal
