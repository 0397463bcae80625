/*
 * Undistorts a camera frame on the GPU by drawing one quad whose fragment shader computes, for
 * each output pixel, where to sample the input. The setters only store values and mark what is out
 * of date, so they need no GL context; process() does the GL work and needs one current. It builds
 * the program when there is none, hands over changed uniforms, and draws into the output texture
 * through a frame buffer. Optional slope and intercept maps correct the colours in the same pass,
 * packed into byte textures with a scale and an offset that the shader undoes.
 */
#include "preproc/gpu/IPC_Remap.h"

#include "foundation/image/CvBridge.h"
#include "foundation/logging/BaseLogger.h"
#include "render/gl/FrameBufferObject.h"
#include "render/gl/GlErrors.h"
#include "render/gl/Quad.h"
#include "render/gl/Shader.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/Texture2D.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <exception>
#include <sstream>

namespace imgproc {

namespace {

constexpr const char* kTag = "./imgproc/gpu/ipc_remap";

constexpr int kPositionAttribute = 0;
constexpr int kTextureCoordAttribute = 1;
// Unit 0 is left to the input frame, which process() assigns there.
constexpr int kSlopeUnit = 1;
constexpr int kInterceptUnit = 2;

// The affine map value * scale + disp that brings the image's range, over
// all its channels, onto 0..255.
void rangeToBytes(const cv::Mat& image, float& scale, float& disp)
{
    double minimum = 0.0;
    double maximum = 0.0;
    cv::minMaxIdx(image.reshape(1), &minimum, &maximum);
    const double range = maximum - minimum;
    // A flat image (or one with a non-finite value) has no range to spread:
    // it maps onto 0 and is read back as its minimum, instead of sending an
    // infinite scale to the shader.
    const double s = range > 0.0 && std::isfinite(range) ? 255.0 / range : 1.0;
    // For values from -20 to 30 the scale is 255 / 50 = 5.1 and the offset 102, so -20 becomes 0
    // and 30 becomes 255. The shader inverts this with the same two numbers.
    scale = float(s);
    disp = float(-s * minimum);
}

// Scaled in floating point: an integer image scaled in its own depth would
// saturate before the offset brings it back into range.
cv::Mat scaledBytes(const cv::Mat& image, float scale, float disp)
{
    cv::Mat scaled;
    image.convertTo(scaled, CV_32F, scale, disp);
    cv::Mat bytes;
    // Rounding to whole bytes costs up to half a step of 1 / scale: at a scale of 5.1, a texel
    // reads back within about 0.1 of its value.
    scaled.convertTo(bytes, CV_8U);
    return bytes;
}

// Each image on its own: a four-channel slope beside a three-channel
// intercept must not send the intercept through a conversion it cannot take.
cv::Mat withoutAlpha(const cv::Mat& image)
{
    // The fourth channel has to go before the range is measured. Slopes from 0.5 to 1.5 beside a
    // fourth channel of 255 would share a range of 254.5, and the colours would be squeezed into
    // the lowest two byte values.
    if (image.channels() != 4)
        return image;
    cv::Mat colours;
    cv::cvtColor(image, colours, cv::COLOR_BGRA2BGR);
    return colours;
}

std::shared_ptr<oal::Texture2D> colorTexture(const cv::Mat& bytes, int unit)
{
    auto texture = std::make_shared<oal::Texture2D>(core::createImageCvMatFromMat(bytes));
    texture->setUnit(unit);
    return texture;
}

} // namespace

IPC_Remap::IPC_Remap(bool binarize)
    : m_binarize(binarize)
    , m_fbo(std::make_shared<oal::FrameBufferObject>())
    , m_quad(std::make_shared<oal::Quad>())
{
}

IPC_Remap::~IPC_Remap()
{
    releaseGl();
}

void IPC_Remap::setMaps(const cv::Mat& imgToRay, const cv::Mat& cameraMatrix, const cv::Mat& distCoeffs)
{
    cv::Mat ray;
    cv::Mat camera;
    imgToRay.convertTo(ray, CV_32F);
    cameraMatrix.convertTo(camera, CV_32F);
    distCoeffs.convertTo(m_distCoeffs, CV_32F);
    // One row whatever the input's layout, so that sendUniforms() can index the coefficients with
    // a single number.
    m_distCoeffs = m_distCoeffs.reshape(1, 1);
    // OpenCV stores matrices row by row, while GLSL's mat3 takes its floats column by column.
    // Transposing once here lets the data be sent as it lies: the entry at row 0, column 2 moves
    // from float 2 to float 6, where the shader expects it.
    cv::transpose(ray, m_imgToRay);
    cv::transpose(camera, m_cameraMatrix);
    m_uniformsDirty = true;
}

void IPC_Remap::setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept)
{
    // The maps are read later, in process(), so they are cloned to be independent of the caller's
    // pixels. The address test skips the copy when a member itself is passed in.
    if (&slope != &m_slope)
        m_slope = slope.clone();
    if (&intercept != &m_intercept)
        m_intercept = intercept.clone();
    // The textures are GL objects: they are made by the next process(), in
    // the thread whose context is current there.
    m_slopeTexture.reset();
    m_interceptTexture.reset();
    // The shader text differs with and without correction, so the program has to be rebuilt too; a
    // missing program is what makes process() call initGl().
    m_program.reset();
    m_uniformsDirty = true;
}

