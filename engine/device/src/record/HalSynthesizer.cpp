/*
 * Synthesises camera frames by moving a virtual view across one picture along a given path of
 * relative motions. Each getFrontImage call waits for a pacing step, adds the motion to the true
 * pose and to the map into the picture, renders the view through that map and returns it with the
 * motion as its reported pose, with noise if configured. The true poses go to a list owned by the
 * caller, which must outlive this object's use of it. The map carries over from frame to frame, so
 * the steps have to be taken in order, starting from the state that clearImageQueue sets.
 */
#include "device/record/HalSynthesizer.h"

#include "device/hal/FrameLabels.h"
#include "device/hwdata/UserData.h"
#include "device/record/MouseNoise.h"

#include <config/ConfigManager.h>
#include <config/ConfigSynthesizer.h>
#include <foundation/frame/ImagePool.h>
#include <foundation/io/RegularFile.h>
#include <foundation/json/BoundedParse.h>
#include <foundation/logging/BaseLogger.h>
#include <veneer/ErrorCodes.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace Hal {

namespace codes = pb_utilities::ErrorCodes;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::SharedIplImage;

namespace {

const char* const kTag = "./hal/simul/Calib.CalibrationWizard";

} // namespace

HalSynthesizer::HalSynthesizer(std::shared_ptr<HalAbstract> hal, const Utilities::UserData& userData,
    const QString& contentFolder, const CovPoseList& posePath, const boost::property_tree::ptree& motion,
    TruePoseList& groundTruthPoses, Utilities::WallClock& clock)
    : HalAdapter(std::move(hal))
    , ReplayerAbstract(clock)
    , m_width(userData.roiParams().width())
    , m_height(userData.roiParams().height())
    , m_pixelSize(userData.undistortionParams().pixelSize())
    , m_posePath(posePath)
    , m_motion(motion)
    , m_groundTruthPoses(groundTruthPoses)
{
    m_delayMs = kDelayMs;
    m_realTime = true;
    m_stepCounter = -1;

    m_config = GenericSingleton<Utilities::ConfigManager>::instance()->getConfigSynthesizer();
    if (!m_config)
        throw std::runtime_error("The current configuration profile has no synthesizer settings");
    // The generator is seeded here and not in clearImageQueue, so a second run continues the noise
    // sequence instead of repeating the first.
    m_random.seed(static_cast<std::uint32_t>(m_config->mouseNoiseSeed()));
    readContent(contentFolder);
    // Has to follow readContent, because the initial offsets are computed with the content
    // resolution read there.
    clearImageQueue();
}

HalSynthesizer::~HalSynthesizer() = default;

// Failures here do not throw to the constructor: without a usable picture m_content stays empty
// and getFrontImage reports that there are no more images.
void HalSynthesizer::readContent(const QString& contentFolder)
{
    // Frames of no size or pixels of no size cannot be rendered; such a
    // synthesizer behaves as one without content.
    if (m_width <= 0 || m_height <= 0 || !(m_pixelSize > 0.0) || !std::isfinite(m_pixelSize)) {
        LoggerSingleton::instance().logError(
            kTag, "Cannot synthesise %d x %d frames of pixel size %g.", m_width, m_height, m_pixelSize);
    } else {
        const std::string picture
            = (contentFolder + QStringLiteral("/content.png")).toLocal8Bit().toStdString();
        try {
            m_content = oal::readRegularImage(picture, cv::IMREAD_COLOR);
        } catch (const cv::Exception&) {
            m_content.release();
        }
        if (!m_content.empty()) {
            // The buffers have the size of a frame, not of the picture. They are allocated once,
            // and render reuses them for each frame because size and type stay the same.
            m_render.create(m_height, m_width, m_content.type());
            m_smoothed.create(m_height, m_width, m_content.type());
            m_mapX.create(m_height, m_width, CV_32FC1);
            m_mapY.create(m_height, m_width, CV_32FC1);
        }
    }

    const std::string info
        = (contentFolder + QStringLiteral("/content_info.json")).toLocal8Bit().toStdString();
    // A missing file, malformed JSON or a resolution that is not a positive integer leaves
    // m_contentResolution at the value it already had.
    bool read = false;
    if (const std::optional<std::string> contents = oal::readRegularFile(info)) {
        const std::string& text = *contents;
        rapidjson::Document document;
        // A resolution of no size would put every initial pose at the picture's origin.
        if (core::parseJsonBounded(document, text.c_str(), text.size()) && document.IsObject()
            && document.HasMember("resolution") && document["resolution"].IsInt()
            && document["resolution"].GetInt() > 0) {
            m_contentResolution = document["resolution"].GetInt();
            read = true;
        }
    }
    if (!read)
        std::cerr << "Error: Unable to read the image resolution, defaulting to " << m_contentResolution
                  << std::endl;
}

