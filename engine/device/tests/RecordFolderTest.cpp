/*
 * Writes recordings into a temporary folder and reads them back, fixing the exact text of the
 * pose, label and sensor files, the numbered bitmaps, and the way damaged input is refused. Small
 * builders make frames with known poses, pixels and labels; the tests pass them to the save
 * functions, then compare the raw file text or hand the folder to the loaders. Damaged files are
 * written by hand instead, so that they differ from a good recording in a chosen way. A pose file
 * and its images belong together: line i of the pose file goes with the bitmap numbered i, so
 * tests that load frames from poses need both in the folder. Several tests start with a non-empty
 * output list to see whether a load replaces, clears or keeps it.
 */
#include "HalTestSupport.h"

#include <device/record/RecordingFolder.h>

#include <testsupport/TempDir.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace Hal;
using haltest::motion;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;

namespace {

// Binary mode keeps line ends as they are on disk, so comparisons are byte for byte. A file that
// cannot be opened gives an empty string, the same as an empty file, so compare with non-empty
// text or check existence separately.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the file is
// complete before a loader opens it. An existing file is truncated, which lets loops reuse one
// name.
void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Fills the covariance from element 0 upwards in the order given; elements past the end of the
// list keep what motion() set. That is also the order in the pose file: {1e-4, 0, 1e-4, 0, 0,
// 1e-6} gives the six numbers after x, y and phi.
CovPose covPose(double x, double y, double phi, std::initializer_list<double> covariance)
{
    CovPose pose = motion(x, y, phi);
    std::size_t k = 0;
    for (double value : covariance)
        pose.covariance.element(k++) = value;
    return pose;
}

// The sample is optional because only frames that have one add a line to the sensor file. The
// default picture is there for tests that look at poses or timestamps and not at pixels.
std::shared_ptr<Utilities::PoseImage> poseImage(const CovPose& pose, std::uint64_t timestamp,
    std::shared_ptr<Hal::SensorDataBase> sample = nullptr,
    haltest::SharedIplImage image = haltest::solidImage(8, 6, 4, 7))
{
    return std::make_shared<Utilities::PoseImage>(
        makePoseImage(image, pose, 0, timestamp, FrameLabels(), sample));
}

// The pose label, the auxiliary label and the hint kind are the three numbers of a label file
// line, in that order: 7, 0, 2 is saved as "7 0 2".
std::shared_ptr<Core::CoreTypes::FeatureImage> featureImage(const CovPose& pose, std::int32_t poseLabel,
    std::int32_t auxLabel, std::int32_t hintKind,
    haltest::SharedIplImage image = haltest::solidImage(8, 6, 4, 7))
{
    return std::make_shared<Core::CoreTypes::FeatureImage>(
        Utilities::Types::Basic::ImageWithTransform(image, {}, 0, 0), pose, poseLabel, 0, 0, auxLabel,
        hintKind, nullptr, Utilities::Types::Basic::ImageWithTransform());
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and no files
// from another test. Counting directory entries relies on this.
class RecordFolder : public ::testing::Test {
protected:
    std::string folder() const { return m_dir.path().string(); }
    std::filesystem::path file(const std::string& name) const { return m_dir / name; }

    testsupport::TempDir m_dir;
};

} // namespace

TEST_F(RecordFolder, TimestampedPoseFileHasTheFormatOfTheDriverRecording)
{
    const PoseImageList images{poseImage(covPose(0, 0, 0, {}), 1000),
        poseImage(covPose(12.5, -3.25, 0.0125, {0.0001, 0, 0.0001, 0, 0, 1e-06}), 1040)};
    saveTimestampedCovPoses(folder(), RecordingFiles::kDriverPoses, images);
    // After the header word and the count, each line holds x, y, phi, six covariance values and
    // the timestamp. The numbers are in short form, with trailing zeros dropped.
    EXPECT_EQ(readFile(file("poseEstimation_driver.txt")),
        "cov_poses\n2\n0 0 0 0 0 0 0 0 0 1000\n12.5 -3.25 0.0125 0.0001 0 0.0001 0 0 1e-06 1040\n");

    CovPoseList poses;
    readCovPoseFile(folder() + "/poseEstimation_driver.txt", poses);
    ASSERT_EQ(poses.size(), 2u);
    // Exact equality: these values must survive the trip through text without rounding. The
    // timestamp at the end of the line must not disturb the pose.
    EXPECT_EQ(poses[1], images[1]->pose());
}

TEST_F(RecordFolder, ScientificPoseFileAndLabelFile)
{
    const FeatureImageList images{
        featureImage(covPose(12.5, -3.25, 0.0125, {1e-4, 0, 1e-4, 0, 0, 1e-6}), 0, 0, 1),
        featureImage(covPose(-0.25, 0, 0, {}), 7, 0, 2)};
    saveCovPoses(folder(), RecordingFiles::kFastTrackPoses, RecordingFiles::kFastTrackLabels, images);
    const std::string poses = readFile(file("poseEstimation_fastTrack.txt"));
    // The two header lines take 12 characters, so the first pose line starts at index 12.
    // Searching from 13 finds its line end, and the cut text holds the header and that one pose.
    EXPECT_EQ(poses.substr(0, poses.find('\n', 13) + 1),
        "cov_poses\n2\n1.250000000000e+01 -3.250000000000e+00 1.250000000000e-02 1.000000000000e-04 "
        "0.000000000000e+00 1.000000000000e-04 0.000000000000e+00 0.000000000000e+00 1.000000000000e-06\n");
    EXPECT_EQ(readFile(file("poseLabels_fastTrack.txt")), "pose_labels\n2\n0 0 1\n7 0 2\n");

    // An empty label file name means that no label file is written. The folder then holds three
    // files: two pose files and the one label file from the first save.
    saveCovPoses(folder(), RecordingFiles::kPreprocessorPoses, "", images);
    EXPECT_TRUE(std::filesystem::exists(file("poseEstimation_preprocessor.txt")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 3);
}

TEST_F(RecordFolder, EmptyRecordingsGiveTheTwoHeaderLines)
{
    saveTimestampedCovPoses(folder(), "poses.txt", {});
    saveSensorData(folder(), "sensor.txt", {});
    saveImageSequence(folder(), {});
    EXPECT_EQ(readFile(file("poses.txt")), "cov_poses\n0\n");
    EXPECT_EQ(readFile(file("sensor.txt")), "sensor_data\n0\n");

    // The list starts with one frame, so an empty result shows that a successful load replaces the
    // caller's frames and does not append to them.
    PoseImageList loaded{poseImage(CovPose(), 1)};
    loadImageSequence(folder(), "poses.txt", loaded, true);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(RecordFolder, SensorDataLinesComeFromTheFramesThatCarryASample)
{
    const PoseImageList images{poseImage(CovPose(), 1),
        poseImage(CovPose(), 2, std::make_shared<haltest::LineSample>("1 2 3")), poseImage(CovPose(), 3),
        poseImage(CovPose(), 4, std::make_shared<haltest::LineSample>("4 5 6"))};
    saveSensorData(folder(), RecordingFiles::kSensorData, images);
    // The second line counts all frames, not samples: 4 here, though two frames carry a sample.
    // The name and column lines come once, and frames without a sample leave no line behind.
    EXPECT_EQ(readFile(file("sensorData.txt")), "sensor_data\n4\nSensorDataTest\na b c\n1 2 3\n4 5 6\n");
}

TEST_F(RecordFolder, TimestampTokensOfAPoseLine)
{
    struct Case {
        const char* rest;
        std::uint64_t timestamp;
    };
    // Exactly one unsigned number after the nine pose values counts as a timestamp. Nothing, a
    // second token, a word or a negative number gives 0, while extra blanks or a carriage return
    // do no harm.
    for (const Case& c : {Case{" 1040", 1040}, Case{"", 0}, Case{" 0", 0}, Case{" 1040 7", 0}, Case{" x", 0},
             Case{"   1040  ", 1040}, Case{" 1040\r", 1040}, Case{" -5", 0}}) {
        SCOPED_TRACE(c.rest);
        // The second line catches a reader that runs past the line end: for the case with no
        // timestamp it would pick up a 9 instead of giving 0.
        std::istringstream line(std::string("1 2 3 4 5 6 7 8 9") + c.rest + "\n9 9 9 9 9 9 9 9 9\n");
        CovPose pose;
        // Starts at a value no case expects, so a 0 afterwards must have been written by the call.
        std::uint64_t timestamp = 99;
        readCovPoseLine(line, pose, timestamp);
        EXPECT_EQ(timestamp, c.timestamp);
        EXPECT_EQ(pose, covPose(1, 2, 3, {4, 5, 6, 7, 8, 9}));
    }
}

TEST_F(RecordFolder, ReadersCheckTheHeaderWordExactly)
{
    for (const char* text : {"COV_POSES\n0\n", "", "pose_labels\n0\n"}) {
        SCOPED_TRACE(text);
        writeFile(file("bad.txt"), text);
        // Starts with one pose so that the check for an empty list below proves that a failed read
        // clears it. The image loader behaves differently and keeps the caller's list.
        CovPoseList poses{CovPose()};
        // The inner catch checks the message and throws again; without the rethrow EXPECT_THROW
        // would see no exception and fail.
        EXPECT_THROW(
            {
                try {
                    readCovPoseFile(folder() + "/bad.txt", poses);
                } catch (const std::runtime_error& e) {
                    EXPECT_STREQ(e.what(), "Invalid cov pose file!");
                    throw;
                }
            },
            std::runtime_error);
        EXPECT_TRUE(poses.empty());

        // The image loader leaves the caller's frames as they were.
        PoseImageList frames{poseImage(CovPose(), 5)};
        EXPECT_THROW(loadImageSequence(folder(), "bad.txt", frames, false), std::runtime_error);
        EXPECT_EQ(frames.size(), 1u);
    }
}

TEST_F(RecordFolder, MissingFilesAreNamedInTheError)
{
    CovPoseList poses;
    try {
        readCovPoseFile(folder() + "/none.txt", poses);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The two readers word this error differently: here the path comes last, while the image
        // loader puts it in the middle of the sentence. Text that matches one does not match the
        // other.
        EXPECT_EQ(std::string(e.what()), "cov pose file does not exist " + folder() + "/none.txt");
    }
    PoseImageList frames;
    try {
        loadImageSequence(folder(), "none.txt", frames, false);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cov pose file " + folder() + "/none.txt does not exist");
    }
    // The save functions do not create missing directories; they throw, even when there are no
    // frames to write.
    EXPECT_THROW(saveTimestampedCovPoses(folder() + "/no/such", "p.txt", {}), std::runtime_error);
    EXPECT_THROW(saveSensorData(folder() + "/no/such", "s.txt", {}), std::runtime_error);
}

// A pose file cut off, declaring more than it holds or holding what is no
// number: the recording is refused, never replayed as a shorter scan.
TEST_F(RecordFolder, ACutOffOrNotANumberPoseFileIsRefused)
{
    // Each text has a valid header word, so the refusal must come from the count or the numbers.
    // The huge count is the largest 64-bit unsigned value; a standard container asked to reserve
    // that much throws std::length_error, which is not a std::runtime_error and would fail the
    // test. 1e999 is beyond the range of a double.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"a line cut off", "cov_poses\n2\n1 2 3 4 5 6 7 8 9\n1 1 1\n"},
        {"three declared, one and a half present", "cov_poses\n3\n1 2 3 4 5 6 7 8 9\n1 1 1\n"},
        {"a count far beyond the file", "cov_poses\n18446744073709551615\n1 2 3 4 5 6 7 8 9 5\n"},
        {"not a number", "cov_poses\n1\n1 2 nan 4 5 6 7 8 9\n"},
        {"infinite", "cov_poses\n1\n1 2 3 4 5 6 7 8 1e999\n"},
        {"a word", "cov_poses\n1\n1 2 3 4 five 6 7 8 9\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("damaged.txt"), c.text);
        CovPoseList poses;
        EXPECT_THROW(readCovPoseFile(folder() + "/damaged.txt", poses), std::runtime_error);
        PoseImageList frames;
        EXPECT_THROW(loadImageSequence(folder(), "damaged.txt", frames, false), std::runtime_error);
        EXPECT_TRUE(frames.empty());
    }
    // Whole lines, with or without a timestamp, read as they are.
    writeFile(file("whole.txt"), "cov_poses\n2\n1 2 3 4 5 6 7 8 9\n1 1 1 0 0 0 0 0 0 77\n");
    CovPoseList poses;
    readCovPoseFile(folder() + "/whole.txt", poses);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[0], covPose(1, 2, 3, {4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(poses[1], covPose(1, 1, 1, {}));
}

// Four digits is a minimum width, not a limit: 7 is padded to 0007, while 10000 keeps all five
// digits, so numbers past 9999 still get names of their own.
TEST_F(RecordFolder, ImageNamesHaveAtLeastFourDigits)
{
    EXPECT_EQ(numberedImageName(7), "0007.bmp");
    EXPECT_EQ(numberedImageName(42), "0042.bmp");
    EXPECT_EQ(numberedImageName(10000), "10000.bmp");
}

TEST_F(RecordFolder, ARecordingLoadsBackEqual)
{
    // Colour frames, one gray frame, distinct pixels and poses.
    PoseImageList images;
    for (int i = 0; i < 3; ++i) {
        haltest::SharedIplImage image = haltest::solidImage(16, 9, i == 2 ? 1 : 4, 40 * i + 10);
        // Changes a single byte so that the picture is not uniform and a shifted or flipped row
        // would show. In the gray frame this is column 5; in a four-channel frame byte 5 is the
        // second channel of the second pixel.
        image.mat().at<uchar>(3, 5) = 200;
        images.push_back(
            poseImage(covPose(0.001 * i, -0.5, 0.25, {1e-6, 0, 2e-6, 0, 0, 3e-4}), 100 + i, nullptr, image));
    }
    // Saving must ignore the region of interest: the loaded frame is expected to be 16 by 9 and
    // not 4 by 4.
    images[1]->image().image().setRoi(cv::Rect(1, 1, 4, 4));
    saveImageSequence(folder(), images);
    saveTimestampedCovPoses(folder(), RecordingFiles::kImageBouncerPoses, images);
    for (const char* name : {"0000.bmp", "0001.bmp", "0002.bmp"})
        EXPECT_TRUE(std::filesystem::exists(file(name))) << name;
    // The region of interest is restored after writing.
    EXPECT_EQ(images[1]->image().image().roi(), cv::Rect(1, 1, 4, 4));

    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour);
        PoseImageList loaded;
        loadImageSequence(folder(), RecordingFiles::kImageBouncerPoses, loaded, colour);
        ASSERT_EQ(loaded.size(), images.size());
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            const Utilities::PoseImage& back = *loaded[i];
            EXPECT_EQ(back.pose(), images[i]->pose());
            EXPECT_EQ(back.timestamp(), 100 + i);
            EXPECT_EQ(back.frameNumber(), static_cast<int>(i));
            const FrameLabels labels = FrameLabels::of(back);
            // The recording holds no labels for these frames, so the loader gives them pose label
            // 0, auxiliary label 0 and hint kind 1.
            EXPECT_EQ(std::make_tuple(labels.poseLabel, labels.auxLabel, labels.hintKind),
                std::make_tuple(0, 0, 1));
            const cv::Mat pixels = back.image().image().mat();
            ASSERT_EQ(pixels.size(), cv::Size(16, 9));
            // Asking for colour does not widen a gray bitmap: frame 2 keeps one channel in both
            // rounds, and without colour the other frames come back with one channel too.
            const int channels = colour && i != 2 ? 4 : 1;
            EXPECT_EQ(pixels.channels(), channels);
            if (channels == 4) {
                // Colour comes back, the alpha channel as 255.
                cv::Mat original, back;
                // Alpha is dropped from both sides before comparing, since the loader sets it to
                // 255 whatever the saved frame held; it is checked on its own below.
                cv::cvtColor(images[i]->image().image().mat(), original, cv::COLOR_BGRA2BGR);
                cv::cvtColor(pixels, back, cv::COLOR_BGRA2BGR);
                EXPECT_EQ(cv::norm(original, back, cv::NORM_INF), 0.0);
                EXPECT_EQ(pixels.at<cv::Vec4b>(0, 0)[3], 255);
            } else if (i == 2) {
                EXPECT_EQ(pixels.at<uchar>(3, 5), 200);
                // 90 is the fill value of frame 2, 40 * 2 + 10, and 200 is the byte set by hand.
                EXPECT_EQ(pixels.at<uchar>(0, 0), 90);
            }
        }
    }
}

TEST_F(RecordFolder, PoseFilesWithoutTimestampsNumberTheFrames)
{
    const FeatureImageList features{
        featureImage(covPose(1, 2, 3, {}), 0, 0, 1), featureImage(covPose(4, 5, 6, {}), 0, 0, 1)};
    saveCovPoses(folder(), "poses.txt", "", features);
    saveNumberedImage(folder(), features);
    PoseImageList loaded;
    loadImageSequence(folder(), "poses.txt", loaded, true);
    ASSERT_EQ(loaded.size(), 2u);
    // With no timestamp in the file, the position in the list takes its place: 0 for the first
    // frame, 1 for the second.
    EXPECT_EQ(loaded[0]->timestamp(), 0u);
    EXPECT_EQ(loaded[1]->timestamp(), 1u);
    EXPECT_EQ(loaded[1]->pose(), covPose(4, 5, 6, {}));
}

TEST_F(RecordFolder, AMissingImageEndsTheLoadAndKeepsTheCallersFrames)
{
    const PoseImageList images{poseImage(CovPose(), 1), poseImage(CovPose(), 2)};
    saveImageSequence(folder(), images);
    saveTimestampedCovPoses(folder(), "poses.txt", images);
    // The first image is still readable, so the loader may already have a frame when it fails. The
    // caller's list must not show such a partial load.
    std::filesystem::remove(file("0001.bmp"));
    PoseImageList frames{poseImage(CovPose(), 9)};
    EXPECT_THROW(loadImageSequence(folder(), "poses.txt", frames, true), std::runtime_error);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->timestamp(), 9u);
}

TEST_F(RecordFolder, FeatureSequenceLoadsPosesLabelsAndImages)
{
    const FeatureImageList features{featureImage(covPose(1, 2, 3, {4, 5, 6, 7, 8, 9}), 0, 0, 1),
        featureImage(covPose(-1, 0, 0, {}), 7, 1, 2)};
    saveCovPoses(folder(), RecordingFiles::kFastTrackPoses, RecordingFiles::kFastTrackLabels, features);
    saveNumberedImage(folder(), features);
    FeatureImageList loaded;
    loadFeatureImageSequence(
        folder(), RecordingFiles::kFastTrackPoses, RecordingFiles::kFastTrackLabels, loaded);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->pose(), features[0]->pose());
    EXPECT_EQ(loaded[1]->getPoseLabel(), 7);
    EXPECT_EQ(loaded[1]->getAuxLabel(), 1);
    // Saved as 2 but reported as 0 after loading: unlike the pose and auxiliary labels, the hint
    // kind in the file does not come back for this image.
    EXPECT_EQ(loaded[1]->getPoseHintKind(), 0);
    EXPECT_EQ(loaded[1]->timestamp(), 1u);
    EXPECT_EQ(loaded[1]->image().image().channels(), 4);