void IPC_Remap::prepareColorCorrection()
{
    m_slopeTexture.reset();
    m_interceptTexture.reset();
    // Leaving out either map turns the correction off, since a slope is of no use without its
    // intercept.
    if (m_slope.empty() || m_intercept.empty())
        return;

    try {
        const cv::Mat slope = withoutAlpha(m_slope);
        const cv::Mat intercept = withoutAlpha(m_intercept);
        rangeToBytes(slope, m_scaleSlope, m_dispSlope);
        rangeToBytes(intercept, m_scaleIntercept, m_dispIntercept);
        m_slopeTexture = colorTexture(scaledBytes(slope, m_scaleSlope, m_dispSlope), kSlopeUnit);
        m_interceptTexture
            = colorTexture(scaledBytes(intercept, m_scaleIntercept, m_dispIntercept), kInterceptUnit);
    } catch (const std::exception& error) {
        // Frames are still undistorted, only not colour-corrected.
        LoggerSingleton::instance().logError(
            kTag, "Colour-correction images cannot be used, frames stay uncorrected: %s", error.what());
        // Both go together: the slope texture may already exist when the intercept fails, and
        // buildShaderSources() looks at the slope alone to decide on correction.
        m_slopeTexture.reset();
        m_interceptTexture.reset();
    }
}

void IPC_Remap::setStretchValue(float value)
{
    m_stretchValue = value;
    m_uniformsDirty = true;
}

