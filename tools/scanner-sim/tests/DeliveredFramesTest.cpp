// The simulator as a host sees it: frames decoded from the link, the motion
// counters read with the engine's own sensor model, both checked against
// each other and against the simulator's truth.

#include "scannersim/DevicePackets.h"
#include "scannersim/PageTruth.h"
#include "scannersim/ScannerSimulator.h"

#include <device/sensors/LiftOffDetector.h>
#include <device/sensors/MouseData.h>
#include <device/sensors/PosePredictor.h>
#include <device/sensors/SampleSynchronizer.h>
#include <device/sensors/SensorKY.h>
#include <testsupport/Eventually.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace scannersim {

namespace {

using namespace std::chrono_literals;
using testsupport::eventually;

struct DeliveredFrame {
    std::uint32_t number = 0;
    std::uint32_t side[3] = {0, 0, 0};
    cv::Mat picture; // BGR, as delivered; empty when refused
    bool refused = false; // by a strict decoder, as damaged
};

std::uint32_t bigEndian(const std::string& bytes, std::size_t at)
{
    const auto b = [&](std::size_t i) { return std::uint32_t{static_cast<std::uint8_t>(bytes[at + i])}; };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The host's end of a connection: asks for video and decodes the frames. A
// strict host's decoder refuses damaged pictures instead of concealing the
// damage.
class TestHost {
public:
    explicit TestHost(int fd, bool strict = false)
        : m_fd(fd)
    {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        m_decoder = avcodec_alloc_context3(codec);
        if (strict) {
            m_decoder->thread_count = 1; // each picture's verdict with its own packet
            m_decoder->err_recognition = AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER | AV_EF_CAREFUL;
        }
        avcodec_open2(m_decoder, codec, nullptr);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~TestHost()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_decoder);
        ::close(m_fd);
    }

    void startVideo() { switchVideo("1"); }
    void stopVideo() { switchVideo("0"); }

    // The next `count` whole frames, or fewer when the link stays quiet.
    std::vector<DeliveredFrame> frames(std::size_t count)
    {
        std::vector<DeliveredFrame> out;
        receive([&] { return out.size() >= count; },
            [&](const HostPacket& packet) {
                if (packet.code != 11)
                    return;
                std::map<std::string, std::string> entries(packet.entries.begin(), packet.entries.end());
                if (entries["Info"].size() != 28)
                    return;
                const std::uint32_t number = bigEndian(entries["Info"], 4);
                if (m_pending && number != m_current.number) {
                    decode(out);
                    m_pending = false;
                }
                if (!m_pending) {
                    m_current = DeliveredFrame{};
                    m_current.number = number;
                    for (int w = 0; w < 3; ++w)
                        m_current.side[w] = bigEndian(entries["Info"], 16 + 4 * w);
                    m_unit.clear();
                    m_pending = true;
                }
                m_unit.insert(m_unit.end(), entries["Data"].begin(), entries["Data"].end());
            });
        return out;
    }

    // The entries of the device's events that bear one of `names` (by
    // default the buttons: "ButtonDown" or "ButtonUp" with the button), until
    // `wanted` of them came or the link stays quiet.
    std::vector<std::pair<std::string, std::string>> events(
        std::size_t wanted, const std::vector<std::string>& names = {"ButtonDown", "ButtonUp"})
    {
        std::vector<std::pair<std::string, std::string>> out;
        receive([&] { return out.size() >= wanted; },
            [&](const HostPacket& packet) {
                if (packet.code != 18)
                    return;
                for (const auto& entry : packet.entries)
                    if (std::find(names.begin(), names.end(), entry.first) != names.end())
                        out.push_back(entry);
            });
        return out;
    }

private:
    void switchVideo(const char* value)
    {
        std::vector<std::uint8_t> payload;
        appendEntry(payload, "Video", value);
        const std::vector<std::uint8_t> packet = makePacket(6, payload);
        ASSERT_EQ(
            ::send(m_fd, packet.data(), packet.size(), MSG_NOSIGNAL), static_cast<ssize_t>(packet.size()));
    }

    // Hands the device's packets to `take`, a read at a time, until `enough`
    // or the link stays quiet.
    void receive(const std::function<bool()>& enough, const std::function<void(const HostPacket&)>& take)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        std::uint8_t buffer[65536];
        while (!enough() && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{m_fd, POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0)
                continue;
            const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            m_reader.append(buffer, static_cast<std::size_t>(got));
            HostPacket packet;
            while (m_reader.next(packet))
                take(packet);
        }
    }