    // Three labels against two poses. The mismatch must be reported before the caller's list is
    // touched, so the two images from the first load remain.
    writeFile(file("three.txt"), "pose_labels\n3\n0 0 1\n0 0 1\n0 0 1\n");
    try {
        loadFeatureImageSequence(folder(), RecordingFiles::kFastTrackPoses, "three.txt", loaded);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Pose label file is not consistent with cov pose file.");
    }
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(RecordFolder, PatternFolderTakesTheMatchingBitmaps)
{
    cv::imwrite(file("image7.bmp").string(), cv::Mat(4, 5, CV_8UC3, cv::Scalar(1, 2, 3)));
    cv::imwrite(file("other.bmp").string(), cv::Mat(4, 5, CV_8UC3, cv::Scalar(1, 2, 3)));
    // A directory whose name matches the pattern must be passed over, just like the bitmap with
    // another name; only image7.bmp is left to load.
    std::filesystem::create_directory(file("image8.bmp"));
    PoseImageList loaded;
    // The loader prints each path it reads. The capture is ended before the first assertion, since
    // a failing ASSERT would leave the test with output still captured.
    testing::internal::CaptureStdout();
    loadPatternImageFolder(folder(), loaded);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(printed, "reading image" + file("image7.bmp").string() + "\n");
    EXPECT_EQ(loaded[0]->image().image().channels(), 4);
    // Pattern pictures have no pose file, so the loader supplies a default pose with a covariance
    // of its own, of which one element is sampled here.
    EXPECT_EQ(loaded[0]->pose().covariance.element(4), 1e-05);
    EXPECT_EQ(loaded[0]->pose().pose, (Utilities::Types::Basic::pose2{}));
}

TEST_F(RecordFolder, AFrameThatDoesNotDecodeIsSkippedAndTheOthersAreWritten)
{
    // Four bytes that are no picture, marked as compressed image data, so the failure appears only
    // when saving tries to decode them.
    const std::uint8_t garbage[] = {1, 2, 3, 4};
    auto encoded = std::make_shared<Utilities::CompressedImage>(garbage, 4);
    const PoseImageList images{std::make_shared<Utilities::PoseImage>(
                                   encoded, cv::Rect(0, 0, 8, 6), CovPose(), 0, 0, false, 0, 0, true),
        poseImage(CovPose(), 1)};
    saveImageSequence(folder(), images);
    EXPECT_FALSE(std::filesystem::exists(file("0000.bmp")));
    // The number follows the position in the list, not the count of files written. The skipped
    // frame leaves a gap at 0000, which keeps later images matched to their pose lines.
    EXPECT_TRUE(std::filesystem::exists(file("0001.bmp")));
}

TEST_F(RecordFolder, RecordedPicturesBecomeTheFramesTheImageDecoderGives)
{
    // Uncompressed bitmaps are read straight into the frame; everything else
    // is decoded. Either way the frame is the picture as the image library
    // reads it, turned into BGRA with opaque alpha.
    struct Case {
        const char* name;
        int width;
        int channels;
        const char* format;
        bool topDown;
    };
    // Bitmap rows are padded to a multiple of four bytes: five 24-bit pixels take 15 bytes and are
    // stored as 16, one pixel takes 3 and is stored as 4. The PNG case is saved under a .bmp name,
    // so the loader has to go by content and not by extension.
    const Case cases[] = {
        {"24-bit, rows padded", 5, 3, ".bmp", false},
        {"24-bit, one column", 1, 3, ".bmp", false},
        {"32-bit, alpha not opaque", 7, 4, ".bmp", false},
        {"32-bit, rows top-down", 6, 4, ".bmp", true},
        {"a PNG picture in the numbered file", 5, 4, ".png", false},
    };
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    cv::RNG random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        cv::Mat picture(4, c.width, CV_8UC(c.channels));
        random.fill(picture, cv::RNG::UNIFORM, 0, 256);
        std::vector<uchar> encoded;
        ASSERT_TRUE(cv::imencode(c.format, picture, encoded));
        if (c.topDown) {
            // A negative height: the same rows stored top row first.
            const std::int32_t height = picture.rows;
            const std::int32_t negative = -height;
            // In a bitmap the height is at byte 22: 14 bytes of file header, then the header size
            // and the width at four bytes each.
            std::memcpy(encoded.data() + 22, &negative, 4);
            const std::size_t rowBytes = std::size_t(c.width) * 4;
            // Counting back from the end avoids depending on the header length. Rows of 32-bit
            // pixels need no padding, so for width 6 and height 4 the pixels are the last 96
            // bytes.
            const std::size_t offset = encoded.size() - rowBytes * std::size_t(height);
            // Swaps row 0 with row 3 and row 1 with row 2. Stopping at half the height matters, as
            // going on would swap them back.
            for (int y = 0; y < height / 2; ++y)
                std::swap_ranges(encoded.begin() + std::ptrdiff_t(offset + rowBytes * std::size_t(y)),
                    encoded.begin() + std::ptrdiff_t(offset + rowBytes * std::size_t(y + 1)),
                    encoded.begin() + std::ptrdiff_t(offset + rowBytes * std::size_t(height - 1 - y)));
        }
        const std::filesystem::path image = dir / "0000.bmp";
        writeFile(image, std::string(encoded.begin(), encoded.end()));
        writeFile(dir / "poses.txt", "cov_poses\n1\n0 0 0 0 0 0 0 0 0\n");

        const cv::Mat truth = cv::imread(image.string(), cv::IMREAD_ANYCOLOR);
        ASSERT_FALSE(truth.empty());
        cv::Mat expected = truth;
        if (truth.channels() == 3)
            cv::cvtColor(truth, expected, cv::COLOR_BGR2BGRA);
        // Checks the hand-made file before it serves as a reference: if the header and the row
        // order did not agree, the expected picture would itself be upside down.
        if (c.topDown) {
            // The turned-round rows read as the picture's own.
            cv::Mat colours;
            cv::cvtColor(picture, colours, cv::COLOR_BGRA2BGR);
            cv::Mat truthColours;
            cv::cvtColor(expected, truthColours, cv::COLOR_BGRA2BGR);
            ASSERT_EQ(cv::norm(truthColours, colours, cv::NORM_INF), 0.0);
        }

        PoseImageList loaded;
        loadImageSequence(dir.path().string(), "poses.txt", loaded, true);
        ASSERT_EQ(loaded.size(), 1u);
        const cv::Mat frame = loaded[0]->image().image().mat();
        ASSERT_EQ(frame.type(), CV_8UC4);
        ASSERT_EQ(frame.size(), expected.size());
        EXPECT_EQ(cv::norm(frame, expected, cv::NORM_INF), 0.0);
    }
}

