/*
 * Plays the device's side of a scanner connection over a local stream socket: it answers a host's
 * requests and commands and streams H.264 frames of a page seen by a moving camera. One worker
 * thread, started by listenAt() or serve() and ended by stop(), runs serveConnection(), which
 * reads packets, sends queued actions and then calls sendFrame() when a frame is due. Other
 * threads steer and watch it through state under m_lock, and m_changed wakes those that wait. The
 * lock is not recursive and sendPacket() takes it, so nothing may be sent while holding it.
 */
#include "scannersim/ScannerSimulator.h"

#include "bluetooth/DeviceAddress.h"
#include "bluetooth/TransportSettings.h"
#include "scannersim/CameraModel.h"
#include "scannersim/DevicePackets.h"
#include "scannersim/H264Encoder.h"
#include "scannersim/PageFile.h"
#include "scannersim/PagePicture.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace scannersim {

namespace {

using Clock = std::chrono::steady_clock;
// Bounds m_sent, which drops its oldest entry beyond this; at 30 frames a second that is a little
// over two minutes.
constexpr std::size_t kRememberedFrames = 4096;
const std::uint8_t kAccessoryProbe[5] = {0x55, 0x02, 0x00, 0xEE, 0x10};

// Maps a button's number to its bit in m_buttons. The order is not numeric: button 1 is bit 7,
// while 2, 4 and 8 are bits 0, 1 and 2. Any other number gives -1, which callers take as "do
// nothing".
int buttonBit(int button)
{
    switch (button) {
    case 1:
        return 7;
    case 2:
        return 0;
    case 4:
        return 1;
    case 8:
        return 2;
    default:
        return -1;
    }
}

// Accepts one to eight hex digits and nothing else, so the result always fits 32 bits. "1F" gives
// 31; "0x10" fails, because parsing stops at the x and `end` is then short of `last`. On failure
// `value` is left untouched.
bool parseHexValue(const std::string& text, std::uint32_t& value)
{
    if (text.empty() || text.size() > 8)
        return false;
    std::uint32_t result = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, result, 16);
    if (error != std::errc() || end != last)
        return false;
    value = result;
    return true;
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Damages the coded picture of an access unit as a bad radio link would:
// a run of bytes in the middle of its last NAL unit (the picture's slice
// data) is overwritten, while the start codes, the parameter sets and the
// unit's length stay as they were. False when the unit holds no slice long
// enough to damage.
bool damageCodedPicture(std::vector<std::uint8_t>& unit, std::uint32_t seed)
{
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i + 3 <= unit.size(); ++i)
        if (unit[i] == 0 && unit[i + 1] == 0 && unit[i + 2] == 1)
            last = i + 3;
    if (last == std::string::npos || unit.size() - last < 64)
        return false;
    // Past the NAL and slice headers, before the end.
    const std::size_t begin = last + (unit.size() - last) / 3;
    // At most 48 bytes, and never more than half of what follows `begin`. With 300 bytes after the
    // start code the damage covers bytes 100 to 147; with the minimum of 64 it covers 21 bytes
    // from byte 21.
    const std::size_t length = std::min<std::size_t>(48, (unit.size() - begin) / 2);
    // The seed alone decides the bytes, so the same frame number gives the same damage on each
    // run.
    std::uint32_t state = seed * 2654435761U + 1U;
    for (std::size_t i = begin; i < begin + length; ++i) {
        state = state * 1664525U + 1013904223U;
        // Never 0 to 3: the damage must not forge a start code or an
        // emulation-prevention byte.
        unit[i] = static_cast<std::uint8_t>((state >> 24) | 0x04);
    }
    return true;
}

// A listening socket at `path`. It is bound and listening in a private
// folder first and then renamed into place, so that the path appears only
// once a host can connect to it, and never with wider access than the
// owner's. Another kind of file at the path is left alone.
int listeningSocketAt(const std::filesystem::path& path)
{
    // lstat rather than stat, so that a symbolic link at the path counts as another kind of file
    // and is not followed.
    struct stat info { };
    if (::lstat(path.c_str(), &info) == 0 && !S_ISSOCK(info.st_mode))
        return -1;
    // Made beside the final path, so that the rename stays within one directory's file system; a
    // rename cannot cross file systems.
    std::string folder = (path.parent_path() / ".XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        return -1;
    const std::string bound = folder + "/s";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    int fd = -1;
    // Both names must fit sun_path with their terminating null: the long one is bound here, the
    // final one is what a host will put in its own address.
    if (bound.size() < sizeof address.sun_path && path.string().size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, bound.c_str(), bound.size() + 1);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    }
    // A socket left by a simulator that did not end cleanly is replaced.
    if (fd >= 0
        && (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0
            || ::chmod(bound.c_str(), 0600) != 0 || ::rename(bound.c_str(), path.c_str()) != 0)) {
        ::close(fd);
        fd = -1;
    }
    ::unlink(bound.c_str());
    ::rmdir(folder.c_str());
    // After a successful rename the unlink finds nothing and only the empty folder goes; after a
    // failure both are cleared away. The result is a listening descriptor or -1.
    return fd;
}

} // namespace

