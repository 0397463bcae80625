#pragma once

#include <imgproc/frames/FeatureImage.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Core::Registration::FastTrack {

// How a frame's pose was obtained, as the fast trackers write it into the
// frame's pose label.
enum EPoseLabel : std::int32_t {
    // No reference frame yet: pose and covariance are zero.
    EPoseLabel_FirstFrame = -1,
    // Not measured: the frame keeps the motion it came with.
    EPoseLabel_NotMeasured = 0,
    // Measured from binary-descriptor associations.
    EPoseLabel_BinaryDescriptors = 1,
    // A measured pose the scan loop has accepted; no tracker writes it.
    EPoseLabel_Accepted = 2,
    // Measured by the Lucas-Kanade area matcher.
    EPoseLabel_LucasKanade = 3,
};

// Measures the motion between the most recently accepted frame and each new
// one, and writes it into the new frame (pose, pose label, tracked flag,
// offset). Called once per frame on the scan-loop thread; implementations
// hold no locks.
class FastTrackAbstract {
public:
    using FeatureImagePtr = std::shared_ptr<Core::CoreTypes::FeatureImage>;

    virtual ~FastTrackAbstract() = default;

    // Registers the frame against the reference frame.
    virtual void track(const FeatureImagePtr& image) = 0;
    // Forgets all reference frames.
    virtual void reset() = 0;
    // The frame the next frame will be registered against, or empty.
    virtual FeatureImagePtr getLastImage() = 0;
    // Drops recent reference frames; returns how many were dropped. 0 asks
    // for the automatic roll-back after a lift-off.
    virtual std::uint32_t rollBack(unsigned steps) = 0;
    virtual std::wstring name() const = 0;

protected:
    FastTrackAbstract() = default;
    FastTrackAbstract(const FastTrackAbstract&) = default;
    FastTrackAbstract& operator=(const FastTrackAbstract&) = default;
};

using FastTrackPtr = std::shared_ptr<FastTrackAbstract>;

} // namespace Core::Registration::FastTrack
