/*
 * Checks binary descriptors against pixel comparisons redone by hand. A pattern is a list of point
 * pairs in a square patch; for each feature where the pattern fits inside the image, bit j says
 * whether the first point of pair j is strictly darker than the second. Tables map the feature's
 * index to its descriptor, so features that don't fit are simply absent. Later tests build on that
 * definition: shifted or turned images must give equal descriptors, updating a table must equal
 * computing it afresh, and Hamming distances must equal a plain bit count. Noise and patterns come
 * from fixed seeds, so failures repeat.
 */
#include <tracking/match/BriefDescriptor.h>

#include <foundation/logging/BaseLogger.h>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <bitset>
#include <random>
#include <stdexcept>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::SharedIplImage;

ImageWithTransform grayFrom(const cv::Mat& pixels)
{
    // pixels has to be single-channel 8-bit to match the image created here. The transform is the
    // default one, as descriptors are compared in pixel positions only.
    SharedIplImage image = SharedIplImage::create(pixels.cols, pixels.rows, IPL_DEPTH_8U, 1);
    pixels.copyTo(image.mat());
    return ImageWithTransform(image, affine2{}, 0, 0);
}

cv::Mat smoothNoise(int width, int height, unsigned seed)
{
    // Seeds OpenCV's global generator, so the noise depends on the seed alone and not on earlier
    // tests. The upper bound of randu is exclusive, which gives values 0 to 255.
    cv::theRNG().state = seed;
    cv::Mat pixels(height, width, CV_8UC1);
    cv::randu(pixels, 0, 256);
    cv::GaussianBlur(pixels, pixels, cv::Size(5, 5), 1.5);
    return pixels;
}

PointFeature featureAt(int px, int py)
{
    PointFeature feature;
    feature.px = px;
    feature.py = py;
    return feature;
}

std::vector<PointFeature> gridFeatures(int width, int height, int spacing)
{
    std::vector<PointFeature> features;
    for (int y = 0; y < height; y += spacing)
        for (int x = 0; x < width; x += spacing)
            features.push_back(featureAt(x, y));
    return features;
}

BriefPattern seededPattern(int pairs)
{
    // A new engine with a fixed seed on each call, so equal pair counts give equal patterns. Tests
    // rely on this when they ask for the same pattern twice.
    std::mt19937 engine(0);
    return generateBriefPattern(engine, EBriefSampling_Gaussian, pairs);
}

TEST(BriefDescriptor, OnlyFeaturesWhosePatternFitsGetADescriptor)
{
    // One pair from (5, 8) to (25, 20) of the 31-wide patch: relative to the
    // centre the points reach 10 left, 10 right, 7 up and 5 down.
    BriefPattern pattern;
    // With the centre at (15, 15), the two points lie at offsets (-10, -7) and (10, 5). In a 40 by
    // 30 image the pattern therefore fits for columns 10 to 29 and rows 7 to 24.
    pattern.addPair(5, 8, 25, 20);
    cv::Mat pixels(30, 40, CV_8UC1, cv::Scalar(50));
    pixels.at<std::uint8_t>(0, 0) = 10; // first point of the feature at (10, 7)
    pixels.at<std::uint8_t>(12, 20) = 90; // its second point
    const ImageWithTransform gray = grayFrom(pixels);

    struct Case {
        int px, py;
        bool described;
    };
    // Each limit is tried on its last fitting value and one step beyond: 29 + 10 = 39 is the last
    // column, 30 + 10 = 40 is outside. The last two features lie outside the image themselves.
    const Case cases[] = {{10, 7, true}, {9, 7, false}, {10, 6, false}, {29, 24, true}, {30, 24, false},
        {29, 25, false}, {-3, 12, false}, {45, 40, false}};
    std::vector<PointFeature> features;
    for (const auto& c : cases)
        features.push_back(featureAt(c.px, c.py));
    DescriptorTable64 table = makeDescriptorTable<BriefDescriptor64>();
    computeBriefDescriptors(gray, features, pattern, table);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The key is the position in the feature list, not a running number of described features,
        // so skipped features leave gaps.
        EXPECT_EQ(table.count(static_cast<std::int32_t>(i)), cases[i].described ? 1u : 0u)
            << cases[i].px << ", " << cases[i].py;
        EXPECT_EQ(briefPatternFits(pattern, cases[i].px, cases[i].py, 40, 30), cases[i].described);
    }
    EXPECT_EQ(table.at(0), 1u) << "10 is darker than 90";
    // Feature 3 compares (19, 17) with (39, 29), both at the background value of 50.
    EXPECT_EQ(table.at(3), 0u) << "equal pixels give 0";
}