// Throws std::invalid_argument when a page was given but cannot be used as a page picture.
// m_device is set up from m_config, not from `config`, which has been moved from by then.
ScannerSimulator::ScannerSimulator(SimulatorConfig config)
    : m_config(std::move(config))
    , m_device(m_config.device)
    , m_encoder(std::make_unique<H264Encoder>())
{
    if (m_config.pageDotsPerInch <= 0)
        m_config.pageDotsPerInch = kPageDotsPerInch;
    if (!m_config.page.empty()) {
        std::string why;
        m_config.page = asPagePicture(m_config.page, &why);
        if (m_config.page.empty())
            throw std::invalid_argument("the scanner simulator's page: " + why);
    }
    // An inch is 0.0254 m, so at 300 dots per inch a page pixel is about 0.0000847 m. The counters
    // must be built after this line, as they take the scale from the motion settings.
    m_config.motion.metresPerPagePixel = 0.0254 / m_config.pageDotsPerInch;
    m_motion = MotionCounters(m_config.motion);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

ScannerSimulator::~ScannerSimulator()
{
    // The worker polls m_wakeFd, so it has to be joined before that descriptor is closed.
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// Call it before a host is served: the renderer is not guarded by m_lock, and serveConnection()
// makes its own only if none is set. From here on pagePicture() returns an empty picture, since
// the page shown is the renderer's own affair.
void ScannerSimulator::setRenderer(std::unique_ptr<FrameRenderer> renderer)
{
    m_renderer = std::move(renderer);
    m_ownRenderer = true;
}

const cv::Mat& ScannerSimulator::pagePicture() const
{
    static const cv::Mat none;
    if (m_ownRenderer)
        return none;
    // Drawn on first use and once only, even if a test thread and the worker ask together; m_page
    // does not change afterwards, so the reference can be read without a lock.
    std::call_once(m_pageDrawn, [this] {
        m_page = m_config.page.empty() ? drawPagePicture(m_config.pageDotsPerInch, m_config.pageSeed)
                                       : m_config.page;
    });
    return m_page;
}

// Gives the size without drawing the page, so it also works when a renderer of the caller's own is
// set and pagePicture() is empty.
cv::Size ScannerSimulator::pageSize() const
{
    if (!m_config.page.empty())
        return m_config.page.size();
    return pagePictureSize(m_config.pageDotsPerInch);
}

std::optional<PagePose> ScannerSimulator::truePose(std::uint32_t number) const
{
    // m_views gains one entry whenever m_framesSent goes up, so a frame's number is its index. It
    // is not trimmed as m_sent is, and old frames keep their pose here.
    std::lock_guard<std::mutex> lock(m_lock);
    if (number >= m_views.size())
        return std::nullopt;
    return m_views[number];
}

// Like the renderer, the path is read by the worker without a lock and belongs in place before a
// connection starts. Without one, serveConnection() makes a sweep over the whole page.
void ScannerSimulator::setPath(std::unique_ptr<SweepPath> path)
{
    m_path = std::move(path);
}

void ScannerSimulator::say(const std::string& text) const
{
    if (m_config.log)
        m_config.log(text);
}

bool ScannerSimulator::listen(const std::string& address)
{
    const auto parsed = bluetooth::parseDeviceAddress(address);
    const bluetooth::TransportSettings settings = bluetooth::transportSettings();
    // Only addresses that the transport settings mark as a simulator's are served; the socket's
    // path is then derived from the address.
    if (!parsed || !bluetooth::isSimulatorAddress(*parsed, settings))
        return false;
    const std::filesystem::path path = bluetooth::simulatorSocketPath(*parsed, settings);
    if (path.empty())
        return false;
    std::error_code error;
    if (!std::filesystem::exists(path.parent_path(), error)) {
        std::filesystem::create_directories(path.parent_path(), error);
        // Access is narrowed only for a folder that did not exist before; an existing one keeps
        // its permissions. Errors are not checked here, because listenAt() fails anyway if the
        // folder is unusable.
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all, error);
    }
    return listenAt(path);
}

bool ScannerSimulator::listenAt(const std::filesystem::path& socketPath)
{
    // A worker that has finished by itself is still joinable, so stop() must come between two uses
    // of listenAt() or serve().
    if (m_thread.joinable())
        return false;
    const int fd = listeningSocketAt(socketPath);
    if (fd < 0)
        return false;
    m_listenFd = fd;
    m_socketPath = socketPath;
    m_stop = false;
    m_thread = std::thread([this] { acceptLoop(); });
    say("listening on " + socketPath.string());
    return true;
}

// Takes ownership of `fd`: it is closed when the connection ends, or at once if a worker already
// exists. No listening socket is involved, so stop() has no path to remove afterwards.
void ScannerSimulator::serve(int fd)
{
    if (m_thread.joinable()) {
        ::close(fd);
        return;
    }
    m_stop = false;
    m_thread = std::thread([this, fd] {
        serveConnection(fd);
        ::close(fd);
    });
}

void ScannerSimulator::stop()
{
    // The flag goes up before the wake-up write, so a worker roused from poll() sees it set.
    // Without the write it would notice only when its poll times out.
    m_stop = true;
    if (m_wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t ignored = ::write(m_wakeFd, &one, sizeof one);
    }
    if (m_thread.joinable())
        m_thread.join();
    // Only after the join, since acceptLoop() polls and accepts on this descriptor. The -1 makes a
    // second stop() harmless, and it keeps the socket file of a later owner from being removed
    // twice.
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        ::unlink(m_socketPath.c_str());
    }
}

