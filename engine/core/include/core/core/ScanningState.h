#pragma once

#include "core/core/ScanState.h"

namespace Core {

// The scanner glides over the page: each frame is tracked against the
// previous one, inserted into the quality track and pasted into the live
// image. A lift-off, or a frame at the book border that matches nothing,
// takes the last frames back and switches to the lift-off state.
class ScanningState : public ScanState {
public:
    explicit ScanningState(ScanState* previous);

    int getFrontImage(boost::optional<Utilities::PoseImage>& frame) override;
    void preprocess(
        const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out) override;
    void registrateImage(bool livePreviewMode) override;
};

} // namespace Core
