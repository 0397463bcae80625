#pragma once

#include "scannersim/CommandResponder.h"
#include "scannersim/FaultPlan.h"
#include "scannersim/FrameRenderer.h"
#include "scannersim/MotionCounters.h"
#include "scannersim/PageTruth.h"
#include "scannersim/SweepPath.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace scannersim {

struct SimulatorConfig {
    // Sensor frame; the host's "FrameSize" request changes it.
    int frameWidth = 640;
    int frameHeight = 480;
    // Frames per second; 0 sends frames as fast as the host takes them.
    int frameRate = 30;
    int bitRate = 700; // kbit/s
    int keyInterval = 60;
    // H.264 bytes per video packet.
    std::size_t pieceSize = 2048;
    CommandResponder::Settings device;
    // The four value lists of the device information block.
    std::array<std::vector<std::uint32_t>, 4> infoLists{{{0x280, 0x1e0}, {30, 15}, {700, 1000, 1500}, {1}}};
    // Writes each frame's number into its top left corner (for tests that
    // match pictures with their side data).
    bool stampFrameNumbers = false;
    // The page picture's resolution; the camera draws kMetresPerCameraPixel
    // whatever it is, so the default gives one page pixel per camera pixel.
    int pageDotsPerInch = kPageDotsPerInch;
    std::uint32_t pageSeed = 1;
    // A page of the caller's, made at pageDotsPerInch, in place of the drawn
    // test page (see PageFile.h); empty: the test page.
    cv::Mat page;
    // Laser and gyroscope scalings; the page's scale comes from the page.
    MotionParameters motion;
    // Seconds the default sweep stays still after the video starts.
    double restSeconds = 0;
    // While nothing else goes out (the video is off), the device reports
    // its status this often: an event that the host only logs, and that
    // keeps the host's silence rule (about five seconds without data) from
    // taking an idle link for lost. Zero: never.
    std::chrono::milliseconds statusInterval{1000};
    // Where the simulator tells what it does; nothing when empty.
    std::function<void(const std::string&)> log;
};

// What the simulator sent with one frame: the truth a test checks the host
// against.
struct SentFrame {
    std::uint32_t number = 0; // counts every frame sent since construction
    std::uint32_t streamIndex = 0; // frames since the stream (re)started
    PagePose pose; // of the camera centre along the sweep
    PagePose view; // of the picture's view (see PageTruth.h): moved by a sensor window
    SideData side;
    std::uint32_t sideWords[3] = {0, 0, 0};
    std::size_t bytes = 0; // size of the access unit
    bool damaged = false; // its coded picture was damaged on purpose (FaultPlan)
    int width = 0;
    int height = 0;
};

// A scanner on a local socket: it speaks the link and command protocols as
// the device does, streams H.264 encoded at run time from a page picture
// along a sweep, with motion counters that agree with the movement, models
// the device memory, registers and firmware upgrade, reports buttons (and,
// while idle, its status), and misbehaves on request (FaultPlan). One host at
// a time; when the host goes away, the next one may connect.
class ScannerSimulator {
public:
    // Throws std::invalid_argument when the config's page is no page.
    explicit ScannerSimulator(SimulatorConfig config = {});
    ~ScannerSimulator();
    ScannerSimulator(const ScannerSimulator&) = delete;
    ScannerSimulator& operator=(const ScannerSimulator&) = delete;

    // Replace the picture source and the movement; before the first host.
    void setRenderer(std::unique_ptr<FrameRenderer> renderer);
    void setPath(std::unique_ptr<SweepPath> path);

    // Listens where a host connecting to `address` looks (the Bluetooth
    // layer's settings map simulator addresses to socket paths). False when
    // the address is no simulator address or the socket cannot be made.
    bool listen(const std::string& address);
    bool listenAt(const std::filesystem::path& socketPath);
    // Serves one connected descriptor (taking ownership), for a socket pair.
    void serve(int fd);
    void stop();
    std::filesystem::path socketPath() const;

    void setFaults(const FaultPlan& faults);
    FaultPlan faults() const;

    // The buttons: 1, 2, 4 or 8. Reported as events and in the side data.
    void pressButton(int button);
    void releaseButton(int button);
    void sendRawMessage(const std::vector<std::uint8_t>& bytes);
    void turnWheel(int steps);
    void setLifted(bool lifted);

