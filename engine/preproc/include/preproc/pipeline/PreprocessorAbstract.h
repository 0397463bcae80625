#pragma once

#include <foundation/frame/SharedIplImage.h>
#include <imgproc/frames/FeatureImage.h>
#include <imgproc/frames/PoseImage.h>

#include <boost/signals2/signal.hpp>

#include <memory>

namespace pipeline {

// Turns each frame the device layer delivers into a frame for tracking:
// colour-balanced, turned into the scan orientation, undistorted, with a gray
// copy and its corner features. Called once per frame from the scan loop.
class PreprocessorAbstract {
public:
    virtual ~PreprocessorAbstract() = default;

    // Emitted once per processed frame with the undistorted image, before
    // features are detected on it. Slots run synchronously in the processing
    // thread and must not call back into the preprocessor.
    boost::signals2::signal<void(Utilities::Types::Basic::SharedIplImage)> undistortedImageSignal;

    // The frame is taken by value: the copy shares the pixels and the sensor sample.
    virtual std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) = 0;
    // Forgets what one scan left behind.
    virtual void reset() = 0;
    virtual void setGammaEnhancementEnabled(bool enabled) = 0;
    // Releases the OpenGL objects of the stages, in the thread that owns the
    // context. Nothing to do by default.
    virtual void releaseGlResources() { }

protected:
    PreprocessorAbstract() = default;
    PreprocessorAbstract(const PreprocessorAbstract&) = delete;
    PreprocessorAbstract& operator=(const PreprocessorAbstract&) = delete;
};

} // namespace pipeline
