/*
 * Hand-computable tests of four checks on a list of feature associations: how far it spreads, how
 * much of the overlap it supports, how well it reprojects and how plausible it is as an edge.
 * Small builders make the feature lists, and pairs() links equal indices, so the order in which a
 * test adds features decides which ones are associated. The checks return a verdict and write
 * measurements through reference arguments, and the tests look at both, because a right verdict
 * can hide a wrong number.
 */
#include <tracking/match/AssociationChecks.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::pose2;

PointFeature pixelFeature(int px, int py, int score = 40)
{
    PointFeature f;
    f.px = px;
    f.py = py;
    f.x = px;
    f.y = py;
    f.score = score;
    return f;
}

// Associations pairing index i with index i.
AssociationList pairs(int count)
{
    // Both feature lists need at least count entries, since the checks throw for an index outside
    // them.
    AssociationList list;
    for (int i = 0; i < count; ++i)
        list.push_back({i, i, 2.0f});
    return list;
}

struct SpreadCase {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
    unsigned minCount;
    bool expected;
    bool rectangleWritten;
};

TEST(CheckAssociationSpread, TellsLinesFromAreasAndBlobs)
{
    // The failing rows are long and thin: a row, a diagonal and a band 80 wide but 4 high. The
    // blob spans only 2 by 2 and still passes, so a small extent alone must not fail a set.
    const SpreadCase cases[] = {
        {"fewer than the minimum", {{0, 0}, {50, 0}}, 3, true, false},
        {"one row", {{0, 7}, {10, 7}, {25, 7}, {60, 7}}, 3, false, true},
        {"slanted line", {{0, 0}, {10, 10}, {20, 20}, {40, 40}}, 3, false, true},
        {"3 x 3 blob", {{10, 10}, {12, 10}, {10, 12}, {12, 12}, {11, 11}}, 3, true, true},
        {"area", {{0, 0}, {40, 0}, {0, 30}, {40, 30}, {20, 15}}, 3, true, true},
        {"narrow band", {{0, 0}, {80, 0}, {0, 4}, {80, 4}}, 3, false, true},
    };
    for (const auto& c : cases) {
        std::vector<PointFeature> first;
        for (const auto& [x, y] : c.pixels)
            first.push_back(pixelFeature(x, y));
        // No real rectangle has a width of -1, so the value marks one left untouched. With two
        // pixels and a minimum of 3 the check answers true without measuring, and the mark has to
        // survive.
        cv::RotatedRect rectangle(cv::Point2f(-1, -1), cv::Size2f(-1, -1), 0);
        EXPECT_EQ(checkAssociationSpread(pairs(int(first.size())), first, first, 5, c.minCount, rectangle),
            c.expected)
            << c.name;
        EXPECT_EQ(rectangle.size.width != -1.0f, c.rectangleWritten) << c.name;
    }
}

// Pixels of 0.1 scan units; the pose moves the second image 3 units (30
// pixels) to the right of the first, so first pixel u shows at u - 30 in the
// second image.
const affine2 kPixelToFrame{0.1, 0, 0, 0.1, 0, 0};
const pose2 kShift{3.0, 0.0, 0.0};

// count features at pixel column u (rows spread inside the border) with the
// given score.
void addColumn(std::vector<PointFeature>& features, int u, int count, int score = 40)
{
    // Rows go 20, 23, 26 and so on. The largest count in use, 20, ends at row 77, still inside a
    // border of 15 in an image 100 high.
    for (int i = 0; i < count; ++i)
        features.push_back(pixelFeature(u, 20 + 3 * i, score));
}

struct SupportCase {
    const char* name;
    int associations;
    int secondScore;
    bool expected;
    float supportFirst;
    float supportSecond;
};