// Puts the view back at the initial pose for a new run. If the wrapped HAL fails, the run in
// progress keeps its state. The ground truth list is not emptied, so the poses of a new run follow
// those of earlier ones.
int HalSynthesizer::clearImageQueue()
{
    const int result = m_hal->clearImageQueue();
    if (result != codes::LIFE_IS_PEACHY)
        return result;
    // get throws when a value is missing, so all three are read before any member changes.
    const double x = m_motion.get<double>("initialPose.x");
    const double y = m_motion.get<double>("initialPose.y");
    const double phi = m_motion.get<double>("initialPose.phi");

    m_poseIndex = 0;
    m_trueX = m_trueY = m_trueP = 0.0;
    // The resolution counts pixels per inch and an inch is 0.0254 m: 300 gives about 11811 pixels
    // per metre, so an initial x of 0.1 m becomes an offset of about 1181 pixels.
    const double pixelsPerMetre = m_contentResolution / 0.0254;
    m_offsetX = x * pixelsPerMetre;
    m_offsetY = y * pixelsPerMetre;
    m_contentAngle = phi;
    // One true pose per step of this run, without growing on the way.
    m_groundTruthPoses.reserve(m_groundTruthPoses.size() + m_posePath.size());
    resumeSteps();
    return codes::LIFE_IS_PEACHY;
}

int HalSynthesizer::requestStop()
{
    interruptSteps();
    return m_hal->requestStop();
}

int HalSynthesizer::startVideo()
{
    resumeSteps();
    return m_hal->startVideo();
}

// Three sigmas on each side of a centre pixel, which makes the size odd as GaussianBlur requires.
// A sigma of 0.8 gives 2 * 3 + 1 = 7.
int HalSynthesizer::smoothingKernelSize(double sigma)
{
    return 2 * static_cast<int>(std::ceil(3.0 * sigma)) + 1;
}

void HalSynthesizer::render(std::uint8_t* bgra, int bytesPerLine)
{
    // The inverse map of the affine warp, [cos A, sin A, ox; -sin A, cos A, oy]
    // in single precision, written out into the preallocated maps: OpenCV's
    // own affine warp allocates a few hundred times per frame, its remap with
    // ready maps samples the same way without.
    const double c = static_cast<float>(std::cos(m_contentAngle));
    const double s = static_cast<float>(std::sin(m_contentAngle));
    const double ox = static_cast<float>(m_offsetX);
    const double oy = static_cast<float>(m_offsetY);
    for (int y = 0; y < m_height; ++y) {
        float* mapX = m_mapX.ptr<float>(y);
        float* mapY = m_mapY.ptr<float>(y);
        // The terms that depend on the row alone are taken out of the inner loop. With angle 0 and
        // offsets (10, 20), frame pixel (3, 5) samples the picture at (13, 25).
        const double rowX = s * y + ox, rowY = c * y + oy;
        for (int x = 0; x < m_width; ++x) {
            mapX[x] = static_cast<float>(c * x + rowX);
            mapY[x] = static_cast<float>(-s * x + rowY);
        }
    }
    const cv::Scalar fill(kOutsideFill, kOutsideFill, kOutsideFill, 255);
    cv::remap(m_content, m_render, m_mapX, m_mapY, cv::INTER_CUBIC, cv::BORDER_CONSTANT, fill);

    const cv::Mat* view = &m_render;
    if (m_config->imageSmoothingEnabled()) {
        const double sigma = m_config->smoothingSigma();
        const int k = smoothingKernelSize(sigma);
        cv::GaussianBlur(m_render, m_smoothed, cv::Size(k, k), sigma, sigma);
        view = &m_smoothed;
    }
    // Wraps the caller's memory. Size and type must match what cvtColor produces, or it would
    // allocate a buffer of its own and leave bgra unwritten.
    cv::Mat frame(m_height, m_width, CV_8UC4, bgra, static_cast<std::size_t>(bytesPerLine));
    cv::cvtColor(*view, frame, cv::COLOR_BGR2BGRA);
}

