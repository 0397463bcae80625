#pragma once

#include <opencv2/core/mat.hpp>

#include <memory>
#include <string>

namespace oal {
class FrameBufferObject;
class Quad;
class ShaderProgram;
class Texture2D;
} // namespace oal

namespace imgproc {

// Renders an undistorted copy of an input texture into an output texture.
// The lens model (ray matrix, radial-tangential distortion, camera matrix) is
// evaluated per output pixel in a generated fragment shader; the same pass
// either applies a per-pixel linear colour correction (output = input * slope
// + intercept, with slope and intercept taken from two images at the
// distorted position) or turns the image black and white.
//
//     imgproc::IPC_Remap remap(false);
//     remap.setMaps(imgToRay, cameraMatrix, distCoeffs);
//     remap.process(input, output);   // with the owner's context current
//
// The input texture's region of interest fills the whole output; the output
// texture's size is the rendered size. The program, the frame buffer object
// and the colour textures are made at the first process() and kept until
// releaseGl(). Everything runs on the thread whose context is current; the
// object holds no lock.
class IPC_Remap {
public:
    explicit IPC_Remap(bool binarize);
    IPC_Remap(const IPC_Remap&) = delete;
    IPC_Remap& operator=(const IPC_Remap&) = delete;
    // Releases the GL objects: the owner's context must be current if any
    // were made.
    virtual ~IPC_Remap();

    // imgToRay maps homogeneous output pixel coordinates to camera rays and
    // cameraMatrix maps distorted rays back to input pixels, both in the
    // calibration frame (x and y of the texture exchanged); distCoeffs is
    // k1, k2, p1, p2, k3. Copies are kept as 32-bit floats.
    void setMaps(const cv::Mat& imgToRay, const cv::Mat& cameraMatrix, const cv::Mat& distCoeffs);
    // Per-pixel slope and intercept images of the input's size, one, three
    // or four channels (alpha is ignored); either empty switches the colour
    // correction off. Each image goes to the GPU as 8 bits, scaled so that
    // its own range fills 0..255; one scale serves all its channels.
    void setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept);
    // The rolling-shutter stretch: output texture x is sampled at
    // (x - 0.5) / value + 0.5 input pixels, pivoting on the first column.
    void setStretchValue(float value);
    float stretchValue() const { return m_stretchValue; }

    virtual void process(
        const std::shared_ptr<oal::Texture2D>& input, const std::shared_ptr<oal::Texture2D>& output);
    // Drops the program, the frame buffer object and the colour textures; the
    // matrices and images stay, so the next process() rebuilds everything.
    void releaseGl();

    bool binarize() const { return m_binarize; }
    bool hasProgram() const { return m_program != nullptr; }
    bool hasColorCorrection() const { return m_slopeTexture && m_interceptTexture; }
    // The sources of the last build; empty before the first process().
    const std::string& vertexSource() const { return m_vertexSource; }
    const std::string& fragmentSource() const { return m_fragmentSource; }
    // value8 = value * scale + disp brings each colour image into 0..255.
    float scaleSlope() const { return m_scaleSlope; }
    float dispSlope() const { return m_dispSlope; }
    float scaleIntercept() const { return m_scaleIntercept; }
    float dispIntercept() const { return m_dispIntercept; }

private:
    void initGl();
    void buildShaderSources();
    void prepareColorCorrection();
    void sendUniforms(const std::shared_ptr<oal::Texture2D>& input);

    cv::Mat m_slope;
    cv::Mat m_intercept;
    // Transposed, so that their floats in memory order are the column-major
    // mat3 the shader takes.
    cv::Mat m_imgToRay;
    cv::Mat m_cameraMatrix;
    cv::Mat m_distCoeffs;
    std::shared_ptr<oal::Texture2D> m_slopeTexture;
    std::shared_ptr<oal::Texture2D> m_interceptTexture;
    float m_scaleSlope = 1.0f;
    float m_dispSlope = 0.0f;
    float m_scaleIntercept = 1.0f;
    float m_dispIntercept = 1.0f;
    float m_stretchValue = 1.0f;
    bool m_binarize;
    std::unique_ptr<oal::ShaderProgram> m_program;
    std::shared_ptr<oal::FrameBufferObject> m_fbo;
    std::shared_ptr<oal::Quad> m_quad;
    std::string m_vertexSource;
    std::string m_fragmentSource;
    bool m_uniformsDirty = false;

    // What the program was last given, so that a frame like the one before
    // costs no uniform or texture-unit traffic.
    oal::Texture2D* m_boundInput = nullptr;
    float m_sentInputWidth = -1.0f;
    float m_sentInputHeight = -1.0f;
};

} // namespace imgproc
