#pragma once

#include "core/core/ScanState.h"

#include <atomic>
#include <cstddef>

namespace Core {

// What the scan states of one core share: which state runs, what the core
// reports on the next state change, and the preprocessed frames waiting for
// registration. The core owns it and hands it to its states through the
// scan-state host. The queue is touched on the scan-loop thread only; the
// two codes are also read by the OpenGL thread, hence atomic.
class ScanContext {
public:
    using ImageQueue = ScanState::ImageQueue;

    // Frames kept while the hotspot search runs before a push would grow
    // the queue's storage.
    static constexpr std::size_t kReservedFrames = 64;

    ScanContext() { imageQueue.reserve(kReservedFrames); }
    ScanContext(const ScanContext&) = delete;
    ScanContext& operator=(const ScanContext&) = delete;

    // Which state was constructed last (0 off ... 3 hotspot search).
    std::atomic<int> stateType{ScanState::EScanState_Off};
    // What the host reports on the next state change.
    std::atomic<ScanState::EScanState> scanState{ScanState::EScanState_Off};
    // Preprocessed frames waiting for registration, oldest first.
    ImageQueue imageQueue;

    // Both codes at once, as a state does when it is constructed.
    void enter(ScanState::EScanState code)
    {
        stateType = code;
        scanState = code;
    }
};

} // namespace Core
