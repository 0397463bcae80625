/*
 * Checks the simulated motion and picture by what a host can recover from them. Poses come from
 * the sweep paths; the counters turn them into side data words, and a host model written out here
 * chains the readings back into a pose on the page. The renderer turns poses into camera views,
 * which are stamped, encoded and decoded with libavcodec before the stamp is read again. Counters
 * carry their state from one frame to the next, so they are restarted at a known pose and then
 * advanced frame by frame.
 */
#include "scannersim/FrameRenderer.h"
#include "scannersim/H264Encoder.h"
#include "scannersim/MotionCounters.h"
#include "scannersim/PagePicture.h"
#include "scannersim/SweepPath.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace scannersim {

namespace {

// The host's reading of the side data words (sensor records, then the
// motion sensor's raw counters).
struct HostCounters {
    // Signed 16-bit readings held as int, so that the difference of two of them cannot overflow.
    int laserX, laserY, gyroZ;
};
HostCounters readAsHost(const std::uint32_t words[3])
{
    std::uint8_t side[12];
    // The words are laid out last first, each with its low byte first: words[2] fills bytes 0 to 3
    // and words[0] bytes 8 to 11. So both laser counters come from words[0], and the gyro from the
    // upper half of words[1].
    for (int w = 0; w < 3; ++w)
        for (int b = 0; b < 4; ++b)
            side[w * 4 + b] = static_cast<std::uint8_t>(words[2 - w] >> (8 * b));
    // Negated before it is cut to 16 bits: stored bytes of 0xFFFF give -65535, whose low half is
    // 1.
    const int value0 = -static_cast<int>(side[8] | (side[9] << 8));
    const int value1 = side[10] | (side[11] << 8);
    const int gyroZ = side[6] | (side[7] << 8);
    return {static_cast<std::int16_t>(value0 & 0xFFFF), static_cast<std::int16_t>(value1),
        static_cast<std::int16_t>(gyroZ)};
}

// The step between two readings of a 16-bit counter, taken the shorter way round. From 32760 to
// -32760 the plain difference is -65520 and the other way 16, so the answer is 16. This holds
// while a counter moves less than half its range, 32768, between frames.
int wrapped(int previous, int current)
{
    const int d = static_cast<std::int16_t>(current) - static_cast<std::int16_t>(previous);
    const int other = d > 0 ? d - 65536 : d + 65536;
    return std::abs(d) < std::abs(other) ? d : other;
}

} // namespace

TEST(MotionCounters, TheHostsSensorModelRecoversTheSweep)
{
    MotionParameters parameters;
    // A bias other than zero makes the gyro counter run on even when the scanner does not turn,
    // which the host has to take off again.
    parameters.gyroBias = 3;
    MotionCounters counters(parameters);
    SerpentineSweep::Parameters sweepParameters;
    sweepParameters.speed = 900;
    sweepParameters.wobble = 0.2;
    SerpentineSweep sweep(sweepParameters);
    const double frame = 1.0 / 30;
    // Counters tell movement and not position, so the estimate has to begin at the true pose.
    PagePose estimate = sweep.poseAt(0);
    counters.restart(estimate);
    std::uint32_t words[3];
    // Advancing to the pose it was restarted at gives the reading that the first difference is
    // taken from.
    SideData first = counters.advance(estimate, false);
    first.toWords(words);
    HostCounters previous = readAsHost(words);
    const double metresPerPixel = parameters.metresPerPagePixel;
    for (int i = 1; i <= 900; ++i) { // 30 s: long enough for counters to wrap
        const PagePose truth = sweep.poseAt(i * frame);
        counters.advance(truth, false).toWords(words);
        const HostCounters now = readAsHost(words);
        const double dx = wrapped(previous.laserX, now.laserX) * parameters.metresPerLaserCount;
        // This counter and the gyro run against the page's directions, hence the minus signs.
        const double dy = -wrapped(previous.laserY, now.laserY) * parameters.metresPerLaserCount;
        // The bias is in counter steps per frame, so it is taken off before scaling. Left in, 3
        // steps a frame would add up to 2700 over the 900 frames.
        const double dphi
            = -(wrapped(previous.gyroZ, now.gyroZ) - parameters.gyroBias) * parameters.radiansPerGyroStep;
        previous = now;
        // The host turns the laser's move by the turn, into the camera frame
        // of the previous picture; chain it onto the page.
        const double x = std::cos(dphi) * dx - std::sin(dphi) * dy;
        const double y = std::sin(dphi) * dx + std::cos(dphi) * dy;
        // The move is now in the previous picture's frame, so it is turned by the angle held
        // before this frame. Taking sine and cosine after phi is updated would apply dphi twice.
        const double c = std::cos(estimate.phi);
        const double s = std::sin(estimate.phi);
        estimate.x += (c * x - s * y) / metresPerPixel;
        estimate.y += (s * x + c * y) / metresPerPixel;
        estimate.phi += dphi;
        // The bounds hold for the whole chain and not for one step: errors add up, and after 900
        // frames the estimate must still be within 2 pixels.
        ASSERT_NEAR(estimate.x, truth.x, 2.0) << i;
        ASSERT_NEAR(estimate.y, truth.y, 2.0) << i;
        ASSERT_NEAR(estimate.phi, truth.phi, 0.002) << i;
    }
}

