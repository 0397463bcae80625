#pragma once

#include "core/core/PreprocessingStage.h"

#include <device/hal/HalAdapter.h>

#include <memory>

namespace Core {

// The scan loop's road with its stages overlapped: while the scan loop
// (tracking, blending posts, quality-track inserts) registers a frame, the
// next frame is already fetched and preprocessed on the preprocessing
// stage's thread. Frames keep their order and each still goes fetch,
// preprocess, register; the scan states see the road's HAL and preprocessor
// in place of the core's and do not know the difference: the road's HAL
// hands out the frame it fetched ahead before fetching again, the road's
// preprocessor hands over the result the stage made of it.
//
// Only the scan loop's thread uses the road. Made for one scan and dropped
// at its end; a frame still held then is given back to the device layer.
class ScanRoad {
public:
    ScanRoad(
        std::shared_ptr<Hal::HalAbstract> hal, std::shared_ptr<pipeline::PreprocessorAbstract> preprocessor);
    ~ScanRoad();
    ScanRoad(const ScanRoad&) = delete;
    ScanRoad& operator=(const ScanRoad&) = delete;

    Hal::HalAbstract& hal();
    pipeline::PreprocessorAbstract& preprocessor() { return *m_stage; }

    // Fetches the next frame now, as the scanning state does but without
    // waiting for one, and starts preprocessing it unless it is one the
    // scanning state does not preprocess (a lift-off). Does nothing while a
    // frame is held or when the device has none ready.
    void lookAhead();
    // Gives a frame fetched ahead back to the device layer (it is skipped
    // and taken back from its recorder), before frames are taken back.
    void giveBack();
    bool holding() const;

private:
    class LookaheadHal;

    std::shared_ptr<LookaheadHal> m_hal;
    std::shared_ptr<PreprocessingStage> m_stage;
};

} // namespace Core