int HalSynthesizer::getFrontImage(ImageSlot& image, bool /*noDrop*/, bool /*blocking*/)
{
    if (m_content.empty() || m_poseIndex >= m_posePath.size())
        return codes::HAL_NO_MORE_IMAGES_ERROR;
    // The wait comes before any change of pose, so a stopped call does not lose a step of the
    // path.
    if (!waitForNextStep()) {
        image = boost::none;
        return codes::HAL_STOP_REQUESTED;
    }

    const CovPose& step = m_posePath[m_poseIndex];
    const double dx = step.pose.x, dy = step.pose.y, dphi = step.pose.phi;

    // The true pose composes the motions without noise.
    const double cp = std::cos(m_trueP), sp = std::sin(m_trueP);
    // The motion is given in the frame's own axes and is turned by the heading before this step,
    // so m_trueP changes last. It runs against the reported angle: a dphi of 0.1 from zero makes
    // it -0.1, and 0.1 is stored.
    m_trueX += dx * cp + dy * sp;
    m_trueY += -dx * sp + dy * cp;
    m_trueP -= dphi;
    m_groundTruthPoses.push_back({m_trueX, m_trueY, -m_trueP});

    // The map into the picture: the motion in frame pixels, turned into the
    // picture, and the turn about the frame's reference point (0, height).
    const double a = -M_PI / 2.0 - m_contentAngle;
    // Uses the content angle from before this step's turn. At angle 0, ca is 0 and sa is -1, so a
    // dx worth 20 frame pixels moves the view by -20 in the picture's y.
    const double ca = std::cos(a), sa = std::sin(a);
    const double u = (dx / m_pixelSize) * ca - (dy / m_pixelSize) * sa;
    const double v = (dx / m_pixelSize) * sa + (dy / m_pixelSize) * ca;
    const double h = static_cast<double>(m_height);
    const double p = h * ca, q = h * sa;
    const double cd = std::cos(dphi), sd = std::sin(dphi);
    // The bracketed part keeps the picture point under the reference point in place while the view
    // turns. At angle 0, height 100 and dphi 0.1, p is 0 and q is -100, which adds about 9.98 to x
    // here and 0.50 to y below.
    m_offsetX += u + (p * cd - q * sd - p);
    m_offsetY += v + (p * sd + q * cd - q);
    m_contentAngle -= dphi;

    SharedIplImage pixels = Utilities::ImagePool::instance().getImage(m_width, m_height, IPL_DEPTH_8U, 4);
    render(pixels.data(), pixels.bytesPerLine());
    LoggerSingleton::instance().logInfo(kTag, "getFrontImage");

    CovPose reported = step;
    // Noise changes the reported motion alone; the rendered view and the true pose stay exact. The
    // first frame gets none and draws no random number.
    if (m_config->mouseNoiseEnabled() && m_poseIndex != 0) {
        const MouseNoise& noise = mouseNoiseTable()[drawMouseNoiseRow(m_random)];
        reported.pose.x += noise.dx;
        reported.pose.y += noise.dy;
        reported.pose.phi += noise.dphi;
    }
    // The index serves as both the frame number and the timestamp.
    const auto number = static_cast<std::int32_t>(m_poseIndex);
    image = makePoseImage(pixels, reported, number, m_poseIndex, FrameLabels(), nullptr);
    ++m_poseIndex;
    return codes::LIFE_IS_PEACHY;
}

} // namespace Hal