TEST(BriefDescriptor, BitsAnswerStrictlyDarkerInPairOrder)
{
    // Row 15 of the patch rises from left to right, except for two equal
    // neighbours at columns 20 and 21.
    cv::Mat pixels(31, 31, CV_8UC1, cv::Scalar(0));
    // Values climb from 0 to 150 in steps of 5, so the expected bit of a pair follows from its
    // column order.
    for (int c = 0; c < 31; ++c)
        pixels.at<std::uint8_t>(15, c) = static_cast<std::uint8_t>(5 * c);
    pixels.at<std::uint8_t>(15, 20) = 200;
    pixels.at<std::uint8_t>(15, 21) = 200;
    const ImageWithTransform gray = grayFrom(pixels);

    BriefPattern pattern;
    std::vector<bool> expected;
    // Each comparison appears in both directions. A pair and its reverse give 1 and 0 when the
    // pixels differ, but 0 and 0 for the equal columns 20 and 21, which tells strictly darker from
    // darker or equal.
    const std::pair<int, int> comparisons[] = {{1, 2}, {2, 1}, {20, 21}, {21, 20}, {0, 30}, {30, 0}};
    for (int round = 0; round < 22; ++round) // 132 pairs, more than a 128-bit descriptor holds...
        for (const auto& [a, b] : comparisons) {
            if (pattern.pairs.size() == 128)
                break;
            // The six comparisons don't divide evenly into 64, so the second word holds a
            // different bit sequence from the first and swapped words would show.
            pattern.addPair(a, 15, b, 15);
            const int va = pixels.at<std::uint8_t>(15, a);
            const int vb = pixels.at<std::uint8_t>(15, b);
            expected.push_back(va < vb);
        }
    // The patch is as large as the image, so only the feature at the centre is sure to fit.
    DescriptorTable table = makeDescriptorTable<BriefDescriptor128>();
    computeBriefDescriptors(gray, {featureAt(15, 15)}, pattern, table);
    ASSERT_EQ(table.size(), 1u);
    const BriefDescriptor128 descriptor = table.at(0);
    // Bit j sits in word j / 64 at position j % 64: pair 70 is bit 6 of the second word.
    for (std::size_t j = 0; j < expected.size(); ++j)
        EXPECT_EQ(((descriptor[j / 64] >> (j % 64)) & 1u) != 0, expected[j]) << "bit " << j;

    // ...so the 64-bit table refuses the same pattern outright.
    DescriptorTable64 small = makeDescriptorTable<BriefDescriptor64>();
    EXPECT_THROW(computeBriefDescriptors(gray, {featureAt(15, 15)}, pattern, small), std::runtime_error);
    // Cut to 64 pairs the pattern fits the small descriptor, which must then equal the first word
    // of the large one.
    pattern.pairs.resize(64);
    computeBriefDescriptors(gray, {featureAt(15, 15)}, pattern, small);
    EXPECT_EQ(small.at(0), descriptor[0]);
}

