#include "device/hal/HalVantor.h"

#include "HalVantorLog.h"

#include "device/hal/FrameLabels.h"
#include "device/queue/ImageQueue.h"
#include "device/queue/QueuedFrame.h"
#include "device/scanner/MosaixVantor.h"
#include "device/sensors/SampleSynchronizer.h"
#include "device/sensors/SensorBase.h"
#include "foundation/frame/ImagePool.h"
#include "foundation/timing/Stopwatch.h"
#include "imgproc/processing/Conversions.h"
#include "render/timers/FreqClock.h"
#include "veneer/ErrorCodes.h"

#include <opencv2/core/types_c.h>

#include <chrono>

namespace Hal {

namespace {

namespace Codes = pb_utilities::ErrorCodes;

constexpr int kQueueWaitMs = 5000;
constexpr double kFirstImageTimeoutSeconds = 20.0;
constexpr std::size_t kQueueWarningSize = 8;
constexpr int kBgrOrder = 2;

template <class F> int timedMilliseconds(F&& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

std::uint64_t hostMilliseconds()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

} // namespace

int HalVantor::clearImageQueue()
{
    m_imageQueue->clear();
    return Codes::LIFE_IS_PEACHY;
}

std::size_t HalVantor::queuedImages() const
{
    return m_imageQueue->size();
}

int HalVantor::startVideo()
{
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_frameHandlingActive = false;
    }
    m_stopRequested = false;
    m_firstValidImage = false;
    if (!m_sensor) {
        // Opened for calibration without a product: there is nothing to pair
        // the frames with.
        halLog().logError(kHalTag, "The video cannot start: no motion sensor was made when the HAL opened.");
        return Codes::HAL_GENERIC_ERROR;
    }
    m_running = true;
    {
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_synchronizer = std::make_unique<SampleSynchronizer>(
            m_sensor, SampleSynchronizer::settingsForProduct(m_product));
    }

    int result = 0;
    int elapsed = timedMilliseconds([&] { result = m_api->startVideo(); });
    if (result != 0) {
        halLog().logError(kHalTag, "Failed to start the video");
        m_running = false;
        return Codes::HAL_NO_IMAGE_READY;
    }
    halLog().logInfo(kHalTag, "runVideo took %d mili", elapsed);

    elapsed = timedMilliseconds([&] { m_api->setFrameRate(m_frameRate); });
    halLog().logInfo(kHalTag, "setFramerate took %d mili", elapsed);
    elapsed = timedMilliseconds([&] { m_api->setBitRate(m_bitRate); });
    halLog().logInfo(kHalTag, "setBitrate took %d mili", elapsed);
    const Utilities::ColorParams& color = m_userData->colorParams();
    elapsed = timedMilliseconds([&] { setExposureTime(static_cast<float>(color.exposureTimeUs() * 0.001)); });
    halLog().logInfo(kHalTag, "setExposureTime took %d mili", elapsed);
    elapsed = timedMilliseconds([&] { setImageGain(color.imagerGain()); });
    halLog().logInfo(kHalTag, "setImageGain took %d mili", elapsed);
    elapsed = timedMilliseconds([&] { setColorGain(color.gainR(), color.gainG(), color.gainB()); });
    halLog().logInfo(kHalTag, "setColorGain took %d mili", elapsed);
    elapsed = timedMilliseconds([&] { setYBaseOffset(m_userData->roiParams().yBaseOffset()); });
    halLog().logInfo(kHalTag, "setYBaseOffset took %d mili", elapsed);