std::filesystem::path ScannerSimulator::socketPath() const
{
    return m_socketPath;
}

void ScannerSimulator::acceptLoop()
{
    // Hosts are served one after another on this same thread; a second one waits in the listen
    // queue until the first is gone. Frame numbers, parameters and records carry over from one
    // connection to the next.
    while (!m_stop) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0 || !(fds[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        say("host connected");
        serveConnection(fd);
        ::close(fd);
        say("host gone");
    }
}

void ScannerSimulator::setFaults(const FaultPlan& faults)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults = faults;
}

FaultPlan ScannerSimulator::faults() const
{
    return currentFaults();
}

FaultPlan ScannerSimulator::currentFaults() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return activeFaults();
}

// The caller must hold m_lock; currentFaults() is the form that takes it. With fromFrame at 10,
// frames 0 to 9 go out under an empty plan and the faults begin once ten frames have been counted.
FaultPlan ScannerSimulator::activeFaults() const
{
    return m_framesSent >= m_faults.fromFrame ? m_faults : FaultPlan{};
}

// A pressed button is a cleared bit: button 4 turns 0xFF into 0xFD. The event is only queued here;
// the worker sends it on its next round, so this may be called from any thread and without a host.
void ScannerSimulator::pressButton(int button)
{
    const int bit = buttonBit(button);
    if (bit < 0)
        return;
    std::vector<std::uint8_t> payload;
    appendEntry(payload, "ButtonDown", hexText(static_cast<std::uint32_t>(button)));
    std::lock_guard<std::mutex> lock(m_lock);
    m_buttons = static_cast<std::uint8_t>(m_buttons & ~(1u << bit));
    m_actions.push_back({Action::EKind_Event, std::move(payload)});
    reportIdleButtons();
}

void ScannerSimulator::releaseButton(int button)
{
    const int bit = buttonBit(button);
    if (bit < 0)
        return;
    std::vector<std::uint8_t> payload;
    appendEntry(payload, "ButtonUp", hexText(static_cast<std::uint32_t>(button)));
    std::lock_guard<std::mutex> lock(m_lock);
    // Sets the bit that pressButton() cleared. Releasing a button that was not down leaves
    // m_buttons as it was but still queues the event.
    m_buttons = static_cast<std::uint8_t>(m_buttons | (1u << bit));
    m_actions.push_back({Action::EKind_Event, std::move(payload)});
    reportIdleButtons();
}

// Without video no frame carries the buttons: the device then reports them
// in the last byte of a raw message (a pressed button is a cleared bit).
void ScannerSimulator::reportIdleButtons()
{
    // Called with m_lock held. It runs after m_buttons has changed, so the raw message carries the
    // new state and follows the event in the queue.
    if (m_videoOn)
        return;
    std::vector<std::uint8_t> payload;
    appendEntry(payload, "MessageRaw", &m_buttons, 1);
    m_actions.push_back({Action::EKind_Raw, std::move(payload)});
}

void ScannerSimulator::sendRawMessage(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> payload;
    appendEntry(payload, "MessageRaw", bytes.data(), bytes.size());
    std::lock_guard<std::mutex> lock(m_lock);
    m_actions.push_back({Action::EKind_Raw, std::move(payload)});
}

