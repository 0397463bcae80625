#pragma once

#include "core/core/ScanState.h"

namespace Core {

// The scanner is back on the page at a place not yet known: frames go to the
// quality track as hotspot queries until it closes a loop; tracking then
// restarts from the frame found and scanning resumes.
class SearchHotspotState : public ScanState {
public:
    explicit SearchHotspotState(ScanState* previous);

    int getFrontImage(boost::optional<Utilities::PoseImage>& frame) override;
    void preprocess(
        const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out) override;
    void registrateImage(bool livePreviewMode) override;
};

} // namespace Core
