/*
 * Drives the wireless scanner through its API: connects, reads the calibration record, sets up the
 * imager and builds the motion sensor. open runs these steps in order, because the region,
 * exposure, gains and sensor all depend on the record or, when calibrating, on the hardware setup
 * configuration. API callbacks reach this object through m_route, which the destructor cuts.
 * m_userData is one shared object that open fills in place and getUserData hands out.
 */
#include "device/hal/HalVantor.h"

#include "HalCallbackRoute.h"
#include "HalVantorLog.h"

#include "config/ConfigDriver.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigManager.h"
#include "device/queue/ImageQueue.h"
#include "device/scanner/MosaixVantor.h"
#include "device/sensors/SampleSynchronizer.h"
#include "device/sensors/SensorBase.h"
#include "device/sensors/SensorFactory.h"
#include "foundation/json/Configuration.h"
#include "render/timers/FreqClock.h"
#include "veneer/ErrorCodes.h"

#include <QList>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

namespace Hal {

namespace {

namespace Codes = pb_utilities::ErrorCodes;

constexpr int kFrameClockWindow = 15;
constexpr auto kConfigurationPause = std::chrono::milliseconds(300);

} // namespace

HalVantor::HalVantor(int mergeCount, bool grayOutput, bool noSizeMerge,
    std::shared_ptr<core::Configuration> configuration, bool logSensorData, std::string hardwareId,
    std::shared_ptr<velmor::MosaixVantorAPI> api)
    : m_imageQueue(std::make_unique<ImageQueue>(mergeCount, noSizeMerge))
    , m_grayOutput(grayOutput)
    , m_api(api ? std::move(api) : std::make_shared<velmor::MosaixVantor>())
    , m_hardwareId(std::move(hardwareId))
    , m_route(std::make_shared<HalCallbackRoute>(*this))
    , m_configuration(std::move(configuration))
    , m_frameClock(std::make_unique<oal::FreqClock>(kFrameClockWindow))
{
    m_mouseModel = Utilities::EMouseModel_vantor;
    // Holds until open replaces it with the profile's product or the one in the record.
    m_product = Utilities::Enums::EProduct_KORA_WIRELESS;
    m_memory = std::make_unique<velmor::MosaixUtilities>(m_api, velmor::MosaixUtilities::kWirelessBase);
    m_userData = std::make_shared<Utilities::UserData>();

    std::string dir;
    if (m_configuration)
        m_configuration->get("qp_path_dir_hal", dir);
    if (dir.empty()) {
        // Never a relative or root path instead: with no folder there is no cache.
        halLog().logInfo(kHalTag, "No folder for hardware data is configured; nothing is cached.");
        return;
    }
    // The error_code overloads report failure instead of throwing, so a folder that cannot be
    // created costs a warning and the HAL is still built.
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        std::filesystem::create_directories(dir, error);
        if (error)
            halLog().logWarning(
                kHalTag, "Cannot create directory for hardware data %s", error.message().c_str());
    }
    if (logSensorData)
        m_sensorLog = std::make_unique<std::ofstream>(dir + "/sensor.txt");
}

HalVantor::~HalVantor()
{
    {
        // Taken under the lock, so a thread holding it finishes first. It is released again before
        // cut, which waits for callbacks under way and would hang if one of them were waiting for
        // m_frameLock.
        std::lock_guard<std::mutex> lock(m_frameLock);
        m_frameHandlingActive = false;
    }
    if (m_running) {
        m_stopRequested = true;
        m_api->stopVideo();
        m_running = false;
    }
    if (m_open)
        close();
    // The API may outlive this HAL (it is shared): from here on its
    // callbacks lead nowhere. They are cut at the route rather than cleared
    // in the API, which may already carry the registration of a newer HAL.
    m_route->cut();
    // Done after the cut, when no API callback can enter this object any more.
    std::lock_guard<std::mutex> lock(m_frameLock);
    m_synchronizer.reset();
}

HalFactoryBuilder_Vantor::HalFactoryBuilder_Vantor(std::shared_ptr<core::Configuration> configuration)
    : m_configuration(std::move(configuration))
{
}

std::shared_ptr<HalAbstract> HalFactoryBuilder_Vantor::build(bool flag, const std::string& hardwareId)
{
    halLog().logInfo("./desktop/hal/Hal.Vantor", "Building HalVantor...");
    const auto driver = Utilities::ConfigManager::instance()->getConfigDriver();
    const int frameRate = driver ? driver->frameRate() : 0;
    const int channels = driver ? driver->nChannels() : 4;
    // The number of frames needed to cover 30, rounded up: a rate of 30 gives 1, 25 gives
    // ceil(1.2) = 2, and 10 gives 3. A rate of 0, or no driver configuration, gives 0 and avoids
    // the division.
    const int mergeCount
        = frameRate != 0 ? static_cast<int>(std::ceil(30.0f / static_cast<float>(frameRate))) : 0;
    return std::make_shared<HalVantor>(mergeCount, channels == 1, flag, m_configuration, false, hardwareId);
}