TEST(CheckOverlapSupport, MeasuresTheAssociatedShareOfTheOverlapOnBothSides)
{
    // One pair among 10 overlapping features gives 0.1, among 20 it gives 0.05, both under the
    // limit of 0.15. Two pairs lift the first side to 0.2, and one side is enough. With scores of
    // 0 the second support is infinite and passes on its own.
    const SupportCase cases[] = {
        {"too little on both sides", 1, 40, false, 0.1f, 0.05f},
        {"enough on the first side", 2, 40, true, 0.2f, 0.1f},
        {"the limit itself passes", 3, 40, true, 0.3f, 0.15f},
        {"second side without scores", 1, 0, true, 0.1f, INFINITY},
    };
    for (const auto& c : cases) {
        // First: 10 features that land inside the second image, 5 that land
        // left of it. Second: 20 that land inside the first, 7 beyond it.
        std::vector<PointFeature> first;
        // The overlapping column goes in first so that the low indices of pairs() fall on it.
        // Column 60 shows at 30 in the second image and column 20 at -10; second column 80 shows
        // at 110 in the first, past its width of 100.
        addColumn(first, 60, 10);
        addColumn(first, 20, 5);
        std::vector<PointFeature> second;
        addColumn(second, 30, 20, c.secondScore);
        addColumn(second, 80, 7, c.secondScore);
        float supportFirst = 0;
        float supportSecond = 0;
        // The pixel-to-frame map goes in directly here, while checkReprojectionError and
        // checkEdgePlausibility are given its inverse.
        EXPECT_EQ(checkOverlapSupport(pairs(c.associations), first, second, kShift, kPixelToFrame, 100, 0.15f,
                      100, supportFirst, supportSecond, 15),
            c.expected)
            << c.name;
        EXPECT_FLOAT_EQ(supportFirst, c.supportFirst) << c.name;
        EXPECT_FLOAT_EQ(supportSecond, c.supportSecond) << c.name;
    }
}

// Solves q = a * p + t for p on each axis: scale 0.05 with offset -8 becomes scale 20 with offset
// 160. Neither scale may be zero.
affine2 inverse(const affine2& t)
{
    // Pixel-to-frame maps here are scale and offset only.
    return affine2{1.0 / t.a00, 0, 0, 1.0 / t.a11, -t.tx / t.a00, -t.ty / t.a11};
}

TEST(CheckReprojectionError, AveragesThePixelDistancesAgainstTheLimit)
{
    const affine2 pixelToFrame{0.05, 0, 0, 0.05, -8, -6};
    const pose2 pose{0.4, -0.3, 0.2};
    const std::vector<PointFeature> first{
        pixelFeature(100, 80), pixelFeature(140, 95), pixelFeature(120, 130)};
    // Second features on the whole pixels nearest to where the pose puts the
    // first ones; the exact distances to those are the expected errors.
    std::vector<PointFeature> second;
    double expectedSum = 0.0;
    for (const auto& f : first) {
        // Undoes the pose by subtracting its translation and rotating by -phi, then returns to
        // pixels. Feature (100, 80) sits at (-3, -2) in the frame, becomes (-3.4, -1.7), turns to
        // about (-3.67, -0.99) and lands at pixel (86.6, 100.2). Its partner goes to (87, 100), an
        // error of about 0.44.
        const double mx = pixelToFrame.a00 * f.px + pixelToFrame.tx - pose.x;
        const double my = pixelToFrame.a11 * f.py + pixelToFrame.ty - pose.y;
        const double u
            = (std::cos(pose.phi) * mx + std::sin(pose.phi) * my - pixelToFrame.tx) / pixelToFrame.a00;
        const double v
            = (-std::sin(pose.phi) * mx + std::cos(pose.phi) * my - pixelToFrame.ty) / pixelToFrame.a11;
        // Rounding shifts a coordinate by at most half a pixel, so no distance exceeds about 0.71
        // and the mean has to stay below 1.2.
        second.push_back(pixelFeature(int(std::lround(u)), int(std::lround(v))));
        expectedSum += std::hypot(u - second.back().px, v - second.back().py);
    }
    float mean = 0;
    EXPECT_TRUE(checkReprojectionError(pairs(3), first, second, pose, inverse(pixelToFrame), mean, 1.2f));
    EXPECT_NEAR(mean, expectedSum / 3.0, 1e-5);
    EXPECT_GT(mean, 0.0f);

    // The same features under a pose a pixel off fail the limit.
    const pose2 wrong{pose.x + 0.1, pose.y, pose.phi};
    // A shift of 0.1 at 0.05 per pixel is 2 pixels. Rounding can take back at most 0.71 of that,
    // so the mean stays near 1.29 or above and must break the limit.
    EXPECT_FALSE(checkReprojectionError(pairs(3), first, second, wrong, inverse(pixelToFrame), mean, 1.2f));
    EXPECT_GT(mean, 1.2f);
}