TEST(BriefDescriptor, EveryBitIsItsPairsComparisonForAnyPairCount)
{
    // Full-range noise, so that comparisons across 127 / 128 (where a signed
    // byte order would differ from the unsigned one) and between equal pixels
    // occur; pair counts about the 16-comparison groups and the 64-bit words.
    cv::theRNG().state = 21;
    cv::Mat pixels(70, 90, CV_8UC1);
    cv::randu(pixels, 0, 256);
    // The two flat areas give many equal pairs, and where they meet, comparisons of 127 with 128.
    // As signed bytes 128 would read as -128 and the order would flip.
    pixels(cv::Rect(40, 20, 20, 20)).setTo(cv::Scalar(128));
    pixels(cv::Rect(40, 40, 20, 10)).setTo(cv::Scalar(127));
    const ImageWithTransform gray = grayFrom(pixels);
    const std::vector<PointFeature> features = gridFeatures(90, 70, 3);
    for (const int pairs : {1, 15, 16, 17, 31, 48, 63, 64, 65, 100, 127, 128}) {
        // Seeding with the pair count gives each count its own pattern while keeping it
        // repeatable.
        std::mt19937 engine{std::uint32_t(pairs)};
        const BriefPattern base = generateBriefPattern(engine, EBriefSampling_Uniform, pairs);
        for (const BriefPattern& pattern : {base, rotateBriefPattern(base, 0.4f)}) {
            const int half = pattern.half();
            // A point index counts row by row through the patch: the quotient by side is the row,
            // the remainder the column. Subtracting half turns both into offsets from the feature.
            // With side 31, index 470 is row 15, column 5, which is 10 to the left of the centre.
            const auto pixel = [&](const PointFeature& f, std::uint16_t index) {
                return int(pixels.at<std::uint8_t>(
                    f.py + index / pattern.side - half, f.px + index % pattern.side - half));
            };
            DescriptorTable table = makeDescriptorTable<BriefDescriptor128>();
            computeBriefDescriptors(gray, features, pattern, table);
            // Without this the loop below could pass by having nothing to compare.
            ASSERT_GT(table.size(), 20u) << pairs;
            for (const auto& [index, descriptor] : table) {
                const PointFeature& f = features[std::size_t(index)];
                BriefDescriptor128 expected{};
                for (std::size_t j = 0; j < pattern.pairs.size(); ++j)
                    if (pixel(f, pattern.pairs[j].first) < pixel(f, pattern.pairs[j].second))
                        expected[j / 64] |= std::uint64_t{1} << (j % 64);
                ASSERT_EQ(descriptor, expected) << pairs << " pairs, feature " << index;
            }
            // Above 64 pairs the small table throws, so only the shorter patterns are tried in
            // both widths.
            if (pairs <= 64) {
                DescriptorTable64 small = makeDescriptorTable<BriefDescriptor64>();
                computeBriefDescriptors(gray, features, pattern, small);
                ASSERT_EQ(small.size(), table.size());
                for (const auto& [index, descriptor] : small)
                    EXPECT_EQ(descriptor, table.at(index)[0]) << pairs << " pairs, feature " << index;
            }
        }
    }
}

TEST(BriefDescriptor, PatternsReachingTheImagesEdgesKeepEveryBit)
{
    // Features at the corners of the region where the pattern fits: its
    // points then lie in the image's first and last rows and columns, where
    // reads in wider units than a pixel would leave the image.
    cv::theRNG().state = 5;
    cv::Mat pixels(64, 80, CV_8UC1);
    cv::randu(pixels, 0, 256);
    const ImageWithTransform gray = grayFrom(pixels);
    for (const int pairs : {64, 100, 128}) {
        const BriefPattern pattern = seededPattern(pairs);
        const int half = pattern.half();
        // The smallest column where the leftmost point is still at 0, and below the largest where
        // the rightmost is at the last column. For a pattern spanning columns 5 to 25 of a 31-wide
        // patch in an image 40 wide these are 15 - 5 = 10 and 40 - 1 - 25 + 15 = 29.
        const int left = half - pattern.minX;
        const int right = pixels.cols - 1 - pattern.maxX + half;
        const int top = half - pattern.minY;
        const int bottom = pixels.rows - 1 - pattern.maxY + half;
        // If the pattern were larger than the image, the range would be empty and the features
        // below wouldn't fit.
        ASSERT_LE(left, right);
        ASSERT_LE(top, bottom);
        std::vector<PointFeature> features;
        for (const int py : {top, top + 1, bottom - 1, bottom})
            for (const int px : {left, left + 1, right - 1, right})
                features.push_back(featureAt(px, py));
        DescriptorTable table = makeDescriptorTable<BriefDescriptor128>();
        computeBriefDescriptors(gray, features, pattern, table);
        // All 16 features must be described: an implementation that skips the edge to keep its
        // wide reads inside the image would lose some here.
        ASSERT_EQ(table.size(), features.size()) << pairs;
        for (const auto& [index, descriptor] : table) {
            const PointFeature& f = features[std::size_t(index)];
            const auto pixel = [&](std::uint16_t at) {
                return int(pixels.at<std::uint8_t>(
                    f.py + at / pattern.side - half, f.px + at % pattern.side - half));
            };
            BriefDescriptor128 expected{};
            for (std::size_t j = 0; j < pattern.pairs.size(); ++j)
                if (pixel(pattern.pairs[j].first) < pixel(pattern.pairs[j].second))
                    expected[j / 64] |= std::uint64_t{1} << (j % 64);
            EXPECT_EQ(descriptor, expected) << pairs << " pairs, feature at " << f.px << ", " << f.py;
        }
    }
}

