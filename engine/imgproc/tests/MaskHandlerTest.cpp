/*
 * Checks a mask of one byte per pixel that fades from 255 inside to low values at the borders, and
 * the writing of it into one channel of a four-channel frame. The handler gets its size first,
 * then resetMask or fillMask sets the values, and applyToChannel copies them to every fourth byte
 * of each row. Row padding and the other channels must keep their bytes.
 */
#include <testsupport/RecordingLog.h>

#include <imgproc/processing/MaskHandler.h>

#include <gtest/gtest.h>

#include <vector>

using imgproc::MaskHandler;

TEST(MaskHandler, RampsFallTowardsTheBorders)
{
    MaskHandler handler(100, 100);
    // The first margin is the left ramp and the third the right one; top and bottom are both 15
    // here.
    handler.resetMask(MaskHandler::Margins{20, 15, 30, 15});
    const cv::Mat& mask = handler.mask();
    EXPECT_EQ(mask.at<std::uint8_t>(50, 0), 0);
    // Halfway along the left ramp: 255 * 10 / 20 = 127.5, cut to 127.
    EXPECT_EQ(mask.at<std::uint8_t>(50, 10), 127);
    for (int col = 20; col <= 70; ++col)
        ASSERT_EQ(mask.at<std::uint8_t>(50, col), 255) << col;
    // The right ramp counts down the columns that remain: 255 * 29 / 30 gives 246 here and 255 * 1
    // / 30 gives 8 in the last column. So it ends above zero, while the left ramp starts at zero.
    EXPECT_EQ(mask.at<std::uint8_t>(50, 71), 246);
    EXPECT_EQ(mask.at<std::uint8_t>(50, 99), 8);
    EXPECT_EQ(mask.at<std::uint8_t>(0, 0), 0);
    EXPECT_EQ(mask.at<std::uint8_t>(0, 5), 0) << "top ramp";
    EXPECT_EQ(mask.at<std::uint8_t>(99, 50), 17) << "bottom ramp ends at 255 / B";
}

TEST(MaskHandler, WritesOnlyTheChosenChannel)
{
    MaskHandler handler(8, 4);
    handler.fillMask(200);
    const int step = 8 * 4 + 4;
    std::vector<std::uint8_t> frame(std::size_t(step) * 4);
    // The frame has 144 bytes, so each one holds its own index and none is 200 beforehand.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = std::uint8_t(i % 251);
    const auto before = frame;
    handler.applyToChannel(frame.data(), step, 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c) {
                const std::size_t i = std::size_t(y) * step + x * 4 + c;
                ASSERT_EQ(frame[i], c == 3 ? 200 : before[i]) << x << ", " << y << ", " << c;
            }
    // Row padding stays as it was.
    EXPECT_EQ(frame[32], before[32]);

    const auto applied = frame;
    testsupport::takeLogged(BaseLogger::ELevel_Warning);
    // Valid channels are 0 to 3. Each call outside them logs one warning and leaves the frame
    // alone.
    handler.applyToChannel(frame.data(), step, 4);
    handler.applyToChannel(frame.data(), step, -1);
    EXPECT_EQ(frame, applied);
    const std::string line = "./imgproc/processing//maskhandler_opencv: Channel out of bounds";
    EXPECT_EQ(testsupport::takeLogged(BaseLogger::ELevel_Warning), (std::vector<std::string>{line, line}));
}

// The ramps of a mask, into each channel of frames whose widths leave a tail
// after the vector steps: exactly the mask there, every other byte as it was.
TEST(MaskHandler, EveryChannelTakesTheMaskAtEveryWidth)
{
    for (const int width : {3, 16, 37})
        for (int channel = 0; channel < 4; ++channel) {
            SCOPED_TRACE(testing::Message() << width << " wide, channel " << channel);
            const int height = 6;
            MaskHandler handler(width, height);
            // The side ramps fit even the narrowest frame: width 3 gives 2 on the left and 1 on
            // the right.
            handler.resetMask(MaskHandler::Margins{width / 3 + 1, 2, width / 4 + 1, 2});
            const int step = width * 4 + 8;
            std::vector<std::uint8_t> frame(std::size_t(step) * height);
            for (std::size_t i = 0; i < frame.size(); ++i)
                frame[i] = std::uint8_t(i * 37 % 253);
            const auto before = frame;
            handler.applyToChannel(frame.data(), step, channel);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < step; ++x) {
                    const std::size_t i = std::size_t(y) * step + x;
                    // Here x counts bytes, so x / 4 is the pixel and x % 4 the channel; the last 8
                    // bytes of a row are padding.
                    const bool masked = x < width * 4 && x % 4 == channel;
                    ASSERT_EQ(frame[i], masked ? handler.mask().at<std::uint8_t>(y, x / 4) : before[i])
                        << "byte " << x << " of row " << y;
                }
        }
}
