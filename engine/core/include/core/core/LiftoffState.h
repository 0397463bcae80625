#pragma once

#include "core/core/ScanState.h"

namespace Core {

// The scanner is in the air: frames are dropped until it touches the page
// again. Without places to find it again (no quality track, no hotspots) the
// scan ends.
class LiftoffState : public ScanState {
public:
    explicit LiftoffState(ScanState* previous);

    int getFrontImage(boost::optional<Utilities::PoseImage>& frame) override;
    void preprocess(
        const Utilities::PoseImage& frame, std::shared_ptr<Utilities::PipelineImage>& out) override;
};

} // namespace Core
