#pragma once

#include "preproc/pipeline/PreprocessorAbstract.h"

#include <memory>

namespace pipeline {

// Base of the preprocessor decorators: forwards every operation to the
// wrapped preprocessor. releaseGlResources is deliberately not forwarded:
// the engine releases the wrapped preprocessor's OpenGL objects itself.
class PreprocessorAdapter : public PreprocessorAbstract {
public:
    // Throws std::runtime_error for an empty preprocessor.
    explicit PreprocessorAdapter(std::shared_ptr<PreprocessorAbstract> preprocessor);

    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override;
    void reset() override;
    void setGammaEnhancementEnabled(bool enabled) override;

    const std::shared_ptr<PreprocessorAbstract>& wrapped() const { return m_preprocessor; }

protected:
    std::shared_ptr<PreprocessorAbstract> m_preprocessor;
};

} // namespace pipeline