// Steps add up until a frame carries them, in at most a signed byte per frame: 300 steps go out as
// 127, 127 and 46.
void ScannerSimulator::turnWheel(int steps)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_wheel += steps;
}

void ScannerSimulator::setLifted(bool lifted)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_lifted = lifted;
}

bool ScannerSimulator::connected() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connected;
}

bool ScannerSimulator::videoOn() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_videoOn;
}

std::uint32_t ScannerSimulator::framesSent() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_framesSent;
}

bool ScannerSimulator::waitForConnection(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [this] { return m_connected; });
}

// `count` is a total since the simulator was made, not a number of further frames; to wait for
// five more, add five to framesSent(). False means that the time ran out first.
bool ScannerSimulator::waitForFrames(std::uint32_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, timeout, [&] { return m_framesSent >= count; });
}

// Empty for a frame not yet sent and also for one that has dropped out of the remembered range.
std::optional<SentFrame> ScannerSimulator::sentFrame(std::uint32_t number) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const SentFrame& frame : m_sent)
        if (frame.number == number)
            return frame;
    return std::nullopt;
}

std::optional<std::uint32_t> ScannerSimulator::parameter(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_parameters.find(name);
    if (found == m_parameters.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::pair<int, std::string>> ScannerSimulator::requests() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

std::vector<std::vector<std::uint8_t>> ScannerSimulator::rawPushes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_rawPushes;
}

int ScannerSimulator::commandsReceived() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_device.commandsHandled();
}

// The reader runs under m_lock, as does the writer of modify(). Neither may call a method of the
// simulator that locks, or the thread would wait for itself.
void ScannerSimulator::inspect(const std::function<void(const CommandResponder&)>& reader) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    reader(m_device);
}

void ScannerSimulator::modify(const std::function<void(CommandResponder&)>& writer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    writer(m_device);
}

// The first source that applies wins: the device's region, then the host's FrameSize, then the
// configuration. FrameSize packs the width in the upper 16 bits, so 0x050002D0 means 1280 x 720.
std::pair<int, int> ScannerSimulator::streamSize() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const Region region = m_device.region();
    if (region.width > 0 && region.height > 0)
        return {static_cast<int>(region.width), static_cast<int>(region.height)};
    const auto frameSize = m_parameters.find("FrameSize");
    if (frameSize != m_parameters.end())
        return {static_cast<int>(frameSize->second >> 16), static_cast<int>(frameSize->second & 0xFFFF)};
    return {m_config.frameWidth, m_config.frameHeight};
}

std::vector<std::uint8_t> ScannerSimulator::infoBlock(bool shortened) const
{
    std::vector<std::uint8_t> block;
    // 4 bytes of count and 43 pairs of 8 make 348; four lists of 92 bytes (three words of head, 20
    // of values) bring it to 716.
    block.reserve(716);
    const std::uint32_t pairs = 2;
    appendBigEndian(block, pairs);
    for (std::uint32_t p = 0; p < 43; ++p) {
        appendBigEndian(block, p < pairs ? p + 1 : 0);
        appendBigEndian(block, p < pairs ? 0x100 * (p + 1) : 0);
    }
    for (const auto& list : m_config.infoLists) {
        // Longer lists are cut to 20 values and shorter ones padded with zeros, so that each list
        // takes the same room and the next starts at a fixed place.
        const std::size_t count = std::min<std::size_t>(list.size(), 20);
        appendBigEndian(block, static_cast<std::uint32_t>(count));
        appendBigEndian(block, 0);
        appendBigEndian(block, 0);
        for (std::size_t i = 0; i < 20; ++i)
            appendBigEndian(block, i < count ? list[i] : 0);
    }
    if (shortened)
        block.resize(100);
    return block;
}

// ---- the connection -----------------------------------------------------

