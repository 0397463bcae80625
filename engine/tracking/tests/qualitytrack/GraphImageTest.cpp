/*
 * Checks a graph image's stored frame data, its descriptor cache, its inverse transform and the
 * lossless packing of its gray pixels. The helpers build the same noise image, feature grid and
 * pattern on each call, so results from separate calls can be compared. Descriptors come from the
 * gray image, the feature list and a pattern, and stay cached until a recompute is asked for. The
 * packing tests hand pixels to a GrayStore and compare what is read back with clones taken
 * beforehand. The last of them also follow which packed images still hold the slab, since that
 * decides where the next one lies.
 */
#include <tracking/qualitytrack/GraphImage.h>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

namespace {

using namespace Core::Registration::QualityTrack::GraphOptimization;
using namespace Core::Registration::Matching::FeatureBased;
using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::SharedIplImage;

// The matrix is a header over the image's own memory, so filling and blurring it changes the image
// that is returned.
ImageWithTransform noiseImage(int width, int height)
{
    SharedIplImage image = SharedIplImage::create(width, height, IPL_DEPTH_8U, 1);
    cv::Mat pixels = image.mat();
    // Resetting the generator's state makes each call with the same size yield the same pixels,
    // whatever ran before.
    cv::theRNG().state = 11;
    cv::randu(pixels, 0, 256);
    // Source and target have the same size and type, so OpenCV keeps the buffer and the blurred
    // result stays in the image.
    cv::GaussianBlur(pixels, pixels, cv::Size(5, 5), 1.5);
    return ImageWithTransform(image, affine2{}, 0, 0);
}

// Places a feature at each sixth pixel from the corner on. For 80 by 64 that is x = 0 to 78 (14
// columns) and y = 0 to 60 (11 rows), 154 features, some of them right on the border.
std::shared_ptr<GraphImage::FeatureList> gridFeatures(int width, int height)
{
    auto features = std::make_shared<GraphImage::FeatureList>();
    for (int y = 0; y < height; y += 6)
        for (int x = 0; x < width; x += 6) {
            PointFeature feature;
            feature.px = x;
            feature.py = y;
            features->push_back(feature);
        }
    return features;
}

// The generator is seeded afresh on each call, so two calls give the same pattern. Its 128 tests
// have to match the BriefDescriptor128 table that is filled directly further down.
BriefPattern qualityPattern()
{
    std::mt19937 engine(0);
    return generateBriefPattern(engine, EBriefSampling_Gaussian, 128);
}

GraphImage frameImage()
{
    // The values differ from each other and from the defaults, so a constructor that swapped or
    // dropped an argument would show.
    const affine2 transform{0.1, 0.0, 0.0, 0.1, 5.0, -2.0};
    return GraphImage(7, noiseImage(80, 64), transform, 123456789012, 3, -1.5, 2.5, gridFeatures(80, 64));
}

TEST(GraphImage, DefaultImageIsEmptyAndDescribesNothing)
{
    GraphImage image;
    EXPECT_EQ(image.getId(), 0);
    EXPECT_TRUE(image.getGrayImage().isEmpty());
    // A default image reports -1 for a size never measured, while one constructed around an empty
    // gray image reports 0.
    EXPECT_EQ(image.getWidth(), -1);
    EXPECT_EQ(image.getHeight(), -1);
    EXPECT_EQ(image.getTimestamp(), 0);
    EXPECT_EQ(image.getTag(), 0);
    EXPECT_EQ(image.getOffset(), cv::Point2d(0.0, 0.0));
    ASSERT_NE(image.getFeatures(), nullptr);
    EXPECT_TRUE(image.getFeatures()->empty());
    const affine2& t = image.getTransform();
    EXPECT_EQ(std::vector<double>({t.a00, t.a01, t.a10, t.a11, t.tx, t.ty}),
        std::vector<double>({1, 0, 0, 1, 0, 0}));

    // The order matters: the request in between makes the cache valid. An empty table is a valid
    // result too, so validity can't be read from whether the table has entries.
    EXPECT_FALSE(image.hasValidDescriptors());
    EXPECT_TRUE(image.getDescriptors(qualityPattern()).empty());
    EXPECT_TRUE(image.hasValidDescriptors());
}

TEST(GraphImage, FullConstructorKeepsTheFrameAndMeasuresItsGrayImage)
{
    const GraphImage image = frameImage();
    EXPECT_EQ(image.getId(), 7);
    EXPECT_EQ(image.getWidth(), 80);
    EXPECT_EQ(image.getHeight(), 64);
    EXPECT_EQ(image.getTimestamp(), 123456789012);
    EXPECT_EQ(image.getTag(), 3);
    EXPECT_EQ(image.getOffset(), cv::Point2d(-1.5, 2.5));
    EXPECT_EQ(image.getTransform().tx, 5.0);
    EXPECT_EQ(image.getFeatureCount(), gridFeatures(80, 64)->size());

    // Without a gray image, or without a feature list, there is nothing to describe.
    GraphImage blind(8, ImageWithTransform(), affine2{}, 0, 0, 0.0, 0.0, gridFeatures(80, 64));
    EXPECT_EQ(blind.getWidth(), 0);
    EXPECT_EQ(blind.getHeight(), 0);
    EXPECT_TRUE(blind.getDescriptors(qualityPattern()).empty());
    // A null feature list is accepted and counts as no features.
    GraphImage featureless(9, noiseImage(80, 64), affine2{}, 0, 0, 0.0, 0.0, nullptr);
    EXPECT_EQ(featureless.getFeatureCount(), 0u);
    EXPECT_TRUE(featureless.getDescriptors(qualityPattern()).empty());
    EXPECT_TRUE(featureless.hasValidDescriptors());
}

TEST(GraphImage, DescriptorsAreComputedOnceUnlessAskedAgain)
{
    GraphImage image = frameImage();
    const BriefPattern pattern = qualityPattern();
    // Held by value, so the forced recompute below can't change what it is compared with.
    const DescriptorTable first = image.getDescriptors(pattern);
    ASSERT_FALSE(first.empty());
    // The same computation done outside the graph image, which shows that the cache holds exactly
    // its result.
    DescriptorTable direct = makeDescriptorTable<BriefDescriptor128>();
    computeBriefDescriptors(image.getGrayImage(), *image.getFeatures(), pattern, direct);
    EXPECT_EQ(first, direct);

    // Turn the pixels over behind the cache's back: only a recompute sees it.
    cv::Mat pixels = image.getGrayImage().image().mat();
    // Inverting the gray levels turns around each comparison of two unequal pixels, so descriptors
    // computed afresh have to differ.
    cv::bitwise_not(pixels, pixels);
    EXPECT_EQ(image.getDescriptors(pattern), first);
    const DescriptorTable second = image.getDescriptors(pattern, true);
    // The features are unchanged, so the table keeps its length and only its bits differ.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);
    // The forced result has replaced the cached one, and an unforced call now returns it.
    EXPECT_EQ(image.getDescriptors(pattern), second);
}

TEST(GraphImage, CopiesSharePixelsAndFeaturesButNotTheCache)
{
    GraphImage original = frameImage();
    const BriefPattern pattern = qualityPattern();
    const DescriptorTable cached = original.getDescriptors(pattern);

    GraphImage copy = original;
    EXPECT_EQ(copy.getGrayImage().get(), original.getGrayImage().get());
    EXPECT_EQ(copy.getFeatures(), original.getFeatures());
    EXPECT_TRUE(copy.hasValidDescriptors());
    EXPECT_EQ(copy.getDescriptors(pattern), cached);

    // Forces the copy to replace its table with one for another pattern, which must not reach the
    // original's cache.
    copy.getDescriptors(rotateBriefPattern(pattern, 0.3f), true);
    // The plain pattern is passed here, yet the table for the rotated one comes back: a valid
    // cache answers without comparing patterns. Changing the pattern therefore takes a forced
    // recompute.
    EXPECT_NE(copy.getDescriptors(pattern), cached);
    EXPECT_EQ(original.getDescriptors(pattern), cached);

    GraphImage assigned;
    assigned = original;
    EXPECT_EQ(assigned.getId(), 7);
    EXPECT_EQ(assigned.getDescriptors(pattern), cached);
}

TEST(GraphImage, InverseTransformMapsFramePointsBackToPixels)
{
    // Each linear part has a determinant other than zero, so an inverse exists. In the second case
    // pixel (17, -3) maps to frame point (12.85, 30.15), and the inverse has to bring it back,
    // mirrored y axis and offset included.
    const affine2 cases[] = {
        {2, 0, 0, 2, 0, 0}, {0.05, 0, 0, -0.05, 12, 30},
        {0.0866, -0.05, 0.05, 0.0866, -4, 7}, // turned by 30 degrees and scaled
        {1, 0.5, 0, 1, 3, -3}, // sheared
    };
    for (const auto& transform : cases) {
        const GraphImage image(1, ImageWithTransform(), transform, 0, 0, 0.0, 0.0, nullptr);
        const affine2 inverse = image.getInverseLinearTransform();
        for (const cv::Point2d pixel : {cv::Point2d(0, 0), cv::Point2d(17, -3), cv::Point2d(640, 480)}) {
            const cv::Point2d frame(transform.a00 * pixel.x + transform.a01 * pixel.y + transform.tx,
                transform.a10 * pixel.x + transform.a11 * pixel.y + transform.ty);
            const cv::Point2d back(inverse.a00 * frame.x + inverse.a01 * frame.y + inverse.tx,
                inverse.a10 * frame.x + inverse.a11 * frame.y + inverse.ty);
            EXPECT_NEAR(back.x, pixel.x, 1e-9);
            EXPECT_NEAR(back.y, pixel.y, 1e-9);
        }
    }
    // Powers of two have exact inverses in floating point, so this case can be compared without a
    // tolerance.
    const GraphImage doubled(1, ImageWithTransform(), affine2{2, 0, 0, 2, 0, 0}, 0, 0, 0.0, 0.0, nullptr);
    const affine2 half = doubled.getInverseLinearTransform();
    EXPECT_EQ(
        std::vector<double>({half.a00, half.a01, half.a10, half.a11}), std::vector<double>({0.5, 0, 0, 0.5}));
}

TEST(GraphImage, PackedGrayReadsTheSameAndLetsItsPixelsGo)
{
    auto store = std::make_shared<GrayStore>();
    GraphImage image = frameImage();
    const cv::Mat before = image.getGrayImage().image().mat().clone();
    const BriefPattern pattern = qualityPattern();
    // Computed on a temporary copy so that the image's own cache stays empty. Otherwise the
    // comparison after packing would read cached descriptors and never touch the unpacked pixels.
    const DescriptorTable unpackedDescriptors = GraphImage(image).getDescriptors(pattern);
    // This extra holder keeps the original pixels alive after packing, so their use count can
    // still be read and their address can't be given to the unpacked image.
    const SharedIplImage held = image.getGrayImage().image();
    // Counted with both this handle and the graph image holding the pixels; packing must take away
    // exactly one holder.
    const long holders = held.useCount();
    const affine2 grayTransform = image.getGrayImage().transform();

    image.packGray(store);
    ASSERT_TRUE(image.isGrayPacked());
    EXPECT_EQ(held.useCount(), holders - 1) << "the graph image no longer holds the pixels";
    // Reading through a copy shows that the packed state is carried along when a graph image is
    // copied.
    GraphImage copy = image;
    const ImageWithTransform& gray = copy.getGrayImage();
    ASSERT_FALSE(gray.isEmpty());
    EXPECT_EQ(gray.image().width(), 80);
    EXPECT_EQ(gray.image().height(), 64);
    EXPECT_EQ(cv::norm(gray.image().mat(), before, cv::NORM_INF), 0.0) << "packed without loss";
    EXPECT_EQ(gray.transform().a00, grayTransform.a00);
    EXPECT_EQ(gray.transform().tx, grayTransform.tx);
    EXPECT_NE(gray.image().get(), held.get()) << "unpacked into pixels of its own";
    EXPECT_EQ(copy.getDescriptors(pattern), unpackedDescriptors);
    EXPECT_EQ(copy.getWidth(), 80);
    EXPECT_EQ(copy.getHeight(), 64);
}

TEST(GraphImage, ManyPackedImagesReadBackEachItsOwnPixels)
{
    // More images than the store keeps unpacked at once, read in turn and
    // in pairs, as matching reads them.
    auto store = std::make_shared<GrayStore>();
    std::vector<GraphImage> images;
    std::vector<cv::Mat> originals;
    for (int i = 0; i < int(GrayStore::kUnpacked) * 2 + 3; ++i) {
        SharedIplImage pixels = SharedIplImage::create(48, 32, IPL_DEPTH_8U, 1);
        cv::Mat mat = pixels.mat();
        // A seed of its own gives each image different pixels, so a mix-up between images shows as
        // a difference.
        cv::theRNG().state = std::uint64_t(100 + i);
        cv::randu(mat, 0, 256);
        originals.push_back(mat.clone());
        images.emplace_back(
            i, ImageWithTransform(pixels, affine2{}, i, 0), affine2{}, 0, 0, 0.0, 0.0, nullptr);
        images.back().packGray(store);
        ASSERT_TRUE(images.back().isGrayPacked());
    }
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i + 1 < images.size(); ++i) {
            // Both references are held before either is checked: reading the second image must not
            // invalidate or overwrite the first.
            const ImageWithTransform& first = images[i].getGrayImage();
            const ImageWithTransform& second = images[i + 1].getGrayImage();
            ASSERT_FALSE(first.isEmpty());
            ASSERT_FALSE(second.isEmpty());
            EXPECT_EQ(first.tagA(), int(i));
            EXPECT_EQ(cv::norm(first.image().mat(), originals[i], cv::NORM_INF), 0.0) << "image " << i;
            EXPECT_EQ(cv::norm(second.image().mat(), originals[i + 1], cv::NORM_INF), 0.0)
                << "image " << i + 1;
        }
    store->clear();
    EXPECT_EQ(cv::norm(images[3].getGrayImage().image().mat(), originals[3], cv::NORM_INF), 0.0)
        << "read again after the store let its unpacked images go";
}

