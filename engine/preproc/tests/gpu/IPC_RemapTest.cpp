/*
 * Draws small images through the remapping shader in a real OpenGL context and compares the pixels
 * read back with values computed on the CPU. A test builds an IPC_Remap, gives it identity maps,
 * adds stretch or colour-correction images where needed and passes it to render, which uploads the
 * input, processes it and downloads the output. With identity maps, what differs from the input
 * comes from the feature under test. The program is built by the first frame, so the settings made
 * before it must reach the shader later.
 */
#include "preproc/gpu/IPC_Remap.h"

#include "gpu/GpuTestSupport.h"

#include "foundation/image/CvBridge.h"
#include "render/gl/Texture2D.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using imgproc::IPC_Remap;

constexpr const char* kTag = "./imgproc/gpu/ipc_remap";
// With these sizes the column ramp peaks at 3 * 55 + 15 = 180. It is not saturated, so each column
// keeps a value of its own and there is room for adding 20.
constexpr int kRows = 16;
constexpr int kColumns = 56;

// The identity camera: output pixel (x, y) samples input pixel (x, y).
void setIdentityMaps(IPC_Remap& remap)
{
    // Two identity matrices and five distortion coefficients of zero leave each coordinate where
    // it is.
    remap.setMaps(cv::Mat::eye(3, 3, CV_64F), cv::Mat::eye(3, 3, CV_64F), cv::Mat::zeros(1, 5, CV_64F));
}

// GoogleTest creates a new fixture object for each test, so the input texture is shared by the
// renders within one test but not between tests.
class IpcRemapTest : public testsupport::GlTest {
protected:
    // Renders the input's region of interest into an output of the given
    // size and reads it back.
    cv::Mat render(IPC_Remap& remap, const cv::Mat& input, const cv::Rect& roi, cv::Size outputSize)
    {
        // Created on first use and then kept, so later renders also cover replacing the image of
        // an existing texture.
        if (!m_input)
            m_input = std::make_shared<oal::Texture2D>();
        m_input->setImage(core::createImageCvMatFromMat(input), true);
        // Set on every call, so that no region is left over from an earlier render.
        m_input->setRoi(core::Rect{roi.x, roi.y, std::uint32_t(roi.width), std::uint32_t(roi.height)});
        auto output = std::make_shared<oal::Texture2D>();
        output->setSize(std::uint32_t(outputSize.width), std::uint32_t(outputSize.height));
        output->setInternalFormat(GL_RGBA);
        remap.process(m_input, output);
        output->download();
        // The output texture goes out of scope on return, so the caller gets a copy of the pixels.
        return core::createMatFromImage(output->getImage()).clone();
    }
    cv::Mat render(IPC_Remap& remap, const cv::Mat& input)
    {
        return render(remap, input, cv::Rect(0, 0, input.cols, input.rows), input.size());
    }

    std::shared_ptr<oal::Texture2D> m_input;
};

double maxDifference(const cv::Mat& a, const cv::Mat& b)
{
    // The largest absolute difference in any channel of any pixel, alpha included.
    return cv::norm(a, b, cv::NORM_INF);
}

TEST_F(IpcRemapTest, IdentityMapsCopyTheRegionOfInterestOntoTheWholeOutput)
{
    const cv::Mat input = gputest::columnRamp(kRows, kColumns, 4);
    for (const cv::Rect roi :
        {cv::Rect(0, 0, kColumns, kRows), cv::Rect(5, 3, 40, 10), cv::Rect(16, 6, 8, 8)}) {
        IPC_Remap remap(false);
        setIdentityMaps(remap);
        // The output has the region's size, so pixels map one to one. For the region at (5, 3)
        // output pixel (0, 0) must show input pixel (5, 3), which is 3 * 5 + 3 = 18.
        const cv::Mat output = render(remap, input, roi, roi.size());
        ASSERT_EQ(output.size(), roi.size());
        EXPECT_LE(maxDifference(output, input(roi)), 1.0) << "roi at " << roi.x << ", " << roi.y;
    }
}

