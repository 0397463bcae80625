/*
 * Drives a scanner through a ScannerLink behind a state machine: init leads to Initialized,
 * connect to Connected and startVideo to Streaming, and leaving runs back through the same states.
 * Register, memory and firmware exchanges need Connected or Streaming and hold the state in Busy
 * while they run. In the other direction the link calls the handlers attached in the constructor,
 * which turn frames, raw messages and link loss into the user's callbacks. Those handlers share
 * the button word, the region size and the hardware id with the API calls. The int methods return
 * 0 or 1, where 1 means refused or failed.
 */
#include "device/scanner/MosaixVantor.h"

#include "bluetooth/DeviceAddress.h"
#include "foundation/logging/BaseLogger.h"

#include <cstring>
#include <utility>

namespace velmor {

namespace {

const char* const kTag = "./desktop/hal/MosaixVantor";
const char* const kDeviceName = "MosaixVantor";
// The button word keeps the eight button bits in its low byte and this flag in the bit above, so
// both can change in one atomic step. Released buttons read as set bits, hence 0xFF for no button
// pressed, with the flag off.
constexpr std::uint16_t kFramesCarryButtons = 0x100;
constexpr std::uint16_t kAllReleased = 0xFF;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

std::uint16_t littleEndian16(const std::uint8_t* at)
{
    // The low byte comes first, whatever the byte order of the host: 0x34, 0x12 gives 0x1234.
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

} // namespace

// Six fields of two digits and five separators make 17 characters, so an address such as
// 1:2:3:4:5:6 is refused by its length alone.
bool isHardwareAddress(const std::string& text)
{
    // Two digits a field: the shortened forms are no scanner's id.
    return text.size() == 17 && bluetooth::parseDeviceAddress(text).has_value();
}

// Holds the API in Busy for one device exchange and restores the state it
// was entered from, also when the exchange throws.
class MosaixVantor::BusyScope {
public:
    BusyScope(MosaixVantor& api, int previous)
        : m_api(api)
        , m_previous(previous)
    {
        // Goes through changeState, so the state callback hears of every exchange twice, for
        // example Streaming to Busy and Busy to Streaming.
        m_api.changeState(EApiState_Busy);
    }
    ~BusyScope() { m_api.changeState(m_previous); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    MosaixVantor& m_api;
    int m_previous;
};

MosaixVantor::MosaixVantor(std::shared_ptr<ScannerLink> link)
    : m_link(std::move(link))
{
    if (!m_link)
        m_link = makeSessionLink();
    // The handlers hold a bare this pointer. The link must therefore be detached before the object
    // is gone, which the destructor does.
    ScannerLink::Handlers handlers;
    handlers.frame = [this](const std::uint8_t* pixels, int width, int height, const std::uint8_t* side) {
        onFrame(pixels, width, height, side);
    };
    handlers.linkLost = [this](int streamState) { onLinkState(streamState); };
    handlers.rawMessage = [this](const std::uint8_t* bytes, unsigned length) { onRawMessage(bytes, length); };
    m_link->attach(handlers);
}

MosaixVantor::~MosaixVantor()
{
    try {
        // exit() is called only in the states it accepts here, and while the link is still
        // attached. A failed connect has already ended its session, so ConnectFailed needs no
        // exit.
        const int state = m_state.load();
        if (state == EApiState_Streaming || state == EApiState_Connected || state == EApiState_Initialized)
            exit();
        m_link->detach();
    } catch (...) {
        // A destructor of the device's API must not take the program down.
    }
}

void MosaixVantor::changeState(int next)
{
    // The exchange yields the old state in the same step that sets the new one, so the callback
    // gets a matching pair even when two threads change the state. The callback runs on the
    // calling thread and already finds the new state in place.
    const int previous = m_state.exchange(next);
    if (const auto callback = m_stateCallback.get())
        (*callback)(previous, next, 0, 0);
}

void MosaixVantor::startVideoStream(bool& accepted)
{
    logger().logInfo(kTag, "Starting video!");
    // Frames may arrive as soon as the device switches, so accept them first.
    m_videoOn = true;
    // Setting the flag leaves the button byte alone: 0xFE becomes 0x1FE. A button held while the
    // video starts is thus still known as pressed and is not reported a second time.
    m_buttonState.fetch_or(kFramesCarryButtons);
    accepted = m_link->startVideo() == 0;
    if (!accepted) {
        m_videoOn = false;
        logger().logError(kTag, "The scanner did not start its video.");
    }
}

void MosaixVantor::stopVideoStream()
{
    logger().logInfo(kTag, "Stopping video!");
    // After a lost link no stop command is sent; only the local state is reset.
    if (m_linkReady)
        m_link->stopVideo();
    m_videoOn = false;
    // A release the device made while its video was on but sent no more
    // frames is never reported again: it now reports only changes, in raw
    // messages. Starting from "released" keeps the next press from reading
    // as the old one held.
    m_buttonState = kAllReleased;
}

void MosaixVantor::endSession()
{
    if (!m_sessionStarted)
        return;
    // A session that does not end in time is logged and then treated as ended. The flags are
    // cleared either way, so the next connect starts a new one.
    if (m_link->endSession() != 0)
        logger().logError(kTag, "The device session did not end in time.");
    m_sessionStarted = false;
    m_linkReady = false;
}

std::string MosaixVantor::hardwareIdCopy() const
{
    // The id is copied under the lock, because the link's handlers read it while connect or
    // disconnect may be replacing it.
    std::lock_guard<std::mutex> lock(m_idLock);
    return m_hardwareId;
}

void MosaixVantor::setHardwareId(const std::string& id)
{
    std::lock_guard<std::mutex> lock(m_idLock);
    m_hardwareId = id;
}

int MosaixVantor::getVersion(int& major, int& minor, int& patch)
{
    major = 1;
    minor = 0;
    patch = 0;
    return 0;
}

int MosaixVantor::getDeviceCount(int& count)
{
    count = 1;
    return 0;
}

// Brings the API back to Initialized from a connection as well. A streaming scanner passes through
// Connected on the way, and the state callback sees both steps. The hardware id is kept, whereas
// disconnect clears it.
int MosaixVantor::init()
{
    switch (m_state.load()) {
    case EApiState_Uninitialized:
        changeState(EApiState_Initialized);
        return 0;
    case EApiState_Initialized:
        return 0;
    case EApiState_Streaming:
        leaveStreaming();
        leaveConnection();
        return 0;
    case EApiState_Connected:
    case EApiState_ConnectFailed:
        leaveConnection();
        return 0;
    default:
        return 1;
    }
}

void MosaixVantor::leaveStreaming()
{
    // The video is stopped before the state changes, so a callback that hears of Connected finds
    // the frames already switched off.
    stopVideoStream();
    changeState(EApiState_Connected);
}

void MosaixVantor::leaveConnection()
{
    endSession();
    changeState(EApiState_Initialized);
}

int MosaixVantor::initWithBitRate(int rate)
{
    // Zero keeps the rate set before. The rate is only stored here; setBitRate also hands it to
    // the link.
    if (rate != 0)
        m_bitRate = rate;
    init();
    return 0;
}

// Walks down one state at a time, from Streaming over Connected and Initialized to Uninitialized.
// From ConnectFailed it returns 1; init or disconnect leads out of that state.
int MosaixVantor::exit()
{
    switch (m_state.load()) {
    case EApiState_Initialized:
        changeState(EApiState_Uninitialized);
        return 0;
    case EApiState_Streaming:
        leaveStreaming();
        [[fallthrough]];
    case EApiState_Connected:
        leaveConnection();
        changeState(EApiState_Uninitialized);
        return 0;
    default:
        return 1;
    }
}

// Ends in Initialized and forgets the hardware id. A call made in Initialized returns at once.
int MosaixVantor::disconnect()
{
    switch (m_state.load()) {
    case EApiState_Initialized:
        return 0;
    case EApiState_Streaming:
        leaveStreaming();
        [[fallthrough]];
    case EApiState_Connected:
    case EApiState_ConnectFailed:
        leaveConnection();
        setHardwareId(std::string());
        return 0;
    default:
        return 1;
    }
}

int MosaixVantor::connect(const char* hardwareId)
{
    const int state = m_state.load();
    // ConnectFailed is not accepted, so after a failed attempt the caller must go through init or
    // disconnect before trying again.
    if (state != EApiState_Initialized && state != EApiState_Connected && state != EApiState_Streaming)
        return 1;
    // A null id becomes an empty text, which the address check then refuses.
    const std::string id = hardwareId ? hardwareId : "";
    if (!isHardwareAddress(id)) {
        // A wrong text would reach the transport as an address; refuse it here.
        logger().logError(
            kTag, "The hardware id \"%s\" is not a Bluetooth address; not connecting.", id.c_str());
        return 1;
    }
    // A different scanner needs the old session ended first, because openLink returns at once
    // while one is running. This must come before the new id is set, since disconnect clears the
    // id.
    if (state != EApiState_Initialized && id != hardwareIdCopy())
        disconnect();
    setHardwareId(id);

    if (!openLink()) {
        endSession();
        return 1;
    }
    changeState(EApiState_Connected);
    return 0;
}

bool MosaixVantor::openLink()
{
    // A session that is already running is kept, so connecting again to the same id opens nothing
    // new.
    if (m_sessionStarted)
        return true;
    m_link->resetSession();
    m_link->queueFrameSize(m_frameWidth, m_frameHeight);
    // The result of an earlier attempt is cleared before the session starts; otherwise the wait
    // below could take it for the new one.
    m_link->clearLinkOpenResult();
    const std::string id = hardwareIdCopy();
    // A session whose threads could not start publishes a failed open, so the
    // wait below ends either way.
    m_link->startSession(id);
    // Set before the result is known, so that endSession in connect also takes down a session
    // whose link did not open.
    m_sessionStarted = true;

    // Only 1 means that the link is open. A negative result means that no report came and is
    // logged; any other value fails without a message here.
    const int result = m_link->waitLinkOpenResult();
    if (result != 1) {
        if (result < 0)
            logger().logError(kTag, "The link to %s did not report whether it opened.", id.c_str());
        changeState(EApiState_ConnectFailed);
        return false;
    }
    m_linkReady = true;
    // The version is kept because later choices depend on it: whether setRegion sends its command
    // twice and how onRawMessage reads a message.
    m_firmwareVersion = m_link->firmwareVersionRead();
    logger().logInfo(kTag, "The quillpad fw version is %i", m_firmwareVersion.load());
    return true;
}

int MosaixVantor::startVideo()
{
    switch (m_state.load()) {
    case EApiState_Connected: {
        bool accepted = false;
        startVideoStream(accepted);
        if (!accepted)
            return 1;
        // The state changes only after the device has accepted. Frames are let through earlier, so
        // the first ones may reach the callback while the state still reads Connected.
        changeState(EApiState_Streaming);
        return 0;
    }
    case EApiState_Streaming:
        return 0;
    default:
        return 1;
    }
}

int MosaixVantor::stopVideo()
{
    switch (m_state.load()) {
    case EApiState_Connected:
        return 0;
    case EApiState_Streaming:
        leaveStreaming();
        return 0;
    default:
        return 1;
    }
}

int MosaixVantor::getState(int& state)
{
    state = m_state.load();
    return 0;
}

int MosaixVantor::getHardwareId(char*& hardwareId)
{
    // The caller gets a new array and must release it with delete[]. Without an id it holds just
    // the terminator.
    const std::string id = hardwareIdCopy();
    hardwareId = new char[id.size() + 1];
    std::memcpy(hardwareId, id.c_str(), id.size() + 1);
    return 0;
}

int MosaixVantor::getDeviceNames(char**& names, int& count)
{
    const std::size_t length = std::strlen(kDeviceName);
    // There are two allocations, the list and the name in it. The caller must release both with
    // delete[], the name first.
    names = new char*[1];
    names[0] = new char[length + 1];
    std::memcpy(names[0], kDeviceName, length + 1);
    count = 1;
    return 0;
}

int MosaixVantor::getLevel(int& level)
{
    level = 100;
    return 1;
}

int MosaixVantor::getDeviceInfo(int& info)
{
    // The value is asked from the device each time, so it needs an open link, whereas
    // getFirmwareVersion answers from the stored number.
    if (!m_linkReady)
        return 1;
    info = m_link->deviceValueRead();
    return 0;
}

int MosaixVantor::getFirmwareVersion(int& version)
{
    version = m_firmwareVersion.load();
    return 0;
}

int MosaixVantor::getTypeCode(int& code)
{
    code = 2;
    return 0;
}

int MosaixVantor::enterBusy(int& previous)
{
    // Through the virtual slot, as every user of the API sees the state.
    int state = 0xFFFF;
    // Only checks the state and hands it back; the caller's BusyScope makes the change. A call
    // that finds the state at Busy is refused.
    getState(state);
    if (state != EApiState_Connected && state != EApiState_Streaming)
        return 1;
    previous = state;
    return 0;
}

int MosaixVantor::writeRegister(int, int reg, int value)
{
    int previous = 0;
    if (enterBusy(previous) != 0)
        return 1;
    BusyScope busy(*this, previous);
    // The first parameter is ignored. The result is worked out before the scope ends, so the state
    // returns to its old value only after the write.
    return m_link->registerWrite(static_cast<std::uint32_t>(reg), static_cast<std::uint32_t>(value)) < 0 ? 1
                                                                                                         : 0;
}

int MosaixVantor::readRegister(int, int reg, int& value)
{
    if (value == 0)
        return 1;
    int previous = 0;
    if (enterBusy(previous) != 0) {
        value = 0;
        return 1;
    }
    BusyScope busy(*this, previous);
    const int result = m_link->registerRead(static_cast<std::uint32_t>(reg));
    // Negative results mean failure. The caller then gets 0 together with the result 1, so the
    // result must be looked at to tell this from a register that holds 0.
    if (result < 0) {
        value = 0;
        return 1;
    }
    value = result;
    return 0;
}

int MosaixVantor::writeToMemory(std::uint32_t offset, const void* data, std::uint32_t length)
{
    if (!data || length == 0)
        return 1;
    int previous = 0;
    if (enterBusy(previous) != 0)
        return 1;
    BusyScope busy(*this, previous);
    // Compared in 64 bits: offset + length must not wrap around.
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + length;
    // The range may end exactly at kMemorySize but not beyond. For offset 0xFFFFFFFC and length 8
    // the end is 0x100000004, which in 32 bits would have looked like 4. Only the offset has to be
    // aligned, not the length.
    if (offset % kMemoryAlignment != 0 || offset > kMemorySize || end > kMemorySize)
        return 1;
    return m_link->memoryWrite(offset, static_cast<const std::uint8_t*>(data), length) == 0 ? 0 : 1;
}

int MosaixVantor::readFromMemory(std::uint32_t offset, void* buffer, std::uint32_t length)
{
    if (!buffer || length == 0)
        return 1;
    std::uint8_t* bytes = static_cast<std::uint8_t*>(buffer);
    int previous = 0;
    if (enterBusy(previous) != 0) {
        bytes[0] = 0;
        return 1;
    }
    BusyScope busy(*this, previous);
    // A short read counts as a failure. The first byte is then set to 0, so a caller that takes
    // the buffer for text sees an empty string; the bytes after it may already hold part of the
    // data.
    if (m_link->memoryRead(offset, bytes, length) != static_cast<int>(length)) {
        bytes[0] = 0;
        return 1;
    }
    return 0;
}

int MosaixVantor::upgradeFirmware(
    const std::uint8_t* image, std::size_t size, const std::function<void(unsigned char)>& progress)
{
    if (!image || size == 0)
        return 1;
    int previous = 0;
    if (enterBusy(previous) != 0)
        return 1;
    BusyScope busy(*this, previous);

    logger().logInfo(kTag, "Starting firmware upgrade start");
    if (m_link->firmwareUpgradeStart() != 0) {
        logger().logError(kTag, "firmware_upgrade_start failed");
        return 1;
    }
    logger().logInfo(kTag, "Sending firmware... ");
    // Progress is reported before each piece is sent: an image of four chunks gives 0, 25, 50 and
    // 75, and 100 is never reported. The last piece may be shorter than a chunk. The progress
    // function is called without a check, so it must not be empty.
    for (std::size_t offset = 0; offset < size; offset += kFirmwareChunk) {
        progress(static_cast<unsigned char>(
            static_cast<int>(static_cast<double>(offset) / static_cast<double>(size) * 100.0)));
        const std::size_t piece = std::min(size - offset, kFirmwareChunk);
        // A failed piece ends the upgrade without firmwareUpgradeEnd. BusyScope still restores the
        // state on the way out.
        if (m_link->firmwareUpgradePut(image + offset, piece) != 0) {
            logger().logError(kTag, "firmware_upgrade_put failed");
            return 1;
        }
    }
    if (m_link->firmwareUpgradeEnd() != 0) {
        logger().logError(kTag, "firmware_upgrade_end failed");
        return 1;
    }
    // The device tells which firmware it runs now. A failed read says
    // nothing about it: the last known version stays, rather than a -1 that
    // would make the scanner look like the oldest firmware.
    const int version = m_link->firmwareVersionRead();
    if (version < 0) {
        logger().logError(kTag, "The firmware version could not be read after the upgrade; keeping %i.",
            m_firmwareVersion.load());
    } else {
        logger().logInfo(kTag, "The quillpad fw version is %i", version);
        m_firmwareVersion = version;
    }
    return 0;
}

int MosaixVantor::setFrameCallback(FrameCallback callback)
{
    // Accepted only in Connected, so not while frames are streaming. The other callbacks can be
    // set in any state.
    if (m_state.load() != EApiState_Connected)
        return 1;
    m_frameCallback.set(std::move(callback));
    return 0;
}

int MosaixVantor::setConnectionEventCallback(ConnectionEventCallback callback)
{
    m_connectionEventCallback.set(std::move(callback));
    return 0;
}

int MosaixVantor::setButtonCallback(ButtonCallback callback)
{
    m_buttonCallback.set(std::move(callback));
    return 0;
}

int MosaixVantor::setWheelCallback(WheelCallback callback)
{
    m_wheelCallback.set(std::move(callback));
    return 0;
}

int MosaixVantor::setStateCallback(StateCallback callback)
{
    m_stateCallback.set(std::move(callback));
    return 0;
}

int MosaixVantor::reservedA()
{
    return 0;
}

int MosaixVantor::reservedB()
{
    return 0;
}

int MosaixVantor::reservedC()
{
    return 0;
}

int MosaixVantor::setAuxiliaryMode(int value)
{
    // Goes to the link without enterBusy, so the state is neither checked nor shown as Busy. The
    // setters for image gain, color gains, region and exposure work the same way.
    return m_link->command6Write(static_cast<std::uint32_t>(value)) < 0 ? 1 : 0;
}

int MosaixVantor::getAuxiliaryMode(int& value)
{
    // Nothing is read from the device: the value is zeroed and the result says so with 1. The
    // getters for image gain, color gains and exposure behave alike.
    value = 0;
    return 1;
}

int MosaixVantor::setImageGain(int gain)
{
    return m_link->registerWrite(0, static_cast<std::uint32_t>(gain)) < 0 ? 1 : 0;
}

int MosaixVantor::getImageGain(int& gain)
{
    gain = 0;
    return 1;
}

int MosaixVantor::setFrameRate(int rate)
{
    // Kept here because getFrameRate answers from this copy and does not ask the link.
    m_frameRate = rate;
    m_link->setFrameRate(rate);
    return 0;
}

int MosaixVantor::getFrameRate(int& rate)
{
    rate = m_frameRate;
    return 0;
}

int MosaixVantor::setBitRate(int rate)
{
    m_bitRate = rate;
    m_link->setBitRate(rate);
    return 0;
}

int MosaixVantor::getBitRate(int&)
{
    return 1;
}

int MosaixVantor::getFrameSize(int& width, int& height)
{
    width = m_frameWidth;
    height = m_frameHeight;
    return 0;
}

// The registers do not follow the order of the arguments: a goes to 2, b to 3 and c to 1. Register
// 0 belongs to setImageGain.
int MosaixVantor::setColorGains(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    // All three go out even when one fails.
    const int first = m_link->registerWrite(2, a);
    const int second = m_link->registerWrite(3, b);
    const int third = m_link->registerWrite(1, c);
    return first != 0 || second != 0 || third != 0 ? 1 : 0;
}

int MosaixVantor::getColorGains(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c)
{
    a = 0;
    b = 0;
    c = 0;
    return 1;
}

int MosaixVantor::setRegion(int x, int y, int width, int height)
{
    // One lambda serves both sends, so the repeated command carries exactly the same window.
    const auto send = [&] {
        return m_link->roiWrite(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    };
    if (send() < 0)
        return 1;
    // Older firmware takes the window only at the second command.
    if (m_firmwareVersion.load() <= kLastFirmwareNeedingRegionTwice && send() < 0)
        return 1;
    // Stored only after the device took the command, because onFrame works out from these two
    // numbers how many bytes a frame must have.
    m_regionWidth = width;
    m_regionHeight = height;
    return 0;
}

int MosaixVantor::getRegion(int& x, int& y, int& width, int& height)
{
    x = 0;
    y = 0;
    // The size is the one setRegion stored. The position is not kept and reads as 0, and the
    // result is 1 all the same.
    width = m_regionWidth.load();
    height = m_regionHeight.load();
    return 1;
}

int MosaixVantor::setExposure(int a, int b)
{
    return m_link->sensorParamWrite(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)) < 0 ? 1 : 0;
}

int MosaixVantor::getExposure(int& a, int& b)
{
    a = 0;
    b = 0;
    return 1;
}

void MosaixVantor::onFrame(const std::uint8_t* pixels, int width, int height, const std::uint8_t* side)
{
    // The side data holds at least twelve bytes: buttons at 0, the signed wheel at 1, single
    // sensor bytes at 2 and 3, and 16-bit values from 4 to 11. Without it the whole frame is
    // dropped.
    if (!side)
        return;
    const auto callback = m_frameCallback.get();
    // Without a callback or pixels only the picture is skipped; the buttons and the wheel below
    // are still handled.
    if (m_videoOn && callback && pixels) {
        const int regionWidth = m_regionWidth.load();
        const int regionHeight = m_regionHeight.load();
        // Three bytes per pixel, multiplied in 64 bits so that large sizes do not overflow. A
        // region of 640 x 480 needs 921600 bytes, so a frame of 320 x 240 with 230400 is dropped.
        // Width and height are also tested on their own, because two negative sizes would give a
        // positive product.
        const long long delivered = static_cast<long long>(width) * height * 3;
        const long long expected = static_cast<long long>(regionWidth) * regionHeight * 3;
        if (width <= 0 || height <= 0 || delivered < expected) {
            // The receiver reads byteCount bytes; a smaller picture would make
            // it read past the decoder's buffer.
            if (!m_shortFrameLogged.exchange(true))
                logger().logError(kTag, "Dropping frames of %d x %d pixels: the region asked for is %d x %d.",
                    width, height, regionWidth, regionHeight);
        } else {
            // The sensor arrays and the record live on this stack frame, so the receiver must copy
            // what it wants to keep beyond the callback.
            int laser[3] = {-static_cast<int>(littleEndian16(side + 8)), littleEndian16(side + 10), side[3]};
            int gyro[3] = {side[2], littleEndian16(side + 4), littleEndian16(side + 6)};
            // Only frames that are delivered take a number, so a dropped frame leaves no gap in
            // the ids.
            const int frameId = m_frameCounter.fetch_add(1);
            SensorRecord sensors[2] = {{frameId, 0, laser, 3}, {frameId, 1, gyro, 3}};
            FrameRecord record{frameId, 0, 0, pixels, static_cast<int>(expected), sensors, 2, width, height};
            (*callback)(&record, 0);
        }
    }
    takeButtons(side[0], true);
    // The byte is read as signed and its direction turned round: 0xFF is -1 and is reported as
    // +kWheelStep.
    const int wheel = static_cast<std::int8_t>(side[1]); // NOLINT(bugprone-signed-char-misuse): signed
    if (wheel != 0) {
        if (const auto wheelCallback = m_wheelCallback.get())
            (*wheelCallback)(hardwareIdCopy().c_str(), -wheel * kWheelStep);
    }
}

void MosaixVantor::onButtons(std::uint8_t buttons)
{
    takeButtons(buttons, false);
}

void MosaixVantor::takeButtons(std::uint8_t buttons, bool fromFrame)
{
    // When another thread changes the word in between, the exchange fails, loads the new value and
    // the flag is tested again. A stopVideoStream that comes in meanwhile is thus noticed. After
    // success, state still holds the old word, from which the last buttons are taken.
    std::uint16_t state = m_buttonState.load();
    do {
        if (fromFrame && !(state & kFramesCarryButtons))
            return; // a late frame of the stream switched off
    } while (!m_buttonState.compare_exchange_weak(
        state, static_cast<std::uint16_t>((state & kFramesCarryButtons) | buttons)));
    const std::uint8_t last = static_cast<std::uint8_t>(state & 0xFF);
    const auto callback = m_buttonCallback.get();
    // The new buttons are already stored at this point, even without a callback, so one that is
    // set later hears only of changes made after that.
    if (buttons == last || !callback)
        return;
    // Differing bits mark the buttons to report. From 0xFF to 0x7E the bits 0x01 and 0x80 changed
    // and are now cleared, so EButton_Second and then EButton_Scan are reported as down. The table
    // sets this order, and bits it does not list are ignored.
    const std::uint8_t changed = last ^ buttons;
    const std::string id = hardwareIdCopy();
    // A pressed button reads as a cleared bit.
    static const struct {
        std::uint8_t bit;
        int button;
    } kOrder[]
        = {{0x01, EButton_Second}, {0x04, EButton_Fourth}, {0x02, EButton_Third}, {0x80, EButton_Scan}};
    for (const auto& entry : kOrder)
        if (changed & entry.bit)
            (*callback)(
                id.c_str(), entry.button, (buttons & entry.bit) ? EButtonState_Up : EButtonState_Down);
}

void MosaixVantor::onRawMessage(const std::uint8_t* bytes, unsigned length)
{
    // An empty message carries no button byte and says nothing.
    if (!bytes || length == 0)
        return;
    // With firmware this old the content is not looked at: each message that is not empty counts
    // as a press of the scan button, and no release is reported.
    if (m_firmwareVersion.load() < kFirstFirmwareWithButtonByte) {
        if (const auto callback = m_buttonCallback.get())
            (*callback)(hardwareIdCopy().c_str(), EButton_Scan, EButtonState_Down);
        return;
    }
    // The button byte is the last one of the message, so in a message of three bytes it is
    // bytes[2].
    onButtons(bytes[length - 1]);
}

void MosaixVantor::onLinkState(int streamState)
{
    // From here on stopVideoStream sends no command and getDeviceInfo refuses. The API state
    // itself does not change; the caller has to leave the connection. Only a stream state of 0 is
    // passed on as a lost link.
    m_linkReady = false;
    if (streamState != 0)
        return;
    if (const auto callback = m_connectionEventCallback.get())
        (*callback)(hardwareIdCopy().c_str(), EConnectionEvent_LinkLost);
}

} // namespace velmor