TEST(CheckReprojectionError, LimitIsInclusiveAndAnEmptySetFails)
{
    // Identity pose and transform: the error is the plain pixel distance.
    const std::vector<PointFeature> first{pixelFeature(10, 10), pixelFeature(20, 20)};
    const std::vector<PointFeature> second{pixelFeature(11, 10), pixelFeature(20, 22)};
    float mean = 0;
    EXPECT_TRUE(checkReprojectionError(pairs(2), first, second, pose2{}, affine2{}, mean, 1.5f));
    EXPECT_EQ(mean, 1.5f);
    EXPECT_FALSE(checkReprojectionError(pairs(2), first, second, pose2{}, affine2{}, mean, 1.4f));
    // Without pairs there is no mean: the verdict is false and the number is NaN.
    EXPECT_FALSE(checkReprojectionError({}, first, second, pose2{}, affine2{}, mean, 1.5f));
    EXPECT_TRUE(std::isnan(mean));
}

TEST(AssociationChecks, RefuseAssociationsOutsideTheFeatureLists)
{
    const std::vector<PointFeature> features{pixelFeature(1, 1), pixelFeature(2, 2), pixelFeature(3, 3)};
    // Index 3 is one past the end of three features. It stands between valid pairs, so looking at
    // only the first or last entry would miss it.
    const AssociationList bad{{0, 0, 1.0f}, {1, 3, 1.0f}, {2, 2, 1.0f}};
    cv::RotatedRect rectangle;
    float a = 0, b = 0, c = 0, d = 0;
    EXPECT_THROW(checkAssociationSpread(bad, features, features, 5, 3, rectangle), std::out_of_range);
    EXPECT_THROW(
        checkOverlapSupport(bad, features, features, {}, {}, 10, 0.1f, 10, a, b, 0), std::out_of_range);
    EXPECT_THROW(checkReprojectionError(bad, features, features, {}, {}, a, 1.0f), std::out_of_range);
    EXPECT_THROW(checkEdgePlausibility(bad, features, features, {}, {}, 10, 0, 0, 0, 0, 10, a, b, c, d, 0),
        std::out_of_range);
}

struct PlausibilityCase {
    const char* name;
    std::vector<int> scoresA; // first-image features inside the overlap
    std::vector<int> scoresB;
    int associations;
    float maxCoverageGap;
    bool expected;
    float coverageFirst;
    float coverageSecond;
};

