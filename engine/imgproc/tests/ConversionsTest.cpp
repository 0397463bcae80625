/*
 * Compares rotations, flips, gray conversion and the added alpha channel with results worked out
 * one pixel at a time. Random buffers go through the function under test, and a coordinate map
 * then names the source element that each destination element must equal. Source and destination
 * mostly have different row paddings, so a mixed-up step shows as wrong pixels. Unsupported flip
 * and rotation codes are logged, unsupported pixel types or orders throw, and the untouched
 * destination is checked against a copy taken before the calls.
 */
#include <testsupport/RecordingLog.h>

#include <imgproc/processing/Conversions.h>

#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace imgproc;
using core::EPixelType;

namespace {

// A test buffer with padded rows, filled with random bytes.
struct Buffer {
    int width, height, elementSize, step;
    std::vector<std::uint8_t> bytes;

    // The step counts bytes: 13 pixels of 3 bytes with padding 5 give 44. Since bytes is sized
    // from step, step has to stay declared before it. The padding is random too, and the fixed
    // seed repeats the same content in each run.
    Buffer(int w, int h, int element, int padding, unsigned seed)
        : width(w)
        , height(h)
        , elementSize(element)
        , step(w * element + padding)
        , bytes(std::size_t(step) * h)
    {
        std::mt19937 random(seed);
        for (auto& b : bytes)
            b = std::uint8_t(random());
    }
    const std::uint8_t* at(int row, int col) const { return bytes.data() + row * step + col * elementSize; }
    std::uint8_t* at(int row, int col) { return bytes.data() + row * step + col * elementSize; }
};

struct TypeRow {
    EPixelType type;
    int elementSize;
};

// Float rows must stay 4-byte aligned; 8-bit rows get odd paddings.
int padding(const TypeRow& type, int bytes)
{
    // Relies on the float types having the higher enumerator values. A padding of 5 becomes 20
    // bytes for them, so 13 one-channel floats take 52 + 20 = 72 bytes a row.
    return type.type >= core::EPixelType_float1 ? 4 * bytes : bytes;
}

const TypeRow kTypes[] = {
    {core::EPixelType_uchar1, 1},
    {core::EPixelType_uchar3, 3},
    {core::EPixelType_uchar4, 4},
    {core::EPixelType_float1, 4},
    {core::EPixelType_float3, 12},
};

// Where each destination pixel (row i, column j) comes from in a source of
// width w and height h, for the five rotation codes and the three flips.
struct Source {
    int row, col;
};
// For every code but 2 the destination is h wide and w high, so i runs below w and j below h. With
// w = 3, h = 2 and code 0, destination (0, 0) comes from source row 2 - 1 - 0 = 1, column 0, the
// 'd' of the example below.
Source rotated(int code, int i, int j, int w, int h)
{
    switch (code) {
    case 0:
        return {h - 1 - j, i};
    case 1:
        return {j, i};
    case 2:
        return {h - 1 - i, w - 1 - j};
    case 3:
        return {j, w - 1 - i};
    default:
        return {h - 1 - j, w - 1 - i};
    }
}
Source flipped(int code, int i, int j, int w, int h)
{
    // Code 0 reverses the rows, code 1 the columns and code 2 both.
    return {code == 1 ? i : h - 1 - i, code == 0 ? j : w - 1 - j};
}

void expectSameElement(const Buffer& dst, int i, int j, const Buffer& src, Source s)
{
    // Raw bytes are compared because random bytes can form a NaN, which differs from itself as a
    // float. A failed ASSERT leaves only this helper, so the caller's loops go on to the next
    // pixel.
    ASSERT_EQ(std::memcmp(dst.at(i, j), src.at(s.row, s.col), std::size_t(src.elementSize)), 0)
        << "destination (" << i << ", " << j << ")";
}

} // namespace