TEST_F(IpcRemapTest, ProgramIsBuiltByTheFirstFrameAndAfterEachRelease)
{
    testsupport::RecordingLog log;
    // Counts the builds so far by the message that each one logs.
    const auto initialisations = [&log] {
        const auto messages = log.messages();
        return std::count_if(messages.begin(), messages.end(),
            [](const auto& m) { return m.tag == kTag && m.text == "IPC_Remap initialized"; });
    };
    const cv::Mat input = gputest::columnRamp(kRows, kColumns, 4);
    IPC_Remap remap(false);
    setIdentityMaps(remap);
    // Set while there is no program yet, so the value has to be kept until the first frame builds
    // one.
    remap.setStretchValue(2.0f);
    EXPECT_FALSE(remap.hasProgram());

    const cv::Mat first = render(remap, input);
    EXPECT_TRUE(remap.hasProgram());
    // A second frame must reuse the program, so the count stays at 1.
    render(remap, input);
    EXPECT_EQ(initialisations(), 1);

    // A rebuilt program gets every uniform again: the stretch still shows.
    for (const auto& message : log.messages())
        EXPECT_GT(message.level, BaseLogger::ELevel_Warning) << message.tag << ": " << message.text;

    // The object stays usable after the release: the next frame builds the program again, with the
    // maps and stretch set before.
    remap.releaseGl();
    EXPECT_FALSE(remap.hasProgram());
    const cv::Mat rebuilt = render(remap, input);
    EXPECT_EQ(initialisations(), 2);
    EXPECT_LE(maxDifference(rebuilt, first), 1.0);
    // With a stretch of 2, column 40 shows column 20, a difference of 60. Without this check, two
    // equally unstretched pictures would pass the comparison above.
    EXPECT_GT(maxDifference(first, input), 10.0) << "the stretch did not reach the shader";
}

TEST_F(IpcRemapTest, StretchScalesSourceColumnsAboutTheFirstColumn)
{
    const cv::Mat input = gputest::columnRamp(kRows, kColumns, 4);
    // Values above 1 widen the picture and values below 1 narrow it. Column 10 samples column 5
    // for 2, column 8 for 1.25 and column 12.5 for 0.8.
    for (const float stretchValue : {2.0f, 1.25f, 0.8f}) {
        IPC_Remap remap(false);
        setIdentityMaps(remap);
        remap.setStretchValue(stretchValue);
        EXPECT_EQ(remap.stretchValue(), stretchValue);
        const cv::Mat output = render(remap, input);
        // Output column x samples input column x / value.
        for (int x = 0; x < kColumns && x / stretchValue <= kColumns - 1; ++x) {
            const int row = 5;
            // The ramp is linear, so the formula also holds between two columns: for 0.8, column
            // 10 gives 3 * 12.5 + 5 = 42.5.
            const double expected = 3.0 * x / stretchValue + row;
            EXPECT_NEAR(output.at<cv::Vec4b>(row, x)[1], expected, 1.5)
                << "stretch value " << stretchValue << ", column " << x;
        }
    }
}

