#pragma once

#include "tracking/fasttrack/FastTrackAdapter.h"

#include <foundation/replay/RecorderAbstract.h>

#include <memory>
#include <string>
#include <vector>

namespace Core {

// Keeps a copy of every frame after the wrapped tracker registered it (pose,
// labels, and with copyPixels the pixels), for saving the tracked poses into
// a recording folder as "poseEstimation_fastTrack.txt" and
// "poseLabels_fastTrack.txt", or for replaying this stage. The copies share
// the frames' feature lists and carry no gray image. A roll-back of the
// wrapped tracker drops as many of the newest copies.
//
// The scan-loop thread tracks; the engine reads and saves while no scan runs.
class FastTrackRecorder : public FastTrackAdapter, public Utilities::RecorderAbstract {
public:
    using FeatureImageList = std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>>;

    // copyPixels false records only the images' formats: no pixel memory.
    FastTrackRecorder(Registration::FastTrack::FastTrackPtr tracker, bool copyPixels);

    void track(const FeatureImagePtr& image) override;
    std::uint32_t rollBack(unsigned steps) override;
    // Drops the copies, then resets the wrapped tracker.
    void reset() override;

    PipelineImageList getImages() override;
    // This stage writes no image files.
    void saveImages(const std::string& folder) override;
    // Throws std::runtime_error when a file cannot be written.
    void saveData(const std::string& folder) override;
    void setRecording(bool enabled) override { m_recording = enabled; }

    const FeatureImageList& recorded() const { return m_recorded; }

private:
    FeatureImageList m_recorded;
    bool m_copyPixels;
    bool m_recording = true;
};

} // namespace Core