void IPC_Remap::buildShaderSources()
{
    m_vertexSource = "attribute vec2 aTextureCoord;\n"
                     "attribute vec4 aPosition;\n"
                     "varying vec2 vTextureCoord;\n"
                     "void main()\n"
                     "{\n"
                     "   gl_Position = aPosition;\n"
                     "   vTextureCoord = aTextureCoord;\n"
                     "}\n";

    // The shader swaps x and y, turns the pixel into a ray, applies radial and tangential
    // distortion and projects it with the camera matrix. The result is still in the swapped frame,
    // so its y is divided by the input width and its x by the height: for a 1000 x 500 input, a
    // position of (250, 400) samples at (0.4, 0.5).
    std::ostringstream fragment;
    const bool colorCorrected = m_slopeTexture != nullptr;
    if (colorCorrected)
        fragment << "uniform sampler2D textureSlope;\n"
                    "uniform sampler2D textureIntercept;\n"
                    "uniform float scaleSlope;\n"
                    "uniform float dispSlope;\n"
                    "uniform float scaleIntercept;\n"
                    "uniform float dispIntercept;\n";
    // Texture coordinates arrive in input pixels; the camera model works in
    // the calibration frame, which is the texture's frame with x and y
    // exchanged.
    fragment << "uniform sampler2D inputTexture;\n"
                "uniform float inputWidth;\n"
                "uniform float inputHeight;\n"
                "uniform mat3 imgToRay;\n"
                "uniform mat3 cameraMatrix;\n"
                "uniform float distCoeffs0;\n"
                "uniform float distCoeffs1;\n"
                "uniform float distCoeffs2;\n"
                "uniform float distCoeffs3;\n"
                "uniform float distCoeffs4;\n"
                "uniform float stretch;\n"
                "varying vec2 vTextureCoord;\n"
                "void main()\n"
                "{\n"
                "   vec2 stretchedCoords = vTextureCoord;\n"
                "   stretchedCoords.x = (stretchedCoords.x - 0.5)*stretch + 0.5;\n"
                "   float tmp = stretchedCoords.x;\n"
                "   stretchedCoords.x = stretchedCoords.y;\n"
                "   stretchedCoords.y = tmp;\n"
                "   vec3 rayFull = imgToRay * vec3(stretchedCoords, 1.0);\n"
                "   vec2 ray = rayFull.xy / rayFull.z;\n"
                "   float r2 = dot(ray, ray);\n"
                "   float r4 = r2*r2;\n"
                "   float r6 = r4*r2;\n"
                "   float cdist = 1.0 + distCoeffs0*r2 + distCoeffs1*r4 + distCoeffs4*r6;\n"
                "   vec2 rayDistorted = ray*cdist + vec2(\n"
                "      distCoeffs2*2.0*ray.x*ray.y + distCoeffs3*(r2 + 2.0*ray.x*ray.x),\n"
                "      distCoeffs2*(r2 + 2.0*ray.y*ray.y) + distCoeffs3*2.0*ray.x*ray.y);\n"
                "   vec3 finalPos = cameraMatrix * vec3(rayDistorted, 1.0);\n"
                "   finalPos = finalPos / finalPos.z;\n"
                "   vec2 coord = vec2(finalPos.y/inputWidth, finalPos.x/inputHeight);\n";
    // Binarisation takes precedence, so colour maps have no effect on its output. The neighbours
    // lie 0.05 of the texture away, which is 50 pixels on a side of 1000. The swizzle puts the
    // texture's blue channel in x, the one compared: with a brightest value of 0.9, a pixel of
    // 0.65 turns black and one of 0.75 white.
    if (m_binarize) {
        // Dark against the brightest of its neighbourhood: black where the
        // pixel is more than 0.2 below it.
        fragment << "   vec4 s0 = texture2D(inputTexture, coord + vec2(0.0, 0.0)).zyxw;\n"
                    "   vec4 s1 = texture2D(inputTexture, coord + vec2(0.05, 0.05)).zyxw;\n"
                    "   vec4 s2 = texture2D(inputTexture, coord + vec2(-0.05, 0.05)).zyxw;\n"
                    "   vec4 s3 = texture2D(inputTexture, coord + vec2(0.05, -0.05)).zyxw;\n"
                    "   vec4 s4 = texture2D(inputTexture, coord + vec2(-0.05, -0.05)).zyxw;\n"
                    "   vec4 s5 = texture2D(inputTexture, coord + vec2(0.0, 0.05)).zyxw;\n"
                    "   vec4 s6 = texture2D(inputTexture, coord + vec2(-0.05, 0.0)).zyxw;\n"
                    "   vec4 s7 = texture2D(inputTexture, coord + vec2(0.0, -0.05)).zyxw;\n"
                    "   vec4 s8 = texture2D(inputTexture, coord + vec2(0.05, 0.0)).zyxw;\n"
                    "   float brightest = max(max(max(s0.x, s1.x), max(s2.x, s3.x)),\n"
                    "      max(max(s4.x, s5.x), max(max(s6.x, s7.x), s8.x)));\n"
                    "   float value = brightest - s0.x > 0.2 ? 0.0 : 1.0;\n"
                    "   gl_FragColor = vec4(value, value, value, 1.0);\n"
                    "}\n";
    } else if (colorCorrected) {
        // A sample times 255 is the stored byte again, and removing offset and scale restores the
        // coefficient: byte 153 with offset 102 and scale 5.1 gives 10. The coefficients apply to
        // values from 0 to 255, hence the factors around the colour. The maps are sampled at the
        // input position, so they must be aligned with the distorted frame and cover all of it,
        // though their resolution may differ.
        fragment << "vec3 slope = (texture2D(textureSlope, coord).rgb*255.0-dispSlope)/scaleSlope;\n"
                    "vec3 intercept = (texture2D(textureIntercept, coord).rgb*255.0-dispIntercept)/"
                    "scaleIntercept;\n"
                    "vec3 color = (texture2D(inputTexture, coord).rgb*slope*255.0 + intercept)/255.0;\n"
                    "gl_FragColor = vec4(color.r, color.g, color.b, 1.0);\n"
                    "}\n";
    } else {
        // The input's alpha passes through here, while the other two variants write 1.0.
        fragment << "gl_FragColor = texture2D(inputTexture, coord);\n"
                    ";}\n";
    }
    m_fragmentSource = fragment.str();
}

