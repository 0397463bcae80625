#pragma once

#include "preproc/pipeline/PreprocessorAdapter.h"

#include <foundation/replay/RecorderAbstract.h>
#include <foundation/replay/ReplayerAbstract.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace pipeline {

// Hands out recorded frames instead of preprocessing the ones it is given,
// paced by the replay controls: 100 ms before each frame until the speed is
// changed, held while paused. The frames are handed out themselves, not
// copied. After the last one every process throws
// Utilities::Exceptions::NoMoreImagesException (code 3006) until reset,
// which rewinds; a stop (interruptSteps) ends the replay the same way,
// without using up a frame.
class PreprocessorReplayer : public PreprocessorAdapter, public Utilities::ReplayerAbstract {
public:
    static constexpr std::int32_t kDelayMs = 100;

    // Every entry must be a feature image, else std::runtime_error.
    PreprocessorReplayer(std::shared_ptr<PreprocessorAbstract> preprocessor,
        const Utilities::RecorderAbstract::PipelineImageList& images,
        Utilities::WallClock& clock = Utilities::WallClock::system());

    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override;
    // Rewinds to the first frame, then resets the wrapped preprocessor.
    void reset() override;

    std::size_t frameCount() const { return m_images.size(); }

private:
    std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>> m_images;
    std::size_t m_next = 0;
};

} // namespace pipeline