TEST_F(RecordFolder, ACutOffBitmapIsRefusedOrDecodedAsTheImageDecoderDoes)
{
    const cv::Mat picture(8, 8, CV_8UC4, cv::Scalar(1, 2, 3, 4));
    std::vector<uchar> encoded;
    ASSERT_TRUE(cv::imencode(".bmp", picture, encoded));
    // 10 bytes end inside the 14-byte file header, 54 is that header plus a 40-byte info header,
    // and the last length loses 5 of the 256 pixel bytes.
    for (const std::size_t kept : {std::size_t(10), std::size_t(54), encoded.size() - 5}) {
        SCOPED_TRACE(kept);
        testsupport::TempDir dir;
        writeFile(dir / "0000.bmp", std::string(encoded.begin(), encoded.begin() + std::ptrdiff_t(kept)));
        writeFile(dir / "poses.txt", "cov_poses\n1\n0 0 0 0 0 0 0 0 0\n");
        const cv::Mat truth = cv::imread((dir / "0000.bmp").string(), cv::IMREAD_ANYCOLOR);
        PoseImageList loaded;
        // The image library decides what each length should give: where it reads nothing the
        // loader must throw, and where it still returns a picture the loader must return a frame
        // of the same size.
        if (truth.empty()) {
            EXPECT_THROW(
                loadImageSequence(dir.path().string(), "poses.txt", loaded, true), std::runtime_error);
            continue;
        }
        loadImageSequence(dir.path().string(), "poses.txt", loaded, true);
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]->image().image().mat().size(), truth.size());
    }
}
