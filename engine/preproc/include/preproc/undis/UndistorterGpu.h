#pragma once

#include "preproc/gpu/IPC_Remap.h"
#include "preproc/undis/RollingShutterExtension.h"
#include "preproc/undis/UndistorterJson.h"
#include "render/gl/OpenglContext.h"

#include <memory>
#include <string>

namespace oal {
class FrameBufferObject;
class Texture2D;
} // namespace oal

namespace imgproc {

// The undistorter of the scanner models: the geometric correction of the
// calibration (ray matrix, lens model, camera matrix) evaluated per output
// pixel on the graphics card, reading from the valid rectangle of the input.
// The same pass can colour-correct each pixel (setColorCorrectionMaps) or
// binarise the frame, and stretches it against rolling-shutter skew when the
// extension is enabled.
//
// It renders in an OpenGL context of its own, sharing nothing with the
// views. Construction makes no GL call; the context is made by the first
// undistortMat() and is current only while a call runs: each call puts back
// whatever context its thread had current before. Frames may therefore come
// from any thread, one at a time, and releaseGl() may run in another thread
// than the frames (the OpenGL thread while the scan loop is stopped). The
// next frame after releaseGl() sets everything up again.
class UndistorterGpu : public UndistorterJson, public oal::OpenglContext {
public:
    UndistorterGpu(int width, int height, const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
        double principalPointY, bool binarize);
    // A calibration file that cannot be read leaves the frame size at -1 by
    // -1 (see calibrationFileMissing()); the undistorter is still built and
    // renders from its valid rectangle.
    UndistorterGpu(const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, bool binarize, const std::string& path,
        double focalLength, double principalPointX, double principalPointY);
    // Releases the GL resources when a context exists.
    ~UndistorterGpu() override;

    // Slope and intercept images in the input's frame and size; they take
    // effect from the next frame on.
    void setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept);

    // in: 8 bits, one or four channels. out: its size is the rendered size
    // (the valid rectangle's when out is empty); it receives an image of
    // in's type, reallocated when its size or type differ. Other inputs log
    // "Unsupported depth" and release out; so does a frame for which no
    // context can be made ("Could not setup opengl").
    void undistortMat(const cv::Mat& in, cv::Mat& out) override;
    std::shared_ptr<RollingShutterExtensionAbstract> rollingShutterExtension() override;
    void releaseGl() override;

    IPC_Remap& remap() { return m_remap; }
    const IPC_Remap& remap() const { return m_remap; }

protected:
    // Makes the private context; a seam for tests of a machine without GL.
    virtual bool createContext() { return create(); }

private:
    bool setupGl();
    bool readBack(cv::Mat& out);
    void releaseResources();

    IPC_Remap m_remap;
    std::shared_ptr<oal::Texture2D> m_inputTexture;
    std::shared_ptr<RollingShutterExtension> m_rollingShutter;
    // Kept while frames keep their size, so a frame costs no GL allocation.
    std::shared_ptr<oal::Texture2D> m_targetTexture;
    std::shared_ptr<oal::FrameBufferObject> m_readBuffer;
};

} // namespace imgproc