void ScannerSimulator::serveConnection(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    // The default renderer and path are made on the worker at the first connection and kept for
    // later ones. Both use the same scale, so the sweep matches what the camera sees.
    const double scale = pagePixelsPerCameraPixel(m_config.pageDotsPerInch);
    if (!m_renderer)
        m_renderer = std::make_unique<AffineWarpRenderer>(pagePicture(), scale);
    if (!m_path) {
        const cv::Size page = pageSize();
        WholePageSweep::Parameters sweep = WholePageSweep::forPage(page.width, page.height, scale);
        sweep.restSeconds = m_config.restSeconds;
        m_path = std::make_unique<WholePageSweep>(sweep);
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_connected = true;
        m_videoOn = false;
        // Button events and raw messages queued while no host was there are dropped, not delivered
        // late to the new one.
        m_actions.clear();
    }
    m_changed.notify_all();
    // Starts the quiet interval afresh, so that the first status message is due one full interval
    // after the host connects.
    m_lastSent = Clock::now();

    HostPacketReader reader;
    HostPacket packet;
    std::uint8_t input[16 * 1024];
    while (!m_stop) {
        if (currentFaults().hangUp) {
            say("hanging up on the host");
            break;
        }
        const bool video = videoOn();
        // With no frame rate set, frames go out as fast as the host reads: POLLOUT is the pacing,
        // and a frame is sent only once the socket has room.
        const bool freeRunning = video && m_config.frameRate <= 0;
        int timeout = 50;
        if (video && !freeRunning) {
            const auto wait
                = std::chrono::duration_cast<std::chrono::milliseconds>(m_nextFrame - Clock::now()).count();
            // Never beyond 50 ms, so that queued actions and fault changes, which do not wake the
            // poll, are picked up soon; an overdue frame gives 0.
            timeout = static_cast<int>(std::clamp<long long>(wait, 0, 50));
        }
        pollfd fds[2]
            = {{fd, static_cast<short>(POLLIN | (freeRunning ? POLLOUT : 0)), 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, freeRunning ? 50 : timeout) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            const ssize_t got = ::recv(fd, input, sizeof input, 0);
            if (got == 0)
                break;
            if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                break;
            if (got > 0) {
                reader.append(input, static_cast<std::size_t>(got));
                // One read may hold several packets or only part of one. The reader keeps the
                // remainder, so it must live as long as the connection.
                while (reader.next(packet))
                    handlePacket(fd, packet.code, packet.payload, packet.entries);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Tested only when there is nothing to read, so that a host's last packets are still
            // handled before its hang-up ends the loop.
            break;
        }

        std::deque<Action> actions;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Swapped out so that the packets leave without the lock: sendPacket() takes m_lock
            // itself, and a slow host would otherwise block the callers of pressButton() and the
            // others.
            actions.swap(m_actions);
        }
        for (const Action& action : actions)
            sendPacket(fd, 18, action.payload);
        sendStatusWhenQuiet(fd);

        // The host may have started the video just now: decide again.
        if (!videoOn())
            continue;
        if (m_config.frameRate <= 0) {
            if (fds[0].revents & POLLOUT)
                sendFrame(fd);
        } else if (Clock::now() >= m_nextFrame) {
            sendFrame(fd);
            const auto period = std::chrono::microseconds(1000000 / m_config.frameRate);
            // Stepping from the planned time rather than from now keeps the average rate when a
            // frame is slightly late. If more than a whole period has been lost, the plan restarts
            // from now and no burst of frames follows.
            m_nextFrame += period;
            if (m_nextFrame < Clock::now() - period)
                m_nextFrame = Clock::now();
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_connected = false;
        m_videoOn = false;
    }
    m_changed.notify_all();
}

// Queries (8) are answered with packet 9, settings (6) with 7 and commands (15) with 16; raw
// pushes (17) are kept without an answer. The requests are recorded before any fault applies, so
// requests() also shows those left unanswered.
void ScannerSimulator::handlePacket(int fd, int code, const std::vector<std::uint8_t>& payload,
    const std::vector<std::pair<std::string, std::string>>& entries)
{
    if (code == 6 || code == 8) {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& [name, value] : entries)
            m_requests.emplace_back(code, std::string(name).append("=").append(value));
    }
    switch (code) {
    case 8:
        handleQuery(fd, entries);
        break;
    case 6:
        handleSet(fd, entries);
        break;
    case 15:
        handleCommand(fd, payload);
        break;
    case 17: {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rawPushes.push_back(payload);
        break;
    }
    default:
        say("ignored host packet " + std::to_string(code));
        break;
    }
}

void ScannerSimulator::handleQuery(int fd, const std::vector<std::pair<std::string, std::string>>& entries)
{
    const FaultPlan faults = currentFaults();
    if (entries.empty() || faults.ignoreRequests)
        return;
    // Only the first entry is answered, although all of them are recorded. A name that was never
    // set is reported as 0.
    const auto& [name, value] = entries.front();
    std::vector<std::uint8_t> reply;
    if (name == "AllInfo") {
        if (faults.omitInfoBlock)
            return;
        const std::vector<std::uint8_t> block = infoBlock(faults.shortInfoBlock);
        appendEntry(reply, "AllInfo", block.data(), block.size());
    } else {
        std::uint32_t current = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const auto found = m_parameters.find(name);
            if (found != m_parameters.end())
                current = found->second;
        }
        appendEntry(reply, name, hexText(current));
    }
    sendPacket(fd, 9, reply);
}