TEST(BriefDescriptor, SameImageSameDescriptorsFromRunToRun)
{
    const ImageWithTransform gray = grayFrom(smoothNoise(96, 80, 3));
    const std::vector<PointFeature> features = gridFeatures(96, 80, 5);
    DescriptorTable first = makeDescriptorTable<BriefDescriptor128>();
    DescriptorTable second = makeDescriptorTable<BriefDescriptor128>();
    // The pattern is generated anew for each table, so the comparison covers pattern generation as
    // well as the descriptors.
    computeBriefDescriptors(gray, features, seededPattern(128), first);
    computeBriefDescriptors(gray, features, seededPattern(128), second);
    EXPECT_GT(first.size(), 50u);
    EXPECT_EQ(first, second);
}

TEST(BriefDescriptor, ShiftedImageGivesTheSameDescriptorsAtShiftedFeatures)
{
    const cv::Mat original = smoothNoise(80, 64, 5);
    // The original lies at (13, 9) in a larger black image, so a feature moved by the same amount
    // sees the same pixels.
    cv::Mat shifted(64 + 9, 80 + 13, CV_8UC1, cv::Scalar(0));
    original.copyTo(shifted(cv::Rect(13, 9, 80, 64)));
    const std::vector<PointFeature> features = gridFeatures(80, 64, 4);
    std::vector<PointFeature> moved = features;
    for (auto& feature : moved) {
        feature.px += 13;
        feature.py += 9;
    }
    const BriefPattern pattern = seededPattern(128);
    DescriptorTable before = makeDescriptorTable<BriefDescriptor128>();
    DescriptorTable after = makeDescriptorTable<BriefDescriptor128>();
    computeBriefDescriptors(grayFrom(original), features, pattern, before);
    computeBriefDescriptors(grayFrom(shifted), moved, pattern, after);
    ASSERT_FALSE(before.empty());
    // Goes through the table of the original only. A pattern that fits there also fits in the
    // larger image, but the reverse need not hold: near the old edges the black margin gives the
    // pattern extra room.
    for (const auto& [index, descriptor] : before) {
        ASSERT_EQ(after.count(index), 1u);
        EXPECT_EQ(after.at(index), descriptor);
    }
}

TEST(BriefDescriptor, TurnedPatternOnATurnedImageGivesTheSameDescriptors)
{
    // Clockwise, pixel (x, y) moves to (height - 1 - y, x), and a point at
    // (dx, dy) from a feature to (-dy, dx): the pattern turned by -pi/2.
    const cv::Mat original = smoothNoise(72, 60, 9);
    cv::Mat turned;
    cv::rotate(original, turned, cv::ROTATE_90_CLOCKWISE);
    const std::vector<PointFeature> features = gridFeatures(72, 60, 3);
    std::vector<PointFeature> turnedFeatures;
    // With 60 rows, the feature at (12, 21) moves to (59 - 21, 12) = (38, 12). The lists keep the
    // same order, so equal indices mean the same image point in both tables.
    for (const auto& feature : features)
        turnedFeatures.push_back(featureAt(original.rows - 1 - feature.py, feature.px));

    const BriefPattern base = seededPattern(128);
    const BriefPattern quarter = rotateBriefPattern(base, -1.5707963f);
    DescriptorTable before = makeDescriptorTable<BriefDescriptor128>();
    DescriptorTable after = makeDescriptorTable<BriefDescriptor128>();
    computeBriefDescriptors(grayFrom(original), features, base, before);
    computeBriefDescriptors(grayFrom(turned), turnedFeatures, quarter, after);
    std::size_t compared = 0;
    for (const auto& [index, descriptor] : before) {
        // A feature described in only one of the two tables has nothing to compare with and is
        // passed over; the count after the loop makes sure that enough were compared.
        if (after.count(index) == 0)
            continue;
        EXPECT_EQ(after.at(index), descriptor) << "feature " << index;
        ++compared;
    }
    EXPECT_GT(compared, 30u);
}