TEST_F(IpcRemapTest, EachCombinationOfBinarisingAndColourImagesDrawsItsOwnResult)
{
    enum class Result { Input, InputPlusTwenty, BlackAndWhite };
    struct Case {
        bool binarize;
        bool colourImages;
        Result result;
    };
    // Binarising decides the kind of output: with it on, the colour images no longer show as an
    // offset of 20.
    const Case cases[] = {
        {false, false, Result::Input},
        {false, true, Result::InputPlusTwenty},
        {true, false, Result::BlackAndWhite},
        {true, true, Result::BlackAndWhite},
    };
    const cv::Mat input = gputest::columnRamp(kRows, kColumns, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("binarize ") + (c.binarize ? "on" : "off") + ", colour images "
            + (c.colourImages ? "given" : "none"));
        IPC_Remap remap(c.binarize);
        setIdentityMaps(remap);
        // Slope 1 and intercept 20 in each channel simply add 20, which is easy to tell from the
        // plain input.
        if (c.colourImages)
            remap.setColorCorrectionMaps(cv::Mat(kRows, kColumns, CV_32FC3, cv::Scalar::all(1)),
                cv::Mat(kRows, kColumns, CV_32FC3, cv::Scalar::all(20)));
        const cv::Mat output = render(remap, input);
        // A shader that fails to build leaves no program, and its source is then printed with the
        // failure.
        ASSERT_TRUE(remap.hasProgram()) << remap.fragmentSource();
        EXPECT_EQ(remap.hasColorCorrection(), c.colourImages);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
                for (int k = 0; k < 3; ++k) {
                    const int in = input.at<cv::Vec4b>(y, x)[k];
                    const int out = output.at<cv::Vec4b>(y, x)[k];
                    switch (c.result) {
                    case Result::Input:
                        ASSERT_NEAR(out, in, 1) << "pixel " << x << ", " << y;
                        break;
                    case Result::InputPlusTwenty:
                        ASSERT_NEAR(out, std::min(in + 20, 255), 2) << "pixel " << x << ", " << y;
                        break;
                    case Result::BlackAndWhite:
                        // Checks only that there are no grey levels; which pixels turn black is
                        // left to BinarisingTurnsDarkStrokesBlackAndPaperWhite.
                        ASSERT_TRUE(out == 0 || out == 255) << "pixel " << x << ", " << y << " is " << out;
                        break;
                    }
                }
    }
}

// Left half and right half of an image of the frame's size.
cv::Mat halves(int type, const cv::Scalar& left, const cv::Scalar& right)
{
    cv::Mat image(kRows, kColumns, type, left);
    // With 56 columns the right half starts at column 28.
    image(cv::Rect(kColumns / 2, 0, kColumns - kColumns / 2, kRows)).setTo(right);
    return image;
}

TEST_F(IpcRemapTest, ColourCorrectionGivesInputTimesSlopePlusIntercept)
{
    struct Case {
        const char* name;
        cv::Mat slope;
        cv::Mat intercept;
        float scaleSlope;
    };
    // The colour slopes span 0.5 to 2.0, a range of 1.5, so the expected scale is 255 / 1.5 = 170.
    // Counting the alpha of 100 would widen the range to 99.5.
    const cv::Scalar leftSlope(1.0, 1.5, 0.5, 100.0);
    const cv::Scalar rightSlope(2.0, 1.0, 1.0, 100.0);
    const cv::Scalar leftIntercept(0, 10, 20, 0);
    const cv::Scalar rightIntercept(5, 0, -10, 0);
    const Case cases[] = {
        {"three channels", halves(CV_32FC3, leftSlope, rightSlope),
            halves(CV_32FC3, leftIntercept, rightIntercept), float(255.0 / 1.5)},
        // The alpha of 100 plays no part in the scale.
        {"four channels", halves(CV_32FC4, leftSlope, rightSlope),
            halves(CV_32FC4, leftIntercept, rightIntercept), float(255.0 / 1.5)},
        {"four-channel slope, three-channel intercept", halves(CV_32FC4, leftSlope, rightSlope),
            halves(CV_32FC3, leftIntercept, rightIntercept), float(255.0 / 1.5)},
        // A flat image has no range to spread and still comes back as itself.
        {"flat", cv::Mat(kRows, kColumns, CV_32FC3, cv::Scalar(1.5, 1.5, 1.5)),
            cv::Mat(kRows, kColumns, CV_32FC3, cv::Scalar(3, 3, 3)), 1.0f},
    };
    const cv::Mat input = gputest::columnRamp(kRows, kColumns, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPC_Remap remap(false);
        setIdentityMaps(remap);
        remap.setColorCorrectionMaps(c.slope, c.intercept);
        const cv::Mat output = render(remap, input);
        EXPECT_FLOAT_EQ(remap.scaleSlope(), c.scaleSlope);
        for (int y = 0; y < kRows; y += 5)
            for (int x = 0; x < kColumns; x += 3)
                for (int k = 0; k < 3; ++k) {
                    // The images have three or four channels depending on the case, so the pixel
                    // is found through the channel count instead of a fixed vector type.
                    const double slope = c.slope.ptr<float>(y)[x * c.slope.channels() + k];
                    const double intercept = c.intercept.ptr<float>(y)[x * c.intercept.channels() + k];
                    // Pixel (30, 5) holds 95 and lies in the right half, so its channels become
                    // 195, 95 and 85. Further right channel 0 exceeds 255 and is clamped: 162 * 2
                    // + 5 = 329 at (54, 0).
                    const double expected
                        = std::clamp(input.at<cv::Vec4b>(y, x)[k] * slope + intercept, 0.0, 255.0);
                    EXPECT_NEAR(output.at<cv::Vec4b>(y, x)[k], expected, 2.5)
                        << "pixel " << x << ", " << y << ", channel " << k;
                }
    }
}