int HalVantor::initializeDriver(bool reconnect)
{
    int state = 0xFFFF;
    if (m_api->getState(state) != 0) {
        halLog().logError(kHalTag, "Could not get the current state");
        return Codes::DRIVER_GENERIC_ERROR;
    }
    // The cases fall through towards connect, each entering at the step its state needs: an
    // uninitialized API is initialized first, a connected one is disconnected first if reconnect
    // is set, and an initialized one connects directly. Any other state is an error.
    switch (state) {
    case velmor::EApiState_Uninitialized:
        if (m_bitRate != 0)
            m_api->initWithBitRate(m_bitRate);
        else
            m_api->init();
        [[fallthrough]];
    case velmor::EApiState_Connected:
    case velmor::EApiState_ConnectFailed:
        // state is still the value read at the top, so an API that was initialized just above is
        // not disconnected here.
        if (reconnect && state != velmor::EApiState_Uninitialized)
            m_api->disconnect();
        [[fallthrough]];
    case velmor::EApiState_Initialized:
        if (m_api->connect(m_hardwareId.c_str()) != 0) {
            halLog().logError(kHalTag, "The driver could not be initialized");
            return Codes::DRIVER_START_ERROR;
        }
        break;
    default:
        halLog().logError(kHalTag, "The driver could not be initialized");
        return Codes::DRIVER_START_ERROR;
    }
    // The lambdas copy this shared pointer and do not capture this, so a callback arriving after
    // the HAL is gone finds a cut route instead of a dangling object.
    const std::shared_ptr<HalCallbackRoute> route = m_route;
    if (m_api->setFrameCallback([route](const velmor::FrameRecord* frame, int) { route->frame(frame); }) != 0
        || m_api->setButtonCallback(
               [route](const char* id, int button, int state) { route->button(id, button, state); })
            != 0
        || m_api->setWheelCallback(nullptr) != 0
        || m_api->setConnectionEventCallback(
               [route](const char* id, int event) { route->connectionEvent(id, event); })
            != 0)
        return Codes::DRIVER_GENERIC_ERROR;
    return Codes::LIFE_IS_PEACHY;
}

namespace {

// A region the frame path may cut: inside the sensor's 640 columns, below
// its top row, not empty. Its lower edge is checked against each frame.
bool isUsableRoi(const HalVantor::Roi& roi)
{
    return roi.x0 >= 0 && roi.x0 < roi.x1 && roi.x1 <= HalVantor::kFrameWidth && roi.y0 >= 0
        && roi.y0 < roi.y1;
}

} // namespace

