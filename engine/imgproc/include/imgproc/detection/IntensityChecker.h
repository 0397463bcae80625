#pragma once

#include <foundation/frame/ImageWithTransform.h>
#include <foundation/pose/Pose.h>

#include <memory>

namespace Utilities {

// Verifies a relative pose of two colour frames by their brightness: the
// second frame is laid onto the first with the pose, and the mean gray levels
// of the two over the covered pixels must differ by less than the threshold.
class IntensityChecker {
public:
    explicit IntensityChecker(int threshold);

    // relativePose places the second frame in the first one's scan units;
    // both frames hold 3-channel (BGR) or 4-channel (BGRA) 8-bit images.
    // Writes the measured difference of the means through difference when
    // one is given (NaN when the second frame covers none of the first).
    // False when it covers nothing, and for frames that are missing or not
    // colour, which are logged as errors.
    bool check(const std::shared_ptr<Types::Basic::ImageWithTransform>& first,
        const std::shared_ptr<Types::Basic::ImageWithTransform>& second, double* difference,
        const Types::Basic::pose2& relativePose) const;

    double threshold() const { return m_threshold; }

private:
    double m_threshold;
};

} // namespace Utilities