TEST(BriefDescriptor, UpdatingATurnedTableGivesTheTableOfTheNewTurn)
{
    // Features on a grid up to the border, so that some turns fit other
    // features than others.
    const ImageWithTransform gray = grayFrom(smoothNoise(120, 90, 11));
    const std::vector<PointFeature> features = gridFeatures(120, 90, 3);
    const BriefPattern base = seededPattern(128);
    const std::pair<float, float> turns[] = {
        {0.3f, 0.3f}, // no pair moves
        {0.3f, 0.3001f},
        {0.3f, 0.31f},
        {0.3f, 0.36f},
        {-0.05f, 0.05f},
        {0.3f, -0.4f}, // most pairs move: computed afresh
        {0.0f, 1.5707963f},
    };
    for (const auto& [from, to] : turns) {
        const BriefPattern before = rotateBriefPattern(base, from);
        const BriefPattern after = rotateBriefPattern(base, to);
        DescriptorTable table = makeDescriptorTable<BriefDescriptor128>();
        // The update needs a table made from the same image and features under the old pattern, as
        // it may keep bits whose pairs did not move.
        computeBriefDescriptors(gray, features, before, table);
        DescriptorTable expected = makeDescriptorTable<BriefDescriptor128>();
        computeBriefDescriptors(gray, features, after, expected);
        // Shows that the grid gives many described features, so that equality of the tables means
        // something.
        ASSERT_GT(expected.size(), 300u);

        // Besides changing bits, the update has to drop features the new turn no longer fits and
        // add those it newly fits, or the tables would differ in their keys.
        updateBriefDescriptors(gray, features, before, after, table);
        EXPECT_EQ(table, expected) << from << " to " << to;
    }

    // A table made under a base pattern is no turned one: computed afresh.
    DescriptorTable table = makeDescriptorTable<BriefDescriptor128>();
    // Here the old pattern is base itself and not a rotateBriefPattern result, unlike the 0.0 turn
    // in the table above.
    computeBriefDescriptors(gray, features, base, table);
    const BriefPattern turned = rotateBriefPattern(base, 0.2f);
    updateBriefDescriptors(gray, features, base, turned, table);
    DescriptorTable expected = makeDescriptorTable<BriefDescriptor128>();
    computeBriefDescriptors(gray, features, turned, expected);
    EXPECT_EQ(table, expected);
}

