#pragma once

#include "preproc/pipeline/PreprocessorAdapter.h"

#include <foundation/replay/RecorderAbstract.h>

#include <memory>
#include <string>
#include <vector>

namespace pipeline {

// Keeps a copy of every frame the wrapped preprocessor produces, for saving
// into a recording folder: numbered bitmaps and the pose file
// "poseEstimation_preprocessor.txt". The copies share the feature lists and
// carry no gray image. Copies accumulate until reset and survive saving.
// The scan-loop thread processes; the engine saves while the loop stands.
class PreprocessorRecorder : public PreprocessorAdapter, public Utilities::RecorderAbstract {
public:
    using FeatureImageList = std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>>;

    // copyPixels false records only the images' formats (a recording meant
    // for another stage keeps just this stage's poses).
    PreprocessorRecorder(std::shared_ptr<PreprocessorAbstract> preprocessor, bool copyPixels);

    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override;
    // Drops the copies, then resets the wrapped preprocessor.
    void reset() override;

    PipelineImageList getImages() override;
    // Frames recorded without pixels are skipped with a warning.
    void saveImages(const std::string& folder) override;
    // Throws std::runtime_error when the pose file cannot be written.
    void saveData(const std::string& folder) override;
    void setRecording(bool enabled) override { m_recording = enabled; }

    const FeatureImageList& recorded() const { return m_recorded; }

private:
    FeatureImageList m_recorded;
    bool m_copyPixels;
    bool m_recording = true;
};

} // namespace pipeline