TEST(GraphImage, PackedImagesLieInOneSlabWhichIsFilledAgainOnceNoneHoldsIt)
{
    GrayStore store;
    std::vector<cv::Mat> originals;
    // Appends a clone to originals on each call, so originals[i] belongs to image i only while the
    // calls run in order from 0.
    const auto image = [&](int i) {
        SharedIplImage pixels = SharedIplImage::create(48, 32, IPL_DEPTH_8U, 1);
        cv::Mat mat = pixels.mat();
        cv::theRNG().state = std::uint64_t(200 + i);
        cv::randu(mat, 0, 256);
        originals.push_back(mat.clone());
        return ImageWithTransform(pixels, affine2{}, i, 0);
    };
    std::vector<std::shared_ptr<const PackedGray>> packed;
    for (int i = 0; i < 6; ++i) {
        packed.push_back(store.pack(image(i)));
        ASSERT_TRUE(packed.back());
    }
    // One after another, none over another.
    for (std::size_t i = 1; i < packed.size(); ++i) {
        EXPECT_EQ(packed[i]->slab, packed[0]->slab);
        // Each image starts at the byte where the one before it ends, with no gap.
        EXPECT_EQ(packed[i]->bytes, packed[i - 1]->bytes + packed[i - 1]->size) << i;
    }
    for (std::size_t i = 0; i < packed.size(); ++i)
        EXPECT_EQ(cv::norm(store.unpacked(packed[i]).image().mat(), originals[i], cv::NORM_INF), 0.0) << i;
    // Only the address is kept, not a share of the slab, so it doesn't delay the reuse tested
    // below.
    const std::uint8_t* const start = packed[0]->bytes;

    // While one packed image holds the slab, what comes next goes after it.
    std::shared_ptr<const PackedGray> kept = packed.back();
    // Releases the first five images, but the sixth still holds the slab. Image 6 must then go
    // after the sixth and not into the room at the front.
    packed.clear();
    store.clear();
    auto next = store.pack(image(6));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->bytes, kept->bytes + kept->size);
    EXPECT_EQ(cv::norm(store.unpacked(kept).image().mat(), originals[5], cv::NORM_INF), 0.0);

    // Once none holds it, its room serves again from the start.
    kept.reset();
    // Both remaining images have to be released before packing again, as either one would keep the
    // slab in use.
    next.reset();
    store.clear();
    const auto again = store.pack(image(7));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes, start);
    EXPECT_EQ(cv::norm(store.unpacked(again).image().mat(), originals[7], cv::NORM_INF), 0.0);
}

// Packing an image without pixels is allowed and leaves it as it was, still empty and not marked
// as packed.
TEST(GraphImage, AnImageWithoutPixelsStaysUnpacked)
{
    auto store = std::make_shared<GrayStore>();
    GraphImage empty(1, ImageWithTransform(), affine2{}, 0, 0, 0.0, 0.0, nullptr);
    empty.packGray(store);
    EXPECT_FALSE(empty.isGrayPacked());
    EXPECT_TRUE(empty.getGrayImage().isEmpty());
}

} // namespace