void IPC_Remap::initGl()
{
    // This comes before buildShaderSources(), which includes the correction code only if the slope
    // texture exists.
    prepareColorCorrection();
    // A new program has none of the uniforms yet.
    m_uniformsDirty = true;
    buildShaderSources();

    m_program = std::make_unique<oal::ShaderProgram>();
    m_program->addShader(std::make_shared<oal::FragmentShader>(m_fragmentSource));
    m_program->addShader(std::make_shared<oal::VertexShader>(m_vertexSource));
    // Attribute locations take effect at linking, so they are bound before it. They must match the
    // ones process() passes to the quad.
    m_program->bindAttributeLocation("aPosition", kPositionAttribute);
    m_program->bindAttributeLocation("aTextureCoord", kTextureCoordAttribute);
    const int result = m_program->link();
    if (result != oal::ShaderProgram::ELinkResult_Linked) {
        LoggerSingleton::instance().logError(kTag, "cannot link shader! ErrorCode=%d", result);
        m_program.reset();
        return;
    }
    // These record what the previous program was given. A null input and negative sizes match no
    // real texture, so the next sendUniforms() sends everything again.
    m_boundInput = nullptr;
    m_sentInputWidth = -1.0f;
    m_sentInputHeight = -1.0f;
    // releaseGl() drops the frame buffer as well as the program, so both are made again here.
    m_fbo = std::make_shared<oal::FrameBufferObject>();
    LoggerSingleton::instance().logInfo(kTag, "IPC_Remap initialized");
}

void IPC_Remap::sendUniforms(const std::shared_ptr<oal::Texture2D>& input)
{
    // The program stores what it is given and writes it at its next bind, so
    // only what changed is handed over.
    const float width = float(input->width());
    const float height = float(input->height());
    if (width != m_sentInputWidth || height != m_sentInputHeight) {
        m_program->setUniform("inputWidth", width);
        m_program->setUniform("inputHeight", height);
        m_sentInputWidth = width;
        m_sentInputHeight = height;
    }

    if (m_uniformsDirty) {
        // Without two full 3 x 3 matrices nothing is sent, as the calls read nine floats from
        // each. A later setMaps() marks the uniforms dirty again.
        if (m_imgToRay.total() == 9 && m_cameraMatrix.total() == 9) {
            m_program->setUniformData(
                "imgToRay", m_imgToRay.ptr<float>(), 1, 9 * sizeof(float), GL_FLOAT_MAT3);
            m_program->setUniformData(
                "cameraMatrix", m_cameraMatrix.ptr<float>(), 1, 9 * sizeof(float), GL_FLOAT_MAT3);
        }
        static const char* const kDistCoeffNames[]
            = {"distCoeffs0", "distCoeffs1", "distCoeffs2", "distCoeffs3", "distCoeffs4"};
        // Missing coefficients count as 0, and entries after the fifth are not sent. The fifth
        // belongs to the r6 term, following OpenCV's order.
        for (int i = 0; i < 5; ++i)
            m_program->setUniform(
                kDistCoeffNames[i], int(m_distCoeffs.total()) > i ? m_distCoeffs.at<float>(i) : 0.0f);
        // The shader multiplies by the reciprocal, so the stretch value must not be zero: a value
        // of 2 sends 0.5, which halves the sampling distances and widens the picture.
        m_program->setUniform("stretch", 1.0f / m_stretchValue);
        if (hasColorCorrection()) {
            m_program->setUniform("scaleSlope", m_scaleSlope);
            m_program->setUniform("dispSlope", m_dispSlope);
            m_program->setUniform("scaleIntercept", m_scaleIntercept);
            m_program->setUniform("dispIntercept", m_dispIntercept);
        }
        m_uniformsDirty = false;
    }

    // The colour textures need no check of their own: new ones come with a new program, and
    // initGl() clears m_boundInput then. The pointer is only compared, never followed, and does
    // not keep the texture alive.
    if (input.get() != m_boundInput) {
        m_program->setTexture("inputTexture", input);
        if (hasColorCorrection()) {
            m_program->setTexture("textureSlope", m_slopeTexture);
            m_program->setTexture("textureIntercept", m_interceptTexture);
        }
        m_boundInput = input.get();
    }
}