TEST(MotionCounters, ALiftedScannerReportsLowQualityAndNoLaserMotion)
{
    MotionCounters counters;
    counters.restart({100, 100, 0});
    const SideData down = counters.advance({110, 100, 0}, false);
    // The pose moves on by 40 pixels while lifted, yet the laser counter has to stay where it was.
    const SideData up = counters.advance({150, 100, 0}, true);
    EXPECT_GT(down.laserQuality, 100);
    EXPECT_LT(up.laserQuality, 20);
    EXPECT_EQ(up.laserX, down.laserX);
}

TEST(SerpentineSweep, StaysOnThePageAndMovesSmoothly)
{
    SerpentineSweep sweep;
    PagePose previous = sweep.poseAt(0);
    // Nearly 100 seconds at 30 frames per second.
    for (int i = 1; i < 3000; ++i) {
        const PagePose pose = sweep.poseAt(i / 30.0);
        EXPECT_GE(pose.x, 0);
        EXPECT_LE(pose.x, 1654);
        EXPECT_GE(pose.y, 0);
        EXPECT_LE(pose.y, 2339);
        // 600 pixels per second is 20 per frame, with 1 to spare, so a jump from the end of one
        // stroke to the next would be caught.
        EXPECT_LT(std::hypot(pose.x - previous.x, pose.y - previous.y), 600 / 30.0 + 1);
        previous = pose;
    }
}

// Straight strokes at a steady speed through each point, the turn eased to
// each point's angle, then a rest; a timed path stops where it is cut.
TEST(WaypointPath, GoesThroughEveryPointAtItsSpeedAndRestsAtTheEnd)
{
    WaypointPath::Parameters p;
    // Each point is x, y and the angle in radians.
    p.points = {{100, 100, 0.0}, {1000, 100, 0.2}, {100, 700, -0.1}};
    p.speed = 900;
    p.wobble = 0.0;
    p.endRestSeconds = 0.5;
    const WaypointPath path(p);
    const double corner = 1.0; // 900 pixels at 900 per second
    // The second stroke is about 1081.7 pixels long and takes about 1.2 s, so movement ends near
    // 2.2 s and the path near 2.7 s.
    const double end = corner + std::hypot(900, 600) / 900;
    EXPECT_NEAR(path.duration(), end + 0.5, 1e-9);
    const PagePose atCorner = path.poseAt(corner);
    EXPECT_NEAR(atCorner.x, 1000, 1e-6);
    EXPECT_NEAR(atCorner.y, 100, 1e-6);
    EXPECT_NEAR(atCorner.phi, 0.2, 1e-9);
    // Half-way along the first stroke, at full speed and half the turn.
    const PagePose half = path.poseAt(corner / 2);
    EXPECT_NEAR(half.x, 550, 1e-6);
    EXPECT_NEAR(half.phi, 0.1, 1e-9);
    // 0.01 s at 900 pixels per second is 9 pixels.
    EXPECT_NEAR(path.poseAt(corner / 2 + 0.01).x - half.x, 9.0, 1e-6);
    // A sharp turn: right before the corner it goes right, right after it down and left.
    EXPECT_GT(path.poseAt(corner - 0.01).x, path.poseAt(corner - 0.02).x);
    EXPECT_LT(path.poseAt(corner + 0.02).x, path.poseAt(corner + 0.01).x);
    EXPECT_GT(path.poseAt(corner + 0.02).y, path.poseAt(corner + 0.01).y);
    // As the rest begins, within it, and long after the path is over: a time past the end gives
    // the last point.
    for (double t : {end, end + 0.3, end + 10.0}) {
        EXPECT_NEAR(path.poseAt(t).x, 100, 1e-6);
        EXPECT_NEAR(path.poseAt(t).y, 700, 1e-6);
        EXPECT_NEAR(path.poseAt(t).phi, -0.1, 1e-9);
    }

    // Cut in the middle of the first stroke, so a later time still gives x = 550 and not the
    // corner.
    const TimedPath cut(std::make_shared<WaypointPath>(p), corner / 2);
    EXPECT_EQ(cut.duration(), corner / 2);
    EXPECT_NEAR(cut.poseAt(5.0).x, 550, 1e-6);
}

