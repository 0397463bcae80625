#include "core/ocr/EngineNode.h"

#include "foundation/logging/BaseLogger.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <exception>

namespace ocr {

namespace {

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Edge-preserving smoothing before recognition: it evens out paper texture and
// sensor noise while keeping the strokes sharp.
constexpr int kSmoothingDiameter = 9;
constexpr double kSmoothingSigmaColor = 40.0;
constexpr double kSmoothingSigmaSpace = 10.0;

bool isUsable(const OcrQualityTask& task)
{
    return task.image && !task.image->isEmpty();
}

// The 8-bit gray picture of a task; a gray picture is shared, not copied.
// Empty for any other pixel type.
cv::Mat grayOf(const cv::Mat& picture)
{
    cv::Mat gray;
    switch (picture.type()) {
    case CV_8UC1:
        gray = picture;
        break;
    case CV_8UC3:
        cv::cvtColor(picture, gray, cv::COLOR_BGR2GRAY);
        break;
    case CV_8UC4:
        cv::cvtColor(picture, gray, cv::COLOR_BGRA2GRAY);
        break;
    default:
        break;
    }
    return gray;
}

} // namespace

EngineNode::EngineNode()
    : utilities::Debuggable("OcrEngineNode")
{
}

EngineNode::~EngineNode() = default;

void EngineNode::process()
{
    if (boost::optional<OcrQualityTaskPtr> task = input1().tryPopFront()) {
        // A failing step answers this task and leaves the node serving the next ones.
        try {
            runQuality(*task);
        } catch (const std::exception& e) {
            logger().logError(kOcrNodeLogTag, "Reading a text failed: %s", e.what());
            textReady(std::string());
        }
    }
    if (boost::optional<OcrLayoutTaskPtr> task = input2().tryPopFront()) {
        try {
            runLayout(*task);
        } catch (const std::exception& e) {
            logger().logError(kOcrNodeLogTag, "A layout analysis failed: %s", e.what());
        }
    }
}

void EngineNode::runQuality(const OcrQualityTaskPtr& taskPtr)
{
    const cv::Mat gray = taskPtr && isUsable(*taskPtr) ? grayOf(*taskPtr->image->mat()) : cv::Mat();
    if (gray.empty()) {
        logger().logWarning(kOcrNodeLogTag, "Received an invalid image in the run method of the ocr node.");
        textReady(std::string());
        return;
    }
    OcrQualityTask& task = *taskPtr;
    setResolution(task.resolution);

    cv::Mat working;
    cv::bilateralFilter(gray, working, kSmoothingDiameter, kSmoothingSigmaColor, kSmoothingSigmaSpace,
        cv::BORDER_REFLECT_101);
    writeDebugImage("gray_ocr_input.png", gray);
    writeDebugImage("bilateral_filtered.png", working);

    if (task.thresholdBlockSize != -1 && task.thresholdOffset != -1) {
        cv::adaptiveThreshold(working, working, 255.0, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY,
            task.thresholdBlockSize, static_cast<double>(task.thresholdOffset));
        writeDebugImage("binarized_ocr_input.png", working);
    }

    if (m_structured) {
        // The picture lives only during this step; the engine copies what it keeps.
        task.image = ImagePtr(new ImageRef(&working));
        OcrResultPtr result = runQualityTask(taskPtr);
        task.image.reset();
        if (result)
            resultReady(result);
        else
            logger().logInfo(kOcrNodeLogTag,
                "An empty result received in ocr node; expected an ocr result for a structured quality "
                "task. ");
        return;
    }

    ImageRef picture(&working);
    std::int64_t progress = 0;
    textReady(recognizeText(picture, 0, progress));
}

void EngineNode::runLayout(const OcrLayoutTaskPtr& task)
{
    if (!task)
        return;
    if (OcrResultPtr result = runLayoutTask(task))
        resultReady(result);
    else
        logger().logInfo(kOcrNodeLogTag,
            "An empty result received in ocr node; expected an ocr result for a layout task. ");
}

void EngineNode::writeDebugImage(const char* fileName, const cv::Mat& picture) const
{
    if (debugPath().empty())
        return;
    const std::string path = debugPath() + fileName;
    // A debug picture that cannot be written must not cost the recognition.
    try {
        if (cv::imwrite(path, picture))
            return;
    } catch (const cv::Exception&) {
    }
    logger().logWarning(kOcrNodeLogTag, "Cannot write the debug image %s", path.c_str());
}

} // namespace ocr