void IPC_Remap::process(
    const std::shared_ptr<oal::Texture2D>& input, const std::shared_ptr<oal::Texture2D>& output)
{
    if (!input || !output) {
        LoggerSingleton::instance().logError(
            kTag, "process: %s texture missing", !input ? "input" : "output");
        return;
    }
    if (!m_program)
        initGl();
    if (!m_program)
        return; // logged by initGl(); the next frame tries again

    m_fbo->attach(0, output);

    const float w = float(input->width());
    const float h = float(input->height());
    const core::Rect roi = input->roi();
    if (roi.width == 0 || roi.height == 0) {
        LoggerSingleton::instance().logError(kTag, "process: input region of interest is empty");
        return;
    }
    // The input's region of interest is stretched over the whole output.
    const float sx = 2.0f / float(roi.width);
    const float sy = 2.0f / float(roi.height);
    // The quad covers the whole input and is placed so that its region of interest fills clip
    // space from -1 to 1; the rest is clipped away. For an input 1000 wide with a region from 100
    // to 600, sx is 0.004 and the quad runs from -1.4 to 2.6, which puts pixel 100 at -1 and pixel
    // 600 at 1.
    const float x0 = -1.0f - float(roi.x) * sx;
    const float y0 = -1.0f - float(roi.y) * sy;
    m_quad->setVertex(0, x0, y0, 0.0f);
    m_quad->setVertex(1, x0, y0 + h * sy, 0.0f);
    m_quad->setVertex(2, x0 + w * sx, y0, 0.0f);
    m_quad->setVertex(3, x0 + w * sx, y0 + h * sy, 0.0f);
    m_quad->setTexCoord(0, 0, 0.0f, 0.0f);
    m_quad->setTexCoord(1, 0, 0.0f, h);
    m_quad->setTexCoord(2, 0, w, 0.0f);
    m_quad->setTexCoord(3, 0, w, h);

    input->setUnit(0);
    // The computed positions fall between pixels, so neighbouring ones are blended.
    input->setLinearFilter(true);

    // The viewport is state of the context, not of the frame buffer, so the caller's is saved and
    // put back after drawing.
    GLint viewport[4] = {0, 0, 0, 0};
    QP_GL_CHECK(glGetIntegerv(GL_VIEWPORT, viewport));
    QP_GL_CHECK(glViewport(0, 0, GLsizei(output->width()), GLsizei(output->height())));

    if (m_fbo->bind(false)) {
        // The uniforms go in before bind(), which is when the program writes them; sent later,
        // they would miss this frame.
        sendUniforms(input);
        if (m_program->bind()) {
            m_quad->draw(kPositionAttribute, kTextureCoordAttribute);
            m_program->release();
        }
    } else {
        LoggerSingleton::instance().logError(
            kTag, "process: frame buffer incomplete (0x%x), nothing drawn", unsigned(m_fbo->status()));
    }
    m_fbo->release();
    QP_GL_CHECK(glViewport(viewport[0], viewport[1], viewport[2], viewport[3]));
}

void IPC_Remap::releaseGl()
{
    // The maps, matrices and stretch value are kept, so a later process() can rebuild the program,
    // textures and frame buffer from them.
    m_fbo.reset();
    m_program.reset();
    m_slopeTexture.reset();
    m_interceptTexture.reset();
    m_boundInput = nullptr;
}

} // namespace imgproc