    void decode(std::vector<DeliveredFrame>& out)
    {
        m_packet->data = m_unit.data();
        m_packet->size = static_cast<int>(m_unit.size());
        const int sent = avcodec_send_packet(m_decoder, m_packet);
        const int received = sent == 0 ? avcodec_receive_frame(m_decoder, m_frame) : sent;
        if (received == AVERROR(EAGAIN))
            return;
        if (received != 0) {
            m_current.refused = true;
            out.push_back(m_current);
            return;
        }
        m_current.picture.create(m_frame->height, m_frame->width, CV_8UC3);
        SwsContext* scaler
            = sws_getContext(m_frame->width, m_frame->height, static_cast<AVPixelFormat>(m_frame->format),
                m_frame->width, m_frame->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::uint8_t* planes[1] = {m_current.picture.data};
        int strides[1] = {static_cast<int>(m_current.picture.step[0])};
        sws_scale(scaler, m_frame->data, m_frame->linesize, 0, m_frame->height, planes, strides);
        sws_freeContext(scaler);
        out.push_back(m_current);
    }

    int m_fd;
    HostPacketReader m_reader;
    DeliveredFrame m_current;
    std::vector<std::uint8_t> m_unit;
    bool m_pending = false;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
};

sockaddr_un unixAddress(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    return address;
}

// A host's end connected to the socket at `path`, or -1.
int connectTo(const std::filesystem::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = unixAddress(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The stand-alone program in a folder of its own, and a host connected to it.
class SimulatorProgram {
public:
    explicit SimulatorProgram(const std::string& options)
    {
        const std::string folder = m_dir.path().string();
        const std::string command = std::string(QP_SCANNER_SIM_PROGRAM) + " " + options
            + " --address 02-51-50-00-00-07 --socket-dir " + folder + " > " + folder + "/out.txt 2>&1";
        m_child = ::fork();
        if (m_child == 0) {
            ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~SimulatorProgram()
    {
        if (m_child > 0 && ::kill(m_child, SIGKILL) == 0)
            ::waitpid(m_child, nullptr, 0);
    }

    // The host's end once the socket appears, or -1.
    int connect()
    {
        for (int attempt = 0; attempt < 300 && m_socket.empty(); ++attempt) {
            for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
                if (entry.is_socket())
                    m_socket = entry.path();
            if (m_socket.empty())
                std::this_thread::sleep_for(20ms);
        }
        if (m_socket.empty()) {
            m_failure = "no socket appeared";
            return -1;
        }
        const int fd = connectTo(m_socket);
        if (fd < 0)
            m_failure = std::string("connect: ") + std::strerror(errno);
        return fd;
    }

    // Why connect() failed, with what the program printed.
    std::string failure() const
    {
        std::ifstream out(m_dir.path() / "out.txt");
        return m_failure + "; the program printed: " + std::string(std::istreambuf_iterator<char>(out), {});
    }

    void signal(int number) { ::kill(m_child, number); }

    // The exit status after SIGTERM.
    int terminate()
    {
        ::kill(m_child, SIGTERM);
        int status = 0;
        const pid_t ended = ::waitpid(m_child, &status, 0);
        m_child = -1;
        return ended > 0 ? status : -1;
    }

    const std::filesystem::path& socket() const { return m_socket; }

private:
    testsupport::TempDir m_dir;
    pid_t m_child = -1;
    std::filesystem::path m_socket;
    std::string m_failure;
};

// The motion counters of the side data as the host's link reads them.
Utilities::_MouseData rawRecord(const std::uint32_t words[3])
{
    std::uint8_t side[12];
    for (int w = 0; w < 3; ++w)
        for (int b = 0; b < 4; ++b)
            side[w * 4 + b] = static_cast<std::uint8_t>(words[2 - w] >> (8 * b));
    const auto le16 = [&](int at) { return side[at] | (side[at + 1] << 8); };
    Utilities::_MouseData raw;
    raw.laserX = -le16(8);
    raw.laserY = le16(10);
    raw.laserQuality = side[3];
    raw.gyroX = side[2];
    raw.gyroY = le16(4);
    raw.gyroZ = le16(6);
    return raw;
}

// Slides over the page's text, faster and faster, and turns faster and
// faster as a hand does going into a turn: counters paired with the wrong
// moment of the movement then report a move that differs from the
// pictures'.
class SpeedingUpPath : public SweepPath {
public:
    PagePose poseAt(double seconds) const override
    {
        const double t = seconds;
        return {900 + 360 * t + 1200 * t * t, 1200 + 240 * t, 0.1 * t + 1.5 * t * t};
    }
};

// A short stroke to the right, then the hand rests where it ended.
class ShortStroke : public SweepPath {
public:
    PagePose poseAt(double seconds) const override
    {
        return {900 + 600 * std::clamp(seconds, 0.0, duration()), 1200, 0};
    }
    double duration() const override { return 0.5; }
};

cv::Mat grayView(const cv::Mat& frame)
{
    cv::Mat gray;
    cv::Mat view;
    cv::cvtColor(frame, gray, cv::COLOR_BGR2GRAY);
    cv::transpose(gray, view); // what the host does to every frame
    view.convertTo(view, CV_32F);
    return view;
}

} // namespace

// The host transposes each frame into its view, pairs it with its counters
// the way it does for the wireless scanner (whose counters lag its
// pictures) and reads them in that view's axes: the move between two
// frames measured from their pictures, the move the counters report and the
// true move all agree, in axes, sense of turning, scale and timing. The
// video runs as fast as the host reads.
TEST(DeliveredFrames, PicturesCountersAndTruthAgreeInTheHostsCameraFrame)
{
    SimulatorConfig config;
    config.frameRate = 0;
    config.bitRate = 4000;
    ScannerSimulator simulator(config);
    simulator.setPath(std::make_unique<SpeedingUpPath>());
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    simulator.serve(fds[1]);
    TestHost host(fds[0]);
    host.startVideo();
    // One read can complete more than the frames asked for; the first seven
    // are the ones compared.
    std::vector<DeliveredFrame> frames = host.frames(7);
    ASSERT_GE(frames.size(), 7u);
    frames.resize(7);
    simulator.stop();

    // The laser sits at the view's centre; here the host's camera frame is
    // the view's pixel grid in metres, from the view's top left pixel.
    const double s = kMetresPerCameraPixel;
    const cv::Size viewSize = viewSizeOfFrame(frames[0].picture.size());
    ASSERT_EQ(viewSize, cv::Size(480, 640));
    const MotionParameters motion;
    Hal::SensorKYParams params;
    params.sensorOffsetX = s * viewSize.width / 2;
    params.sensorOffsetY = s * viewSize.height / 2;
    params.laserScaling = motion.metresPerLaserCount;
    params.gyroScaling = motion.radiansPerGyroStep;
    params.liftoffSensitivityLaser = 100;
    params.liftoffSensitivityRot = 1000;
    Hal::LiftOffDetector liftOff;
    const auto sensor
        = std::make_shared<Hal::SensorKY>(params, std::make_shared<Hal::PosePredictorKY>(), liftOff);
    Hal::SampleSynchronizer synchronizer(sensor, Hal::SampleSynchronizer::settingsForProduct(7));
    // Frame i comes out of the synchroniser with the push of frame i + 1;
    // the first sample is taken against no record at all.
    std::vector<std::shared_ptr<Hal::SensorDataBase>> samples;
    for (const DeliveredFrame& frame : frames) {
        synchronizer.push(Utilities::Types::Basic::SharedIplImage::create(2, 2, IPL_DEPTH_8U, 1), nullptr,
            rawRecord(frame.side), 0);
        samples.push_back(synchronizer.outputFrame() ? synchronizer.outputSample() : nullptr);
    }

    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const DeliveredFrame& before = frames[i - 1];
        const DeliveredFrame& after = frames[i];
        ASSERT_EQ(after.number, before.number + 1);

        // From the pictures: the warp taking the later view's pixels to the
        // earlier view's, the form of the host's relative poses.
        // A shift found by phase correlation starts the search, so that it
        // cannot settle a line of text away.
        const cv::Mat later = grayView(after.picture);
        const cv::Mat earlier = grayView(before.picture);
        const cv::Point2d start = cv::phaseCorrelate(later, earlier);
        cv::Mat warp = (cv::Mat_<float>(2, 3) << 1, 0, start.x, 0, 1, start.y);
        cv::findTransformECC(later, earlier, warp, cv::MOTION_EUCLIDEAN,
            cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 200, 1e-6), cv::noArray(), 5);
        const double seenTurn = std::atan2(warp.at<float>(1, 0), warp.at<float>(0, 0));
        const cv::Point2d seenShift(warp.at<float>(0, 2), warp.at<float>(1, 2));

        // From the counters, as the engine's sensor reads them.
        ASSERT_TRUE(samples[i + 1]);
        sensor->setCurrentSample(samples[i + 1]);
        const Utilities::Types::Basic::CovPose counted = sensor->estimatePose(0);
        EXPECT_NEAR(counted.pose.phi, seenTurn, 0.002);
        EXPECT_NEAR(counted.pose.x / s, seenShift.x, 0.5);
        EXPECT_NEAR(counted.pose.y / s, seenShift.y, 0.5);

        // From the truth: the later view's pixels through its pose onto the
        // page, and back through the earlier one's.
        const auto first = simulator.truePose(before.number);
        const auto second = simulator.truePose(after.number);
        ASSERT_TRUE(first && second);
        EXPECT_NEAR(second->phi - first->phi, seenTurn, 0.002);
        cv::Matx33d toPageBefore = cv::Matx33d::eye();
        cv::Matx33d toPageAfter = cv::Matx33d::eye();
        const cv::Matx23d a = viewToPage(*first, viewSize);
        const cv::Matx23d b = viewToPage(*second, viewSize);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                toPageBefore(r, c) = a(r, c);
                toPageAfter(r, c) = b(r, c);
            }
        const cv::Matx33d afterToBefore = toPageBefore.inv() * toPageAfter;
        EXPECT_NEAR(afterToBefore(0, 2), seenShift.x, 0.5);
        EXPECT_NEAR(afterToBefore(1, 2), seenShift.y, 0.5);
    }
}

// A second scan with the same scanner sweeps again from the start of the
// page, although the first ran past the end of its sweep.
TEST(DeliveredFrames, EachScanAfterTheSweepEndedSweepsFromTheStartOfThePage)
{
    SimulatorConfig config;
    config.frameRate = 0;
    config.bitRate = 2000;
    ScannerSimulator simulator(config);
    const ShortStroke stroke;
    simulator.setPath(std::make_unique<ShortStroke>());
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    simulator.serve(fds[1]);
    TestHost host(fds[0]);

    // The true poses of the frames of each stream the host saw, in order.
    std::vector<std::vector<PagePose>> scans;
    for (int scan = 0; scan < 3; ++scan) {
        host.startVideo();
        ASSERT_TRUE(eventually([&] { return simulator.videoOn(); }));
        // Frames of the stream before it can still be on their way, as many
        // as the link buffered while the stop was answered: read on until
        // this stream's own frames run past the end of the stroke.
        std::vector<PagePose> poses;
        while (poses.size() < 24) {
            const std::vector<DeliveredFrame> arrived = host.frames(1);
            ASSERT_FALSE(arrived.empty()) << "the link stayed quiet after " << poses.size() << " frames";
            for (const DeliveredFrame& frame : arrived) {
                const auto sent = simulator.sentFrame(frame.number);
                ASSERT_TRUE(sent);
                if (sent->streamIndex == 0)
                    poses.clear();
                poses.push_back(sent->pose);
            }
        }
        scans.push_back(poses);
        host.stopVideo();
        ASSERT_TRUE(eventually([&] { return !simulator.videoOn(); }));
    }
    simulator.stop();

    for (std::size_t scan = 0; scan < scans.size(); ++scan) {
        SCOPED_TRACE("scan " + std::to_string(scan + 1));
        const std::vector<PagePose>& poses = scans[scan];
        ASSERT_GE(poses.size(), 16u); // past the end of the stroke
        EXPECT_NEAR(poses.front().x, stroke.poseAt(0).x, 1e-9);
        EXPECT_GT(poses[10].x, poses[0].x + 150) << "the hand stands still";
        EXPECT_NEAR(poses.back().x, stroke.poseAt(stroke.duration()).x, 1e-9);
    }
}

// Damaged video: every third frame's coded picture is damaged, yet every
// packet stays well-formed, so the host still receives every frame, in
// order, and a strict decoder refuses exactly the damaged ones.
TEST(DeliveredFrames, DamagedVideoArrivesInWellFormedPackets)
{
    SimulatorConfig config;
    config.frameRate = 0;
    config.bitRate = 2000;
    config.keyInterval = 1; // pictures that stand alone: one verdict does not sway the next
    ScannerSimulator simulator(config);
    FaultPlan faults;
    faults.corruptVideoEvery = 3;
    simulator.setFaults(faults);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    simulator.serve(fds[1]);
    TestHost host(fds[0], true);
    host.startVideo();
    const std::vector<DeliveredFrame> frames = host.frames(9);
    simulator.stop();

    ASSERT_GE(frames.size(), 9u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].number, i);
        const auto sent = simulator.sentFrame(frames[i].number);
        ASSERT_TRUE(sent);
        const bool damaged = (frames[i].number + 1) % 3 == 0;
        EXPECT_EQ(sent->damaged, damaged);
        EXPECT_EQ(frames[i].refused, damaged);
    }
}