    bool connected() const;
    bool videoOn() const;
    std::uint32_t framesSent() const;
    bool waitForConnection(std::chrono::milliseconds timeout) const;
    bool waitForFrames(std::uint32_t count, std::chrono::milliseconds timeout) const;
    // The last few thousand frames are remembered.
    std::optional<SentFrame> sentFrame(std::uint32_t number) const;
    std::optional<std::uint32_t> parameter(const std::string& name) const;
    // Requests in arrival order: the packet code and "name=value".
    std::vector<std::pair<int, std::string>> requests() const;
    std::vector<std::vector<std::uint8_t>> rawPushes() const;
    int commandsReceived() const;
    // The device state, read under the simulator's lock.
    void inspect(const std::function<void(const CommandResponder&)>& reader) const;
    void modify(const std::function<void(CommandResponder&)>& writer);
    // The sensor frame size currently streamed (the window's when one is set).
    std::pair<int, int> streamSize() const;

    // The truth a scan is checked against (conventions in PageTruth.h).
    // The page picture the simulator draws from (drawn on first use) and
    // its resolution; empty when a renderer of the caller's replaced it.
    const cv::Mat& pagePicture() const;
    double pageDotsPerInch() const { return m_config.pageDotsPerInch; }
    // The page's size in page pixels, whoever draws it.
    cv::Size pageSize() const;
    // Where the view of frame `number` was on the page: the number the
    // frame's side data carries, and its stamp (readFrameStamp, on the frame
    // as delivered, before the host cuts its edges off) when stamping is on.
    // Kept for every frame sent; nullopt for others.
    std::optional<PagePose> truePose(std::uint32_t number) const;
    // The part of the page the views of the sent frames `first` to `end` - 1
    // covered: 255 there, 0 elsewhere, of the page picture's size (frames no
    // longer remembered are left out); empty without a page picture.
    cv::Mat sweptPage(std::uint32_t first, std::uint32_t end) const;

private:
    // Called with m_lock held.
    void reportIdleButtons();
    struct Action {
        enum EKind { EKind_Event, EKind_Raw } kind;
        std::vector<std::uint8_t> payload;
    };

    void acceptLoop();
    void serveConnection(int fd);
    void handlePacket(int fd, int code, const std::vector<std::uint8_t>& payload,
        const std::vector<std::pair<std::string, std::string>>& entries);
    void handleQuery(int fd, const std::vector<std::pair<std::string, std::string>>& entries);
    void handleSet(int fd, const std::vector<std::pair<std::string, std::string>>& entries);
    void handleCommand(int fd, const std::vector<std::uint8_t>& command);
    void startStream();
    void sendFrame(int fd);
    void sendFaultsAfterFrame(int fd, std::uint32_t number);
    void sendStatusWhenQuiet(int fd);
    bool sendPacket(int fd, int code, const std::vector<std::uint8_t>& payload);
    bool writeBytes(int fd, const std::uint8_t* bytes, std::size_t length, bool split);
    std::vector<std::uint8_t> infoBlock(bool shortened) const;
    void say(const std::string& text) const;
    // The plan as it holds now (nothing before its first frame); the
    // second under m_lock.
    FaultPlan currentFaults() const;
    FaultPlan activeFaults() const;

    SimulatorConfig m_config;
    std::unique_ptr<FrameRenderer> m_renderer;
    bool m_ownRenderer = false; // a caller's renderer replaced the page
    mutable std::once_flag m_pageDrawn;
    mutable cv::Mat m_page;
    std::unique_ptr<SweepPath> m_path;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    FaultPlan m_faults;
    CommandResponder m_device;
    std::map<std::string, std::uint32_t> m_parameters;
    std::vector<std::pair<int, std::string>> m_requests;
    std::vector<std::vector<std::uint8_t>> m_rawPushes;
    std::deque<Action> m_actions;
    std::deque<SentFrame> m_sent;
    std::vector<PagePose> m_views; // by frame number
    std::uint8_t m_buttons = 0xFF;
    int m_wheel = 0;
    bool m_lifted = false;
    bool m_connected = false;
    bool m_videoOn = false;
    std::uint32_t m_framesSent = 0;

    // Connection thread only.
    std::uint32_t m_streamIndex = 0;
    std::uint64_t m_packetsSent = 0;
    std::chrono::steady_clock::time_point m_lastSent; // of the last packet that went out
    bool m_restartStream = false;
    std::chrono::steady_clock::time_point m_nextFrame;
    double m_streamClock = 0; // seconds along the sweep
    MotionCounters m_motion;
    std::unique_ptr<class H264Encoder> m_encoder;
    cv::Mat m_viewPicture; // the camera's view, then the frame it delivers
    cv::Mat m_framePicture;

    std::filesystem::path m_socketPath;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace scannersim