TEST(BriefDescriptor, HammingDistanceCountsDifferingBits)
{
    struct Case64 {
        BriefDescriptor64 a, b;
        int distance;
    };
    // 0b1011 and 0b0110 differ in 0b1101, three bits. The last row has its bits at opposite ends
    // of the word, so a count that drops the upper half would miss one.
    const Case64 cases64[] = {{0, 0, 0}, {0, ~0ull, 64}, {0b1011, 0b0110, 3}, {1ull << 63, 1, 2}};
    for (const auto& c : cases64) {
        EXPECT_EQ(hammingDistance(c.a, c.b), c.distance);
        EXPECT_EQ(hammingDistance(c.b, c.a), c.distance);
    }
    // 0xF0 against 0x0F differs in 8 bits and the second word adds 1, so both words must enter the
    // sum.
    const BriefDescriptor128 a{0xF0, 1ull << 40};
    const BriefDescriptor128 b{0x0F, 0};
    EXPECT_EQ(hammingDistance(a, b), 9);
    EXPECT_EQ(hammingDistance(a, a), 0);
    EXPECT_EQ(hammingDistance(BriefDescriptor128{0, 0}, BriefDescriptor128{~0ull, ~0ull}), 128);

    // Random descriptors against a count bit by bit.
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i) {
        const BriefDescriptor128 x{random(), random()};
        // Combining two draws with AND leaves about a quarter of the bits set, which varies the
        // density between the words.
        const BriefDescriptor128 y{random(), random() & random()};
        const auto differing
            = [](std::uint64_t u, std::uint64_t v) { return int(std::bitset<64>(u ^ v).count()); };
        ASSERT_EQ(hammingDistance(x[0], y[0]), differing(x[0], y[0]));
        ASSERT_EQ(hammingDistance(x, y), differing(x[0], y[0]) + differing(x[1], y[1]));
    }

    // A metric: the triangle inequality holds over real descriptors.
    DescriptorTable table = makeDescriptorTable<BriefDescriptor128>();
    // A spacing of 7 gives at most 10 by 10 features, which keeps the triple loop below a million
    // or so steps.
    computeBriefDescriptors(
        grayFrom(smoothNoise(64, 64, 1)), gridFeatures(64, 64, 7), seededPattern(128), table);
    for (const auto& [i, x] : table)
        for (const auto& [j, y] : table)
            for (const auto& [k, z] : table)
                ASSERT_LE(hammingDistance(x, z), hammingDistance(x, y) + hammingDistance(y, z));
}

TEST(BriefDescriptor, NothingToDescribeLeavesTheTableEmpty)
{
    const BriefPattern pattern = seededPattern(64);
    DescriptorTable64 table = makeDescriptorTable<BriefDescriptor64>();
    // Three inputs with nothing to describe: no features, no image, and an image with three
    // channels. Each must leave the table empty and not throw, unlike a pattern with too many
    // pairs.
    computeBriefDescriptors(grayFrom(smoothNoise(64, 64, 2)), {}, pattern, table);
    EXPECT_TRUE(table.empty());
    computeBriefDescriptors(ImageWithTransform(), {featureAt(32, 32)}, pattern, table);
    EXPECT_TRUE(table.empty());
    SharedIplImage colour = SharedIplImage::create(64, 64, IPL_DEPTH_8U, 3);
    colour.mat().setTo(cv::Scalar::all(0));
    computeBriefDescriptors(ImageWithTransform(colour, affine2{}, 0, 0), {featureAt(32, 32)}, pattern, table);
    EXPECT_TRUE(table.empty());
}

TEST(BriefDescriptor, TableFindsByFeatureAndKeepsItsRoomWhenCleared)
{
    DescriptorTable64 table = makeDescriptorTable<BriefDescriptor64>();
    // Index access adds a missing entry, as in a standard map. The larger key goes in first so
    // that insertion order and sorted order differ.
    table[7] = 0x70;
    table[2] = 0x20;
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(7), 0x70u);
    EXPECT_EQ(table.count(3), 0u);
    EXPECT_EQ(table.find(3), table.end());
    EXPECT_EQ(table.find(2)->second, 0x20u);
    // emplace on an existing key returns false and leaves the old value in place.
    EXPECT_FALSE(table.emplace(7, 1));
    EXPECT_EQ(table.at(7), 0x70u);
    std::vector<std::int32_t> order;
    for (const auto& [index, descriptor] : table)
        order.push_back(index);
    EXPECT_EQ(order, (std::vector<std::int32_t>{7, 2})) << "entries in the order they were added";

    // Reused frame after frame: cleared, it keeps its room.
    const std::size_t room = table.capacity();
    table.clear();
    EXPECT_TRUE(table.empty());
    // Clearing must also forget which keys were present, or the old entry for 7 would still be
    // found.
    EXPECT_EQ(table.count(7), 0u);
    EXPECT_EQ(table.capacity(), room);
    table[2] = 5;
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(2), 5u);
    // Index access would otherwise add the key, so a negative one is refused by an exception. at()
    // adds nothing and throws for any key that is absent, such as 9.
    EXPECT_THROW(table[-1], std::out_of_range);
    EXPECT_THROW(table.at(9), std::out_of_range);
}

} // namespace