void ScannerSimulator::handleSet(int fd, const std::vector<std::pair<std::string, std::string>>& entries)
{
    const FaultPlan faults = currentFaults();
    if (entries.empty() || faults.ignoreRequests)
        return;
    const auto& [name, value] = entries.front();
    const bool accept = !faults.refuseRequests;
    if (accept) {
        if (name == "Video" || name == "ROVideo") {
            if (value == "1") {
                // startStream() takes m_lock itself, which is why the lock is taken per branch and
                // not around the whole choice.
                startStream();
            } else {
                std::lock_guard<std::mutex> lock(m_lock);
                m_videoOn = false;
            }
        } else {
            std::uint32_t number = 0;
            if (parseHexValue(value, number)) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_parameters[name] = number;
                // The size is part of what the encoder was opened with, so the next frame has to
                // open a new stream.
                if (name == "FrameSize")
                    m_restartStream = true;
            }
        }
    }
    std::vector<std::uint8_t> reply;
    // "Ret" reflects refuseRequests alone; a refused request changes no state.
    appendEntry(reply, "Ret", accept ? "1" : "0");
    sendPacket(fd, 7, reply);
}

void ScannerSimulator::handleCommand(int fd, const std::vector<std::uint8_t>& command)
{
    std::vector<std::uint8_t> ack;
    FaultPlan faults;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ack = m_device.respond(command.data(), command.size());
        if (m_device.regionChanged) {
            // The mark is consumed under the same lock as the command that set it, so one change
            // of region restarts the stream once.
            m_device.regionChanged = false;
            m_restartStream = true;
        }
        faults = activeFaults();
        // A positive count runs down to 0 and a negative one drops every answer. `faults` was
        // copied before the decrement, so with 2 the first two commands go unanswered and the
        // third is acknowledged. The commands themselves still take effect.
        if (faults.dropAcks > 0)
            --m_faults.dropAcks;
    }
    if (faults.dropAcks != 0)
        return;
    if (faults.wrongAckId && ack.size() >= 8)
        ack[7] = static_cast<std::uint8_t>(ack[7] % 10 + 1);
    if (faults.wrongAckMagic && !ack.empty())
        ack[3] = 0x02;
    if (faults.oversizeAckData && ack.size() >= 16 && ack[8] == 2)
        ack[15] = static_cast<std::uint8_t>(ack[15] + 100);
    m_changed.notify_all();
    sendPacket(fd, 16, ack);
}

// An idle device is not a silent one: without video it still tells the
// host, now and then, that it is there (and how its buttons stand).
void ScannerSimulator::sendStatusWhenQuiet(int fd)
{
    // Each packet that sendPacket() completes moves m_lastSent, so running video normally keeps
    // this from firing. An interval of zero or less turns the status messages off.
    const auto interval = m_config.statusInterval;
    if (interval.count() <= 0 || Clock::now() - m_lastSent < interval || currentFaults().silent)
        return;
    std::uint8_t buttons;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        buttons = m_buttons;
    }
    std::vector<std::uint8_t> payload;
    appendEntry(payload, "Status", hexText(buttons));
    sendPacket(fd, 18, payload);
}

void ScannerSimulator::startStream()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A scan after the sweep has ended is a new sweep from the start of the
    // page: a clock that ran on would leave the hand resting where the last
    // one ended. A scan stopped mid-sweep goes on from where the hand is.
    if (!m_videoOn && m_path && m_path->duration() > 0 && m_streamClock >= m_path->duration())
        m_streamClock = 0;
    m_videoOn = true;
    m_restartStream = true;
    // The first frame is due at once. A stale time from an earlier scan would otherwise set the
    // pace.
    m_nextFrame = Clock::now();
}

bool ScannerSimulator::writeBytes(int fd, const std::uint8_t* bytes, std::size_t length, bool split)
{
    // In split mode a packet leaves in three parts with pauses, so the host
    // reads its header and its payload in pieces.
    const std::size_t part = split ? std::max<std::size_t>(1, (length + 2) / 3) : length;
    std::size_t done = 0;
    while (done < length) {
        if (m_stop)
            return false;
        const std::size_t end = std::min(length, done + part);
        // The socket does not block, so a call may take only some of the bytes and the loop goes
        // on from `done`. MSG_NOSIGNAL turns a host that has gone into an error instead of a
        // SIGPIPE that would end the process.
        const ssize_t wrote = ::send(fd, bytes + done, end - done, MSG_NOSIGNAL);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
            if (split && done < length)
                pause(2);
            continue;
        }
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // Waits for room, then goes round again; the check of m_stop at the top lets stop()
            // end a write to a host that no longer reads.
            pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}};
            ::poll(fds, 2, 100);
            continue;
        }
        return false;
    }
    return true;
}