TEST(RotateImage, ThreeByTwoExample)
{
    // Rows (a, b, c) and (d, e, f).
    const std::uint8_t src[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    // The blank in the first string stands for no pixel and is stripped before the comparison.
    // That result is two pixels wide, so its rows read da, eb, fc.
    const char* expected[] = {"dae bfc", "adbecf", "fedcba", "cfbead", "fcebda"};
    for (int code = 0; code < 5; ++code) {
        const bool quarter = code != 2;
        std::uint8_t dst[6] = {};
        // The destination step follows the turned width: 2 bytes for a quarter turn or a
        // transpose, 3 for the half turn.
        rotateImage(src, 3, dst, quarter ? 2 : 3, 3, 2, core::EPixelType_uchar1, code);
        std::string want = expected[code];
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        EXPECT_EQ(std::string(reinterpret_cast<char*>(dst), 6), want) << "code " << code;
    }
}

TEST(RotateImage, MatchesReferenceForEveryTypeWithPaddedSteps)
{
    for (const auto& type : kTypes)
        for (int code = 0; code < 5; ++code) {
            SCOPED_TRACE(testing::Message() << "type " << type.type << " code " << code);
            const int w = 13, h = 7;
            const Buffer src(w, h, type.elementSize, padding(type, 5), 1);
            const bool quarter = code != 2;
            // Width and height change places except for the half turn: the 13 by 7 source becomes
            // 7 by 13.
            Buffer dst(quarter ? h : w, quarter ? w : h, type.elementSize, padding(type, 3), 2);
            rotateImage(src.bytes.data(), src.step, dst.bytes.data(), dst.step, w, h, type.type, code);
            for (int i = 0; i < dst.height; ++i)
                for (int j = 0; j < dst.width; ++j)
                    expectSameElement(dst, i, j, src, rotated(code, i, j, w, h));
        }
}

TEST(FlipImage, MatchesReferenceInPlaceAndOutOfPlace)
{
    // An odd height leaves a middle row without a partner when rows are swapped in place, an even
    // one does not; both are needed. The width of 9 always leaves such a middle column.
    for (const auto& type : kTypes)
        for (int code = 0; code < 3; ++code)
            for (int h : {6, 7}) {
                SCOPED_TRACE(testing::Message() << "type " << type.type << " code " << code << " h " << h);
                const int w = 9;
                const Buffer src(w, h, type.elementSize, padding(type, 3), 3);
                Buffer out(w, h, type.elementSize, padding(type, 1), 4);
                flipImage(src.bytes.data(), src.step, out.bytes.data(), out.step, w, h, type.type, code);
                Buffer inPlace = src;
                flipImageInPlace(inPlace.bytes.data(), inPlace.step, w, h, type.type, code);
                for (int i = 0; i < h; ++i)
                    for (int j = 0; j < w; ++j) {
                        expectSameElement(out, i, j, src, flipped(code, i, j, w, h));
                        expectSameElement(inPlace, i, j, src, flipped(code, i, j, w, h));
                    }
            }
}

TEST(FlipImage, BothAxesInPlaceIsAHalfTurn)
{
    // No padding here, because the whole byte vectors are compared at the end and random padding
    // would make them differ.
    const Buffer src(10, 5, 4, 0, 5);
    Buffer turned(10, 5, 4, 0, 6);
    rotateImage(
        src.bytes.data(), src.step, turned.bytes.data(), turned.step, 10, 5, core::EPixelType_uchar4, 2);
    Buffer flipped = src;
    flipImageInPlace(flipped.bytes.data(), flipped.step, 10, 5, core::EPixelType_uchar4, 2);
    EXPECT_EQ(flipped.bytes, turned.bytes);
}

TEST(FlipAndRotate, UnsupportedCodesWriteNothing)
{
    const Buffer src(4, 3, 1, 0, 7);
    // Four rows of four bytes have room for the turned 3 by 4 result as well as for the flipped 4
    // by 3 one.
    Buffer dst(4, 4, 1, 0, 8);
    const auto before = dst.bytes;
    // Takes out whatever was logged earlier, so that the final comparison sees just the three
    // lines of the calls below.
    testsupport::takeLogged(BaseLogger::ELevel_Error);
    rotateImage(src.bytes.data(), src.step, dst.bytes.data(), dst.step, 4, 3, core::EPixelType_uchar1, 5);
    flipImage(src.bytes.data(), src.step, dst.bytes.data(), dst.step, 4, 3, core::EPixelType_uchar1, 3);
    flipImageInPlace(dst.bytes.data(), dst.step, 4, 3, core::EPixelType_uchar1, -1);
    EXPECT_EQ(dst.bytes, before);
    const std::string line = "./imgproc/processing//conversions: This case is not supported";
    EXPECT_EQ(
        testsupport::takeLogged(BaseLogger::ELevel_Error), (std::vector<std::string>{line, line, line}));
    // The flip code 0 is valid here, so the exception comes from the unknown pixel type; a bad
    // code is merely logged.
    EXPECT_THROW(flipImage(src.bytes.data(), src.step, dst.bytes.data(), dst.step, 4, 3, EPixelType(9), 0),
        cv::Exception);
}

TEST(ConvertToGray, MatchesTheWeightedSum)
{
    struct Row {
        int channels, order;
        int red, green, blue; // channel positions
    };
    // Orders 1 and 2 belong to three channels, 3 and 4 to four. The odd ones have red first, the
    // even ones blue first.
    const Row rows[] = {{3, 1, 0, 1, 2}, {3, 2, 2, 1, 0}, {4, 3, 0, 1, 2}, {4, 4, 2, 1, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.order);
        const int w = 17, h = 5;
        const Buffer src(w, h, row.channels, 3, 9);
        Buffer dst(w, h, 1, 1, 10);
        if (row.channels == 3)
            convertRgbToGray(src.bytes.data(), src.step, dst.bytes.data(), dst.step, w, h, row.order);
        else
            convertRgbaToGray(src.bytes.data(), src.step, dst.bytes.data(), dst.step, w, h, row.order);
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j) {
                const std::uint8_t* p = src.at(i, j);
                const double y = 0.299 * p[row.red] + 0.587 * p[row.green] + 0.114 * p[row.blue];
                // One gray level of difference is allowed, since an integer approximation of the
                // weights may round differently from this sum.
                ASSERT_LE(std::abs(*dst.at(i, j) - std::lround(y)), 1) << i << ", " << j;
            }
    }
    const std::uint8_t red[] = {255, 0, 0};
    std::uint8_t gray = 0;
    convertRgbToGray(red, 3, &gray, 1, 1, 1, EPixelOrder_RGB);
    // 0.299 * 255 = 76.2 gives 76. Read as BGR, the same first byte counts as blue, and 0.114 *
    // 255 = 29.1 gives 29.
    EXPECT_EQ(gray, 76);
    convertRgbToGray(red, 3, &gray, 1, 1, 1, EPixelOrder_BGR);
    EXPECT_EQ(gray, 29);
}