TEST(WholePageSweep, SeesTheWholePageSmoothlyAndComesBackOverIt)
{
    const WholePageSweep::Parameters p;
    const WholePageSweep sweep(p);
    // Makes sure that the loop below has some hundreds of frames to look at.
    ASSERT_GT(sweep.duration(), 10.0);
    // The camera's picture, at a quarter of the page's resolution.
    cv::Mat seen
        = cv::Mat::zeros(static_cast<int>(p.pageHeight / 4), static_cast<int>(p.pageWidth / 4), CV_8U);
    PagePose previous = sweep.poseAt(0);
    for (double t = 0; t <= sweep.duration(); t += 1.0 / 30) {
        const PagePose pose = sweep.poseAt(t);
        // Leaves 30 percent over the nominal speed per frame.
        EXPECT_LT(std::hypot(pose.x - previous.x, pose.y - previous.y), 1.3 * p.speed / 30) << t;
        EXPECT_LT(std::abs(pose.phi - previous.phi), 0.02) << t;
        previous = pose;
        // The pose is the centre of the view. Lengths are divided by 4 to match the smaller
        // picture, and the angle goes from radians to the degrees that OpenCV expects.
        const cv::RotatedRect view(cv::Point2f(float(pose.x / 4), float(pose.y / 4)),
            cv::Size2f(float(p.viewWidth / 4), float(p.viewHeight / 4)), float(pose.phi * 180 / M_PI));
        cv::Point2f corners[4];
        view.points(corners);
        cv::fillConvexPoly(seen, std::vector<cv::Point>(corners, corners + 4), cv::Scalar(255));
    }
    // Overlapping views paint the same value, so a pixel counts once however often it was seen.
    EXPECT_GT(cv::countNonZero(seen), 0.995 * seen.total());
    // At the end the scanner rests.
    const PagePose end = sweep.poseAt(sweep.duration());
    const PagePose later = sweep.poseAt(sweep.duration() + 5);
    EXPECT_EQ(end.x, later.x);
    EXPECT_EQ(end.y, later.y);

    // Rows down the page, then rows back up between them, each overlapping
    // the two it runs between.
    const std::vector<double> rows = sweep.rowHeights();
    // The rows going down number one more than those coming back: of 9 rows, 0 to 4 go down and 5
    // to 8 come back.
    const std::size_t down = (rows.size() + 1) / 2;
    ASSERT_GE(down, 5u);
    for (std::size_t i = 1; i < down; ++i)
        EXPECT_LT(rows[i] - rows[i - 1], p.viewHeight * (1 - p.rowOverlap) + 1e-6);
    for (std::size_t i = down; i < rows.size(); ++i) {
        // Pairs a returning row with the gap it runs in, from the bottom up. Of 9 rows, row 5
        // gives 3 and lies between rows 3 and 4, while row 8 gives 0 and lies between rows 0 and
        // 1.
        const std::size_t above = rows.size() - 1 - i;
        EXPECT_GT(rows[i], rows[above]);
        EXPECT_LT(rows[i], rows[above + 1]);
        EXPECT_LT(rows[above + 1] - rows[i], p.viewHeight / 2);
    }
}

