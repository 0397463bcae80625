#pragma once

#include <foundation/pose/CovPose.h>
#include <imgproc/frames/FeatureImage.h>
#include <imgproc/frames/PointFeature.h>

#include <boost/core/noncopyable.hpp>
#include <opencv2/core/mat.hpp>

#include <memory>
#include <vector>

namespace Core::Registration::Matching::AreaBased {

// Outcome of registering two gray images by area matching. pose and centre
// are only meaningful when ok is set.
struct LucasKanadeMatchResult {
    bool ok = false;
    // Pose of the second image relative to the first, scan units; its
    // covariance is that of the pose at centre.
    Utilities::Types::Basic::CovPose pose;
    // Centre of the two images' overlap as a point of the second frame, in
    // its frame coordinates (scan units): where a loop-closing edge acts.
    double centre[2] = {0.0, 0.0};
};

// Registers a second frame onto a first one by tracking image areas rather
// than matching descriptors: the fallback where frames show too little
// structure for binary descriptors, and the loop-closing matcher of the
// quality track. A matcher keeps scratch state and adaptive thresholds
// between calls, so each owner uses its own from one thread.
class LucasKanadeMatcherAbstract : private boost::noncopyable {
public:
    using FeatureList = std::vector<Core::CoreTypes::PointFeature>;

    virtual ~LucasKanadeMatcherAbstract() = default;

    // Registers second onto first, starting from second's current pose, and
    // on success stores the measured pose in second with pose label 3. Both
    // frames carry 4-channel BGRA images of equal size.
    virtual bool match(const std::shared_ptr<Core::CoreTypes::FeatureImage>& first,
        const std::shared_ptr<Core::CoreTypes::FeatureImage>& second)
        = 0;

    // Registers two 8-bit gray images of equal size. guess is the expected
    // pose of the second relative to the first, transform the second's
    // pixel-to-frame map, features the first image's corners (may be null).
    virtual LucasKanadeMatchResult matchImages(const cv::Mat& firstGray, const cv::Mat& secondGray,
        const Utilities::Types::Basic::pose2& guess, const Utilities::Types::Basic::affine2& transform,
        const std::shared_ptr<const FeatureList>& features)
        = 0;

    // Drops the scratch point lists; the adaptive thresholds stay.
    virtual void reset() = 0;

    // Smallest share of the frame area two frames must have in common for a
    // match to be worth trying.
    virtual double minimumOverlap() const = 0;
};

} // namespace Core::Registration::Matching::AreaBased