bool ScannerSimulator::sendPacket(int fd, int code, const std::vector<std::uint8_t>& payload)
{
    const FaultPlan faults = currentFaults();
    // Reports success so that the callers carry on as if the packet had left. m_lastSent stays
    // put, as nothing was sent.
    if (faults.silent)
        return true;
    ++m_packetsSent;
    // With a value of 3, five zero bytes precede the third, sixth and ninth packet, counted over
    // all packet codes.
    if (faults.zeroPrefixEvery > 0
        && m_packetsSent % static_cast<std::uint64_t>(faults.zeroPrefixEvery) == 0) {
        const std::uint8_t zeros[5] = {0, 0, 0, 0, 0};
        if (!writeBytes(fd, zeros, sizeof zeros, false))
            return false;
    }
    const std::vector<std::uint8_t> packet = makePacket(code, payload);
    if (!writeBytes(fd, packet.data(), packet.size(), faults.splitWrites))
        return false;
    m_lastSent = Clock::now();
    return true;
}

void ScannerSimulator::sendFrame(int fd)
{
    const auto [width, height] = streamSize();
    bool restart;
    Region region;
    int frameWidth;
    int frameHeight;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        restart = m_restartStream;
        m_restartStream = false;
        region = m_device.region();
        const auto frameSize = m_parameters.find("FrameSize");
        frameWidth = frameSize != m_parameters.end() ? static_cast<int>(frameSize->second >> 16)
                                                     : m_config.frameWidth;
        frameHeight = frameSize != m_parameters.end() ? static_cast<int>(frameSize->second & 0xFFFF)
                                                      : m_config.frameHeight;
    }
    // Without a configured rate the sweep still needs a time step: each frame then advances it by
    // 1/30 s, however fast the frames really leave.
    const int rate = m_config.frameRate > 0 ? m_config.frameRate : 30;
    if (restart || !m_encoder->isOpen() || m_encoder->width() != width || m_encoder->height() != height) {
        if (!m_encoder->open(width, height, rate, m_config.bitRate, m_config.keyInterval)) {
            say("cannot encode " + std::to_string(width) + " x " + std::to_string(height));
            std::lock_guard<std::mutex> lock(m_lock);
            m_videoOn = false;
            return;
        }
        // Only the index within the stream starts again; the frame number runs on. The counters
        // restart from the poses just before this frame, so the jump between streams is not
        // reported as movement.
        m_streamIndex = 0;
        m_motion.restart(
            m_path->poseAt(m_streamClock - 0.5 / rate), m_path->poseAt(m_streamClock - 1.0 / rate));
    }

    // The camera centre moves with the sweep; a window shifts the view. The
    // frame's columns run down the view and its rows across it: the device
    // delivers the view's transpose.
    const PagePose pose = m_path->poseAt(m_streamClock);
    PagePose view = pose;
    if (region.width > 0) {
        const double scale = pagePixelsPerCameraPixel(m_config.pageDotsPerInch);
        // Distance from the full frame's centre to the region's, with the axes exchanged. For a
        // 640 x 360 region at 0,0 of a 1280 x 720 frame it is -180 along the view's x and -320
        // along its y, times the scale; the lines below turn it by the hand's angle.
        const double alongViewX = (region.y + region.height / 2.0 - frameHeight / 2.0) * scale;
        const double alongViewY = (region.x + region.width / 2.0 - frameWidth / 2.0) * scale;
        view.x += std::cos(pose.phi) * alongViewX - std::sin(pose.phi) * alongViewY;
        view.y += std::sin(pose.phi) * alongViewX + std::cos(pose.phi) * alongViewY;
    }
    // create() takes rows before columns, so the view has `width` rows: it is the transpose of the
    // frame that frameOfView() makes from it.
    m_viewPicture.create(width, height, CV_8UC3);
    m_renderer->render(view, m_viewPicture);
    cv::Mat& picture = m_framePicture;
    frameOfView(m_viewPicture, picture);
    std::uint32_t number;
    bool lifted;
    std::uint8_t buttons;
    int wheel;
    FaultPlan faults;
    {
        // Number, faults, buttons and wheel are read together, so that one frame describes one
        // moment. What the clamp leaves of the wheel stays for the next frame.
        std::lock_guard<std::mutex> lock(m_lock);
        number = m_framesSent;
        faults = activeFaults();
        lifted = m_lifted || faults.lifted;
        buttons = m_buttons;
        wheel = std::clamp(m_wheel, -128, 127);
        m_wheel -= wheel;
    }
    if (m_config.stampFrameNumbers)
        stampFrameNumber(picture, number);
    std::vector<std::uint8_t> accessUnit;
    // On failure the number, the stream index and the sweep clock stay as they are, so the next
    // attempt shows the same pose.
    if (!m_encoder->encode(picture, accessUnit))
        return;
    // With a value of 5, frames 4, 9 and 14 are damaged. The flag is true only if bytes really
    // changed, not when the slice was too short.
    const bool damaged = faults.corruptVideoEvery > 0
        && (number + 1) % static_cast<std::uint32_t>(faults.corruptVideoEvery) == 0
        && damageCodedPicture(accessUnit, number);

    // The counters lag the picture: the laser by half a frame, the
    // gyroscope by a whole one.
    SideData side = m_motion.advance(
        m_path->poseAt(m_streamClock - 0.5 / rate), m_path->poseAt(m_streamClock - 1.0 / rate), lifted);
    side.buttons = buttons;
    side.wheel = static_cast<std::int8_t>(wheel);
    // The layout of "Info": word 1 is the frame number, 2 the index in the stream, 3 the piece's
    // index and 4 to 6 the side data. Only word 3 differs between the pieces of a frame.
    std::uint32_t words[7] = {0, number, m_streamIndex, 0, 0, 0, 0};
    side.toWords(words + 4);

    // At least 1, or a piece size of 0 would never move `offset`. A unit of 2500 bytes in pieces
    // of 1000 goes out as 1000, 1000 and 500, with indexes 0, 1 and 2.
    const std::size_t piece = std::max<std::size_t>(1, m_config.pieceSize);
    std::uint32_t index = 0;
    for (std::size_t offset = 0; offset < accessUnit.size(); offset += piece, ++index) {
        words[3] = index;
        std::vector<std::uint8_t> info;
        for (std::uint32_t w : words)
            appendBigEndian(info, w);
        std::vector<std::uint8_t> payload;
        appendEntry(payload, "Ret", "1");
        appendEntry(payload, "Info", info.data(), info.size());
        appendEntry(payload, "Data", accessUnit.data() + offset, std::min(piece, accessUnit.size() - offset));
        if (!sendPacket(fd, 11, payload))
            return;
    }

    SentFrame sent;
    sent.number = number;
    sent.streamIndex = m_streamIndex;
    sent.pose = pose;
    sent.view = view;
    sent.side = side;
    std::copy(words + 4, words + 7, sent.sideWords);
    sent.bytes = accessUnit.size();
    sent.damaged = damaged;
    sent.width = width;
    sent.height = height;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A silent device has sent nothing, so the frame is neither recorded nor counted and its
        // number is used again. The sweep still moves on below, as the hand would.
        if (!activeFaults().silent) {
            m_sent.push_back(sent);
            if (m_sent.size() > kRememberedFrames)
                m_sent.pop_front();
            m_views.push_back(view);
            ++m_framesSent;
        }
    }
    m_changed.notify_all();
    sendFaultsAfterFrame(fd, number + 1);
    ++m_streamIndex;
    m_streamClock += 1.0 / rate;
}