TEST(PagePicture, IsDrawnTheSameForTheSameSeedAndHasTexture)
{
    const cv::Mat a = drawPagePicture(100, 7);
    const cv::Mat b = drawPagePicture(100, 7);
    const cv::Mat c = drawPagePicture(100, 8);
    // 827 columns at 100 dots per inch are 8.27 inches, the width of an A4 page.
    EXPECT_EQ(a.cols, 827);
    EXPECT_EQ(cv::norm(a, b, cv::NORM_INF), 0);
    // Equal pictures here would mean that the seed has no effect.
    EXPECT_GT(cv::norm(a, c, cv::NORM_L1), 0);
    cv::Scalar mean, deviation;
    cv::meanStdDev(a, mean, deviation);
    // A blank page would have a deviation near zero.
    EXPECT_GT(deviation[0], 20);
}

TEST(AffineWarpRenderer, ShowsThePageAroundThePose)
{
    cv::Mat page(400, 400, CV_8UC3, cv::Scalar(255, 255, 255));
    page(cv::Rect(200, 100, 10, 10)).setTo(cv::Scalar(0, 0, 255));
    AffineWarpRenderer renderer(page);
    cv::Mat view(64, 64, CV_8UC3);
    // The pose is the middle of the red block, which must show at the view's centre, (32, 32). The
    // view's (5, 5) is 27 pixels up and left of it, on white paper.
    renderer.render({205, 105, 0}, view);
    EXPECT_EQ(view.at<cv::Vec3b>(32, 32), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(view.at<cv::Vec3b>(5, 5), cv::Vec3b(255, 255, 255));
    // Turned a quarter: the camera's +x runs down the page.
    renderer.render({205, 85, M_PI / 2}, view);
    // The block's middle is 20 pixels below the pose on the page, so after the quarter turn it
    // shows 20 columns right of the centre, at 32 + 20 = 52.
    EXPECT_EQ(view.at<cv::Vec3b>(32, 52), cv::Vec3b(0, 0, 255));
    renderer.render({-500, -500, 0}, view);
    EXPECT_NE(view.at<cv::Vec3b>(32, 32), cv::Vec3b(255, 255, 255)); // the desk
}

TEST(H264Encoder, EncodesDecodableKeyFramesThatKeepTheirStamp)
{
    H264Encoder encoder;
    ASSERT_TRUE(encoder.open(640, 320, 30, 2000));
    AffineWarpRenderer renderer(drawPagePicture(100, 1));
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    ASSERT_EQ(avcodec_open2(decoder, codec, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    cv::Mat picture(320, 640, CV_8UC3);
    std::vector<std::uint8_t> unit;
    std::vector<std::uint8_t> bgr(640 * 320 * 3);
    for (int i = 0; i < 5; ++i) {
        renderer.render({400.0 + 10 * i, 500, 0}, picture);
        // Stamped after rendering, which would otherwise draw over the number, and before
        // encoding.
        stampFrameNumber(picture, static_cast<std::uint32_t>(1000 + i));
        ASSERT_TRUE(encoder.encode(picture, unit));
        if (i == 0) {
            // Asserted, so that the bytes below exist. An H.264 byte stream opens with the start
            // code 00 00 01 or 00 00 00 01, so the first two bytes are zero in either form.
            ASSERT_GT(unit.size(), 5u);
            EXPECT_EQ(unit[0], 0);
            EXPECT_EQ(unit[1], 0);
        }
        // The packet borrows the vector's memory and does not own it. Encoding may move that
        // memory, so pointer and size are set again for each frame.
        packet->data = unit.data();
        packet->size = static_cast<int>(unit.size());
        ASSERT_EQ(avcodec_send_packet(decoder, packet), 0);
        // Zero latency: the picture comes out of the packet that carried it.
        ASSERT_EQ(avcodec_receive_frame(decoder, frame), 0) << i;
        // Turns the decoder's own pixel format into packed BGR at the same size, which is what the
        // stamp reader is given.
        SwsContext* scaler = sws_getContext(640, 320, static_cast<AVPixelFormat>(frame->format), 640, 320,
            AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::uint8_t* planes[1] = {bgr.data()};
        // Bytes per row with no padding, 1920 for 640 pixels.
        int strides[1] = {640 * 3};
        sws_scale(scaler, frame->data, frame->linesize, 0, 320, planes, strides);
        sws_freeContext(scaler);
        // The stamp has to survive lossy coding, and the frame that comes out must be the one just
        // sent in: 1000 to 1004 in turn.
        EXPECT_EQ(readFrameStamp(bgr.data(), 640, 320), 1000 + i);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    // An odd width is refused, even by an encoder that was opened before.
    EXPECT_FALSE(encoder.open(641, 320, 30, 700));
}

} // namespace scannersim