int HalVantor::open(const ProductProfile& profile, bool forceCalibration)
{
    int result = initializeDriver(false);
    if (result != 0) {
        halLog().logError(kHalTag, "Failed to initialized the driver");
        return result;
    }
    m_forceCalibration = forceCalibration;
    // The result is not returned at once: a missing record or an outdated archive version leads to
    // calibration below, and other errors are returned only when calibration is not forced.
    result = readHardwareData(*m_userData);

    // The image height must be a multiple of 8.
    Utilities::RoiParams& roiParams = m_userData->roiParams();
    const auto corners = roiParams.corners();
    const int height = roiParams.height();
    // Keeps the upper edge and moves the lower one: from y 10 with height 485, the remainder 5 is
    // removed and the lower edge becomes 490.
    roiParams.setRoi(
        corners.first.x(), corners.first.y(), corners.second.x(), corners.first.y() + height - height % 8);

    float exposure = 0.0f;
    double imagerGain = 0.0;
    int red = 0, green = 0, blue = 0;
    int yBaseOffset = 0;
    double laserReadOutDelay = 0.0;

    const bool calibration = result == Codes::HAL_NO_HARDWARE_DATA_ERROR
        || result == Codes::HAL_WRONG_ARCHIVE_VERSION_ERROR || forceCalibration;
    if (calibration) {
        // Without a profile there is nothing to calibrate for. The HAL counts as open, but has
        // built no sensor or speedometer in this call, and the caller gets the read result, which
        // is 0 when calibration was forced on a good record.
        if (!profile) {
            m_open = true;
            return result;
        }
        m_product = *profile;
        m_roi = {0, 0, kFrameWidth, kFrameRows};
        const auto setup = Utilities::ConfigManager::instance()->getConfigHWSetup();
        yBaseOffset = setup->yBaseOffset();
        const double ms = static_cast<float>(setup->exposureTimeUs() * 0.001);
        imagerGain = setup->imagerGain();
        red = setup->gainR();
        green = setup->gainG();
        blue = setup->gainB();
        laserReadOutDelay = setup->laserReadOutDelay();
        const std::vector<int> clip = setup->clipOffset();

        // The values about to be sent to the scanner are also written to the user data, so those
        // who share it see the settings in use.
        m_userData->infoParams().setProduct(m_product);
        roiParams.setRoi(0, 0, kFrameWidth, kFrameRows);
        roiParams.setYBaseOffset(yBaseOffset);
        Utilities::ColorParams& color = m_userData->colorParams();
        color.setExposureTimeUs(static_cast<int>(ms / 0.001));
        color.setImagerGain(imagerGain);
        color.setGains(red, green, blue);
        color.setClipOffset(QList<int>(clip.begin(), clip.end()));
        exposure = static_cast<float>(ms);
    } else {
        if (result != 0)
            return result;
        const auto roiCorners = roiParams.corners();
        const Roi stored{
            roiCorners.first.x(), roiCorners.first.y(), roiCorners.second.x(), roiCorners.second.y()};
        // A height below 8 was rounded down to 0 above, which leaves an empty region that is
        // refused here.
        if (!isUsableRoi(stored)) {
            halLog().logError(kHalTag,
                "The region of interest in the hardware data (%d, %d, %d, %d) does not fit the sensor; the "
                "data "
                "is not used.",
                stored.x0, stored.y0, stored.x1, stored.y1);
            return Codes::HAL_CORRUPTED_DATA_ERROR;
        }
        m_product = static_cast<Utilities::Enums::EProduct>(m_userData->infoParams().product());
        if (velmor::selectProductProfile(m_product) != 0)
            halLog().logWarning(kHalTag, "Failed to load product profile. Continuing with default configs.");
        m_roi = stored;
        yBaseOffset = roiParams.yBaseOffset();
        const Utilities::ColorParams& color = m_userData->colorParams();
        // The record counts microseconds while setExposureTime is given milliseconds: 8000 becomes
        // 8.
        exposure = static_cast<float>(color.exposureTimeUs()) * 0.001f;
        imagerGain = color.imagerGain();
        red = color.gainR();
        green = color.gainG();
        blue = color.gainB();
    }

    m_sensorFactory = std::make_shared<SensorFactoryKY>();
    // The factory reads the calibration record during this call, so m_userData has to be complete
    // by now. Each full open makes a new factory and with it a new lift-off detector.
    m_sensor = m_sensorFactory->createSensor(*m_userData);
    const auto driver = Utilities::ConfigManager::instance()->getConfigDriver();
    m_speedometer = std::make_shared<Utilities::Speedometer>(driver ? driver->maximalDisplacement() : 0.01);
    // Set before the video starts, so if that fails the destructor still closes the API.
    m_open = true;

    if (m_api->startVideo() != 0) {
        halLog().logError(kHalTag, "Failed to start the video during configuration");
        return Codes::CONFIG_GENERIC_ERROR;
    }
    // The settings are sent while the stream runs, and it goes on for the pause before being
    // stopped. m_running is not set for this short stream; startVideo begins the real one.
    setExposureTime(exposure);
    setImageGain(imagerGain);
    setColorGain(red, green, blue);
    setYBaseOffset(yBaseOffset);
    setLaserReadOutDelay(laserReadOutDelay);
    std::this_thread::sleep_for(kConfigurationPause);
    m_api->stopVideo();
    return Codes::LIFE_IS_PEACHY;
}

int HalVantor::close()
{
    int state = 0xFFFF;
    if (m_api->getState(state) != 0) {
        halLog().logError(kHalTag, "Could not get the current state");
        return Codes::DRIVER_GENERIC_ERROR;
    }
    // Cleared before exit is tried, so after a failed exit the destructor does not call close
    // again. If the state query above fails, the HAL stays open.
    m_open = false;
    // Relies on the order of the state values: below Connected there is no connection to end and
    // exit is not called.
    if (state >= velmor::EApiState_Connected && m_api->exit() != 0) {
        halLog().logError(kHalTag, "Could not close the driver");
        return Codes::DRIVER_GENERIC_ERROR;
    }
    return Codes::LIFE_IS_PEACHY;
}

bool HalVantor::isOpen()
{
    return m_open;
}

int HalVantor::registerConnectionCallback(ConnectionCallback callback)
{
    // Replacing the callback under the lock keeps it from changing while another thread holding
    // m_callbackLock uses it.
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_connectionCallback = std::move(callback);
    return 0;
}

int HalVantor::registerButtonCallback(ButtonCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_buttonCallback = std::move(callback);
    return 0;
}

int HalVantor::getUserData(std::shared_ptr<Utilities::UserData>& userData)
{
    // The caller shares the object, and a later open rewrites it in place, so its contents can
    // change while the caller holds it.
    userData = m_userData;
    return 0;
}

} // namespace Hal