// Runs between whole frames, so the extra bytes never land inside a packet. `count` is one-based:
// a value of 3 acts after the third, sixth and ninth frame, and 0 turns a fault off.
void ScannerSimulator::sendFaultsAfterFrame(int fd, std::uint32_t count)
{
    const FaultPlan f = currentFaults();
    if (f.silent)
        return;
    auto due = [count](int every) { return every > 0 && count % static_cast<std::uint32_t>(every) == 0; };
    if (due(f.oversizePacketEvery)) {
        // Written directly and not through sendPacket(), so that no zero prefix or split is mixed
        // in and the quiet interval is not affected.
        std::vector<std::uint8_t> bytes = makeHeader(11, 5000);
        bytes.resize(bytes.size() + 5000, 'x');
        writeBytes(fd, bytes.data(), bytes.size(), false);
    }
    if (due(f.probeEvery)) {
        // On its own, as a phone's accessory stack sends it.
        pause(5);
        writeBytes(fd, kAccessoryProbe, sizeof kAccessoryProbe, false);
        pause(5);
    }
    if (due(f.emptyPacketEvery))
        sendPacket(fd, 11, {});
    if (due(f.tooManyEntriesEvery)) {
        // One "Status" and 16 "Pad" entries, 17 in a single packet.
        std::vector<std::uint8_t> payload;
        appendEntry(payload, "Status", "1");
        for (int i = 0; i < 16; ++i)
            appendEntry(payload, "Pad", "0");
        sendPacket(fd, 18, payload);
    }
    if (due(f.garbageEvery)) {
        const char garbage[] = "garbage!";
        // Eight bytes, without the string's terminating null and without any packet header.
        writeBytes(fd, reinterpret_cast<const std::uint8_t*>(garbage), 8, false);
    }
}

} // namespace scannersim