TEST(CheckEdgePlausibility, JudgesCoverageOnBothSides)
{
    const std::vector<int> ten(10, 50);
    const std::vector<int> sixteen(16, 50);
    const std::vector<int> twenty(20, 50);
    const std::vector<int> forty(40, 50);
    const std::vector<int> eight(8, 50);
    // Coverage is pairs over counted features: 6 pairs give 6 / 10 = 0.6 and 6 / 16 = 0.375. With
    // 4 pairs, 0.4 and 0.25 differ by 0.15, which fails a gap of 0.1 and passes 0.2. In the row
    // with weak features five of A's ten drop out, leaving 4 / 5 = 0.8.
    const PlausibilityCase cases[] = {
        {"equal coverages 0.4 pass on the gap", ten, ten, 4, 0.25f, true, 0.4f, 0.4f},
        {"0.6 and 0.375 pass whatever the gap", ten, sixteen, 6, 0.0f, true, 0.6f, 0.375f},
        {"0.4 and 0.25 fail on a narrow gap", ten, sixteen, 4, 0.1f, false, 0.4f, 0.25f},
        {"0.4 and 0.25 pass a wider gap", ten, sixteen, 4, 0.2f, true, 0.4f, 0.25f},
        {"exactly half the count fails", ten, twenty, 6, 1.0f, false, 0.6f, 0.3f},
        {"both below the minimum", ten, ten, 1, 1.0f, false, 0.1f, 0.1f},
        {"one side below the minimum for both", ten, forty, 2, 1.0f, false, 0.2f, 0.05f},
        {"counts too unequal", eight, twenty, 4, 1.0f, false, 0.5f, 0.2f},
        {"coverage capped at 1", ten, ten, 12, 0.0f, true, 1.0f, 1.0f},
        // B's weakest score is 30: A's features below it are not counted.
        {"weak features left out", {10, 10, 10, 10, 10, 30, 30, 30, 30, 30},
            {30, 30, 30, 30, 30, 30, 30, 30, 30, 30}, 4, 0.5f, true, 0.8f, 0.4f},
        {"nothing of the first image in the overlap", {}, ten, 4, 1.0f, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // Identity pose and transform: features in the middle are inside,
        // the ones at column 2 are inside the image but not the border.
        std::vector<PointFeature> first;
        std::vector<PointFeature> second;
        for (const int score : c.scoresA)
            first.push_back(pixelFeature(50, 50, score));
        for (const int score : c.scoresB)
            second.push_back(pixelFeature(50, 50, score));
        // Padding gives every pair an existing index without adding to the overlap, as column 2
        // and row 2 lie outside the border of 15. Its score of 99 is above all others, so it can't
        // become a list's weakest.
        while (int(first.size()) < c.associations)
            first.push_back(pixelFeature(2, 50, 99));
        while (int(second.size()) < c.associations)
            second.push_back(pixelFeature(50, 2, 99));
        float coverageFirst = -5, coverageSecond = -5, meanFirst = -5, meanSecond = -5;
        EXPECT_EQ(checkEdgePlausibility(pairs(c.associations), first, second, pose2{}, affine2{}, 100, 0.15f,
                      c.maxCoverageGap, 0.075f, 0.5f, 100, coverageFirst, coverageSecond, meanFirst,
                      meanSecond, 15),
            c.expected)
            << c.name;
        EXPECT_FLOAT_EQ(coverageFirst, c.coverageFirst) << c.name;
        EXPECT_FLOAT_EQ(coverageSecond, c.coverageSecond) << c.name;
        if (c.scoresA.empty()) {
            // With no features to average, the mean is reported as -1, which differs from the -5
            // of an output never written.
            EXPECT_EQ(meanFirst, -1.0f) << c.name;
        }
    }
}

TEST(CheckEdgePlausibility, MeanScoresAndTheOverlapFollowThePose)
{
    // The pose shifts the second image 30 pixels right: first features at
    // column 60 land inside it, those at column 20 do not.
    std::vector<PointFeature> first;
    // Averaging the whole lists would give 60 and 30 instead of 30 and 50, so a wrong overlap
    // shows in the means. The overlapping features come first and take all four pairs, hence a
    // first coverage of 4 / 4.
    addColumn(first, 60, 4, 30);
    addColumn(first, 20, 4, 90);
    std::vector<PointFeature> second;
    addColumn(second, 30, 4, 50);
    addColumn(second, 80, 4, 10);
    float coverageFirst = 0, coverageSecond = 0, meanFirst = 0, meanSecond = 0;
    EXPECT_TRUE(checkEdgePlausibility(pairs(4), first, second, kShift, inverse(kPixelToFrame), 100, 0.15f,
        0.25f, 0.075f, 0.5f, 100, coverageFirst, coverageSecond, meanFirst, meanSecond, 15));
    EXPECT_FLOAT_EQ(meanFirst, 30.0f);
    EXPECT_FLOAT_EQ(meanSecond, 50.0f);
    EXPECT_FLOAT_EQ(coverageFirst, 1.0f);
}

} // namespace