// A socket file whose owner ended without taking it away.
void leaveStaleSocket(const std::filesystem::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = unixAddress(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// The socket appears at its path ready for a host and for the owner alone,
// with nothing else left in its folder; a socket left by an earlier run is
// replaced, another kind of file is not.
TEST(ScannerSimulatorSocket, AppearsReadyForTheOwnerAloneAndReplacesOnlyAStaleSocket)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> before;
        bool listens;
    };
    const Case cases[] = {
        {"empty folder", [](const fs::path&) {}, true},
        {"stale socket", leaveStaleSocket, true},
        {"regular file", [](const fs::path& path) { std::ofstream(path) << "mine"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const fs::path path = dir / "scanner.sock";
        c.before(path);
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_MOVED_TO);
        ScannerSimulator simulator{SimulatorConfig{}};
        ASSERT_EQ(simulator.listenAt(path), c.listens);
        // A host polling for the path must never find it before it listens:
        // it arrives whole, moved in from where it was bound.
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(watch, events, sizeof events);
        ::close(watch);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && path.filename() == event->name) {
                EXPECT_TRUE(event->mask & IN_MOVED_TO) << "the socket was bound at its own path";
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            entries.push_back(entry.path());
        EXPECT_EQ(entries, std::vector<fs::path>{path});
        if (!c.listens) {
            std::ifstream kept(path);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
            continue;
        }
        EXPECT_TRUE(fs::is_socket(path));
        EXPECT_EQ(
            fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        const int fd = connectTo(path);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        simulator.stop();
        EXPECT_FALSE(fs::exists(path));
    }
}

// "As fast as the host reads" serves video, and the program ends cleanly on
// a signal, taking its socket with it.
TEST(ScannerSimProgram, ServesVideoAtFullSpeedAndRemovesItsSocket)
{
    SimulatorProgram program("--fps 0");
    const int fd = program.connect();
    ASSERT_GE(fd, 0) << program.failure();
    {
        TestHost host(fd);
        host.startVideo();
        EXPECT_GE(host.frames(3).size(), 3u); // one read can complete more than one
    }
    const int status = program.terminate();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(std::filesystem::exists(program.socket()));
}

// SIGUSR1 is a press of the scanner's button: down, then up, as events on
// the link.
TEST(ScannerSimProgram, SigusrOnePressesTheButton)
{
    SimulatorProgram program("--fps 30");
    const int fd = program.connect();
    ASSERT_GE(fd, 0) << program.failure();
    TestHost host(fd);
    host.startVideo();
    ASSERT_FALSE(host.frames(1).empty()); // the host is in: events reach it now
    using Events = std::vector<std::pair<std::string, std::string>>;
    // One at a time: the system merges a signal sent while the same one waits.
    for (int press = 0; press < 2; ++press) {
        program.signal(SIGUSR1);
        EXPECT_EQ(host.events(2), (Events{{"ButtonDown", "1"}, {"ButtonUp", "1"}})) << press;
    }
    const int status = program.terminate();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Connected without video the device is not silent: it reports its status
// (the button byte, no button pressed) now and then, so that a host can tell
// an idle scanner from a lost one; the video still starts at the first ask.
TEST(ScannerSimProgram, AnIdleScannerReportsItsStatusUntilItsVideoRuns)
{
    SimulatorProgram program("--fps 30");
    const int fd = program.connect();
    ASSERT_GE(fd, 0) << program.failure();
    TestHost host(fd);
    using Events = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(host.events(2, {"Status"}), (Events{{"Status", "ff"}, {"Status", "ff"}}));
    host.startVideo();
    EXPECT_FALSE(host.frames(2).empty());
}

} // namespace scannersim