TEST(ConvertToGray, OtherPixelOrdersThrowAndWriteNothing)
{
    const Buffer src(4, 2, 4, 0, 11);
    Buffer dst(4, 2, 1, 0, 12);
    const auto before = dst.bytes;
    // Each function gets an order that is valid only for the other one. The step of 12 reads the
    // four-channel buffer as rows of four 3-byte pixels.
    EXPECT_THROW(convertRgbToGray(src.bytes.data(), 12, dst.bytes.data(), dst.step, 4, 2, 3), cv::Exception);
    EXPECT_THROW(
        convertRgbaToGray(src.bytes.data(), src.step, dst.bytes.data(), dst.step, 4, 2, 2), cv::Exception);
    EXPECT_EQ(dst.bytes, before);
}

TEST(ConvertRgbToRgba, KeepsTheOrderAndAddsOpaqueAlpha)
{
    const Buffer src(6, 3, 3, 2, 13);
    Buffer dst(6, 3, 4, 4, 14);
    convertRgbToRgba(src.bytes.data(), src.step, dst.bytes.data(), dst.step, 6, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j) {
            ASSERT_EQ(std::memcmp(dst.at(i, j), src.at(i, j), 3), 0);
            // The destination started out random, so a conversion that left the fourth byte alone
            // would fail here.
            ASSERT_EQ(dst.at(i, j)[3], 255);
        }
}