TEST_F(IpcRemapTest, UnusableColourImagesLeaveFramesUndistortedButUncorrected)
{
    testsupport::RecordingLog log;
    IPC_Remap remap(false);
    setIdentityMaps(remap);
    // Double-precision colour images with alpha: their colours cannot be separated.
    remap.setColorCorrectionMaps(cv::Mat(kRows, kColumns, CV_64FC4, cv::Scalar::all(2)),
        cv::Mat(kRows, kColumns, CV_64FC4, cv::Scalar::all(0)));
    const cv::Mat input = gputest::columnRamp(kRows, kColumns, 4);
    const cv::Mat output = render(remap, input);
    // Bad images neither throw nor stop the drawing; they are dropped and an error is logged. A
    // slope of 2 that was applied after all would double the values.
    EXPECT_FALSE(remap.hasColorCorrection());
    EXPECT_LE(maxDifference(output, input), 1.0);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Colour-correction images cannot be used"));
}

TEST_F(IpcRemapTest, BinarisingTurnsDarkStrokesBlackAndPaperWhite)
{
    // Bright paper with one dark stroke two columns wide.
    cv::Mat page(32, 64, CV_8UC4, cv::Scalar(230, 230, 230, 255));
    page.colRange(20, 22).setTo(cv::Scalar(60, 60, 60, 255));
    for (const bool colourImages : {false, true}) {
        SCOPED_TRACE(colourImages ? "with colour images" : "without colour images");
        IPC_Remap remap(true);
        setIdentityMaps(remap);
        // A slope of 0.5 takes the paper from 230 to 115 and the stroke from 60 to 30. The picture
        // must still split into the same black and white.
        if (colourImages)
            remap.setColorCorrectionMaps(cv::Mat(32, 64, CV_32FC3, cv::Scalar::all(0.5)),
                cv::Mat(32, 64, CV_32FC3, cv::Scalar::all(0)));
        const cv::Mat output = render(remap, page);
        for (int y = 0; y < 32; y += 7) {
            EXPECT_EQ(output.at<cv::Vec4b>(y, 20), cv::Vec4b(0, 0, 0, 255));
            EXPECT_EQ(output.at<cv::Vec4b>(y, 21), cv::Vec4b(0, 0, 0, 255));
            // Columns 5 and 45 lie well away from the stroke, one on each side of it.
            EXPECT_EQ(output.at<cv::Vec4b>(y, 45), cv::Vec4b(255, 255, 255, 255));
            EXPECT_EQ(output.at<cv::Vec4b>(y, 5), cv::Vec4b(255, 255, 255, 255));
        }
    }
}

} // namespace
