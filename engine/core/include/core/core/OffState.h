#pragma once

#include "core/core/ScanState.h"

namespace Core {

// No scan runs; the first request for a frame starts scanning.
class OffState : public ScanState {
public:
    // Also forgets the frames the previous scan left queued.
    explicit OffState(ScanStateHost* core);
    explicit OffState(ScanState* previous);

    int getFrontImage(boost::optional<Utilities::PoseImage>& frame) override;
};

} // namespace Core