    setLaserReadOutDelay(m_laserReadOutDelay);
    {
        std::lock_guard<std::mutex> lock(m_frameClockLock);
        m_frameClock->reset();
    }
    m_badFrameLogged = false;
    m_frameHandlingActive = true;
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::stopVideo(bool deviceLost)
{
    m_stopRequested = true;
    m_imageQueue->unblock();
    if (!deviceLost)
        m_api->stopVideo();
    m_running = false;
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::requestStop()
{
    m_stopRequested = true;
    // A wait under way ends now rather than at the end of its 5 s.
    m_imageQueue->unblock();
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::isRunning(bool& running)
{
    running = m_running;
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::skipImage()
{
    return Codes::LIFE_IS_PEACHY;
}

bool HalVantor::fitsFrame(const velmor::FrameRecord& frame) const
{
    if (!frame.pixels || frame.width <= 0)
        return false;
    const long long rowBytes = static_cast<long long>(frame.width) * 3;
    const long long rows = std::min<long long>(frame.height, frame.byteCount / rowBytes);
    return m_roi.x1 <= frame.width && m_roi.y1 <= rows && m_roi.x0 >= 0 && m_roi.y0 >= 0
        && m_roi.x0 < m_roi.x1 && m_roi.y0 < m_roi.y1;
}

void HalVantor::writeSensorLine(const Utilities::_MouseData& raw)
{
    if (!m_sensorLog || !*m_sensorLog)
        return;
    *m_sensorLog << raw.laserX << ' ' << raw.laserY << ' ' << static_cast<unsigned>(raw.laserQuality) << ' '
                 << raw.laserBlockValue << ' ' << static_cast<unsigned>(raw.gyroX) << ' ' << raw.gyroY << ' '
                 << raw.gyroZ << ' ' << raw.gyroBlockValue << ' ' << hostMilliseconds() << ' ' << raw.noImage
                 << '\n';
    m_sensorLog->flush();
}

void HalVantor::handleFrame(const velmor::FrameRecord* frame)
{
    std::lock_guard<std::mutex> lock(m_frameLock);
    if (!m_frameHandlingActive)
        return;
    {
        std::lock_guard<std::mutex> clockLock(m_frameClockLock);
        m_frameClock->tick();
    }

    Utilities::_MouseData raw;
    if (frame->sensorCount >= 1) {
        const velmor::SensorRecord& laser = frame->sensors[0];
        raw.laserBlockValue = static_cast<std::uint32_t>(laser.frameId);
        if (laser.valueCount > 0)
            raw.laserX = laser.values[0];
        if (laser.valueCount > 1)
            raw.laserY = laser.values[1];
        if (laser.valueCount > 2)
            raw.laserQuality = static_cast<std::uint8_t>(laser.values[2]);
    }
    if (frame->sensorCount >= 2) {
        const velmor::SensorRecord& gyro = frame->sensors[1];
        raw.gyroBlockValue = static_cast<std::uint32_t>(gyro.frameId);
        if (gyro.valueCount > 0)
            raw.gyroX = static_cast<std::uint8_t>(gyro.values[0]);
        if (gyro.valueCount > 1)
            raw.gyroY = gyro.values[1];
        if (gyro.valueCount > 2)
            raw.gyroZ = gyro.values[2];
    }
    writeSensorLine(raw);

    if (!fitsFrame(*frame)) {
        // The region is checked at open; a frame of another size is dropped
        // rather than read past its end.
        if (!m_badFrameLogged.exchange(true))
            halLog().logError(kHalTag,
                "Frames of %d x %d pixels do not hold the region (%d, %d, %d, %d); dropped.", frame->width,
                frame->height, m_roi.x0, m_roi.y0, m_roi.x1, m_roi.y1);
        return;
    }
    const int rowBytes = frame->width * 3;
    const std::uint8_t* source
        = frame->pixels + m_roi.x0 * 3 + static_cast<std::ptrdiff_t>(m_roi.y0) * rowBytes;
    const int width = m_roi.width();
    const int height = m_roi.height();
    Utilities::Types::Basic::SharedIplImage image;
    if (m_grayOutput) {
        image = Utilities::ImagePool::instance().getImage(width, height, IPL_DEPTH_8U, 1);
        imgproc::convertRgbToGray(
            source, rowBytes, image.data(), image.bytesPerLine(), width, height, kBgrOrder);
        halLog().logInfo(kHalTag, "HalVantor - converting to grayscale - why?");
    } else {
        image = Utilities::ImagePool::instance().getImage(width, height, IPL_DEPTH_8U, 4);
        imgproc::convertRgbToRgba(source, rowBytes, image.data(), image.bytesPerLine(), width, height);
    }

    if (m_synchronizer) {
        m_synchronizer->push(image, nullptr, raw, 0);
        const auto& out = m_synchronizer->outputFrame();
        const auto& sample = m_synchronizer->outputSample();
        if (out && sample)
            m_imageQueue->enqueue(QueuedFrame(out, nullptr, cv::Rect(), sample, false));
    }
    const std::size_t queued = m_imageQueue->size();
    if (queued >= kQueueWarningSize)
        halLog().logWarning(kHalTag, "Image queue is growing large: %d", static_cast<int>(queued));
}

Utilities::PoseImage HalVantor::poseImageOf(QueuedFrame& item, const Utilities::Types::Basic::CovPose& pose)
{
    item.decodeImage();
    const std::shared_ptr<SensorDataBase>& sample = item.sample();
    // The sensor's pose label travels as the frame's first label, its
    // auxiliary label as the second, its hint kind as the flag.
    return Utilities::PoseImage(item.image(), pose, sample->id(), sample->timestamp(),
        m_sensor->currentPoseLabel(), m_sensor->currentAuxLabel(), (m_sensor->hintKind() & 0xFF) != 0,
        sample);
}

int HalVantor::waitForFirstValidImage(boost::optional<QueuedFrame>& item, double timeoutSeconds)
{
    Utilities::Stopwatch stopwatch(false);
    stopwatch.start();
    int result = Codes::HAL_NO_IMAGE_READY;
    for (;;) {
        if (m_stopRequested)
            return Codes::HAL_STOP_REQUESTED;
        if (m_firstValidImage)
            return Codes::LIFE_IS_PEACHY;
        std::optional<QueuedFrame> next = m_imageQueue->dequeue(kQueueWaitMs);
        if (!next) {
            if (m_stopRequested)
                return Codes::HAL_STOP_REQUESTED;
            halLog().logWarning(kHalTag, "No image ready yet ...");
            result = Codes::HAL_NO_IMAGE_READY;
        } else {
            m_sensor->setCurrentSample(next->sample());
            if (m_sensor->currentPoseLabel() != 0 || m_sensor->currentAuxLabel() != 0) {
                halLog().logInfo(kHalTag, "LiftOff ...");
                result = Codes::HAL_LIFT_OFF_AT_START_ERROR;
            } else {
                halLog().logInfo(kHalTag, "First valid image received.");
                m_firstValidImage = true;
                item = *next;
                return Codes::LIFE_IS_PEACHY;
            }
        }
        if (stopwatch.elapsed() > timeoutSeconds) {
            halLog().logWarning(kHalTag, "waitForFirstValidImage() timed out.");
            std::optional<QueuedFrame> last = m_imageQueue->tryDequeue();
            if (last)
                item = *last;
            else
                item = boost::none;
            return result;
        }
    }
}

int HalVantor::getFrontImage(ImageSlot& image, bool, bool blocking)
{
    image = boost::none;
    if (!m_sensor) {
        halLog().logError(
            kHalTag, "No images without a motion sensor: the HAL was opened for calibration only.");
        return Codes::HAL_GENERIC_ERROR;
    }
    if (!m_firstValidImage) {
        boost::optional<QueuedFrame> item;
        const int result = waitForFirstValidImage(item, kFirstImageTimeoutSeconds);
        if (result != 0 || !item) {
            halLog().logError(kHalTag, "Unexpected thread termination. What's going on there?");
            return result;
        }
        image = poseImageOf(*item, Utilities::Types::Basic::CovPose());
        return Codes::HAL_FIRST_IMAGE_DELIVERED;
    }

    std::optional<QueuedFrame> item
        = blocking ? m_imageQueue->dequeue(kQueueWaitMs) : m_imageQueue->tryDequeue();
    if (!item)
        return Codes::LIFE_IS_PEACHY;
    m_sensor->setCurrentSample(item->sample());
    const Utilities::Types::Basic::CovPose pose = m_sensor->estimatePose(0);
    if (m_speedometer) {
        if (m_sensor->currentPoseLabel() != 0)
            m_speedometer->reset();
        else
            m_speedometer->addMotion(pose.pose);
    }
    image = poseImageOf(*item, pose);
    return Codes::LIFE_IS_PEACHY;
}

Speed HalVantor::getSpeed()
{
    if (!m_speedometer)
        return boost::none;
    return m_speedometer->getSpeed();
}

double HalVantor::getFrameRate()
{
    std::lock_guard<std::mutex> lock(m_frameClockLock);
    return m_frameClock->getFrequency();
}

void HalVantor::addTrackedPose(const TrackedPose& record)
{
    if (m_sensor)
        m_sensor->addTrackedPose(record);
}

void HalVantor::handleButton(const char* hardwareId, int button, int state)
{
    halLog().logInfo(kHalTag, "button clicked; button = %i, state = %i", button, state);
    if (button != velmor::EButton_Scan)
        return;
    if (static_cast<unsigned>(state) >= 2) {
        halLog().logWarning(kHalTag, "Undefined button: btnStatus =  %d", state);
        return;
    }
    halLog().logWarning(kHalTag, "Scan button: btnStatus =  %d", state);
    ButtonCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        callback = m_buttonCallback;
    }
    if (callback)
        callback(hardwareId, velmor::EButton_Scan, static_cast<velmor::EButtonState>(state));
    else
        halLog().logWarning(kHalTag, "Button event callback ignored, no functor bound yet");
}

void HalVantor::handleConnectionEvent(const char* hardwareId, int event)
{
    ConnectionCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        callback = m_connectionCallback;
    }
    if (callback)
        callback(hardwareId ? std::string(hardwareId) : std::string(),
            static_cast<velmor::EConnectionEvent>(event));
    else
        halLog().logWarning(kHalTag, "Connection changed event callback ignored, no functor bound yet");
}

} // namespace Hal
