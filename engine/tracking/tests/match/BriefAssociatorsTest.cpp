/*
 * Runs the fast and the quality associator on synthetic views of one textured page, where the true
 * motion between two views is known. Each frame carries its pixels, its features and an id per
 * feature naming the page point it came from, so a pairing is right when the ids agree. The tests
 * predict a pose, let an associator match, then compare count and correctness. Both associators
 * keep descriptor tables between calls, so several tests call one object repeatedly and use a
 * fresh one as the control. The default random generator is seeded before each test because the
 * consensus search draws from it.
 */
#include "SyntheticFrames.h"

#include <tracking/match/BriefAssociatorFast.h>
#include <tracking/match/BriefAssociatorQuality.h>

#include <foundation/util/DefaultShuffle.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using namespace Core::Registration::Matching::FeatureBased::Associator;
using Core::CoreTypes::FeatureImage;
using Core::Registration::QualityTrack::GraphOptimization::GraphImage;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// Measurement noise handed to the associators, in frame units: 0.45 of a pixel.
const double kSigma = 0.45 * synthetic::kPixel;
constexpr int kSupporterUncertainty = 4;

// The view's page placement: a motion of the view, moved into the page.
cv::Matx23d inPage(const cv::Matx23d& motion)
{
    // Only the translation column changes, so the rotation stays as given. Since every view gets
    // the same offset, it cancels between two views and the relative motion is exactly the one
    // passed in.
    cv::Matx23d m = motion;
    m(0, 2) += 100;
    m(1, 2) += 100;
    return m;
}

// features.list and features.ids run in parallel: the id at an index names the page point of the
// feature at that index. Anything that reorders or filters one must do the same to the other.
struct Frame {
    cv::Mat pixels;
    synthetic::Features features;
    std::shared_ptr<FeatureImage> image;
};

Frame makeFrame(const cv::Mat& texture, const std::vector<cv::Point2d>& points, const cv::Matx23d& motion,
    int auxLabel = 0)
{
    // Pixels and features come from the same placement, so features sit on the texture they belong
    // to. auxLabel steers the fast associator: the tests use 0 for a single plain try, 1 for
    // several motions and 3 for turned patterns.
    Frame frame;
    frame.pixels = synthetic::view(texture, inPage(motion));
    frame.features = synthetic::features(points, inPage(motion));
    const auto gray = synthetic::grayImage(frame.pixels);
    frame.image
        = std::make_shared<FeatureImage>(gray, CovPose(), 0, 1, 0, auxLabel, 0, frame.features.list, gray);
    return frame;
}

// Takes standard deviations, in pixels for the position and in radians for the angle, and squares
// them into variances.
CovMatrix3 covariance(double pixels, double angle)
{
    return CovMatrix3::diagonal(
        std::pow(pixels * synthetic::kPixel, 2), std::pow(pixels * synthetic::kPixel, 2), angle * angle);
}

// Associations that pair the same page point in both frames.
int correctPairs(const AssociationList& list, const Frame& first, const Frame& second)
{
    int correct = 0;
    for (const auto& a : list)
        correct += first.features.ids[std::size_t(a.firstIndex)]
            == second.features.ids[std::size_t(a.secondIndex)];
    return correct;
}

class BriefAssociators : public ::testing::Test {
protected:
    // Reseeding before each test makes the random draws independent of which tests ran earlier.
    void SetUp() override { Utilities::seedDefaultGenerator(); }

    const cv::Mat texture = synthetic::page();
    const std::vector<cv::Point2d> points = synthetic::pagePoints(inPage(cv::Matx23d(1, 0, 0, 0, 1, 0)));
    // Has to stay below texture and points: members are initialised in declaration order and
    // makeFrame reads both.
    const Frame reference = makeFrame(texture, points, cv::Matx23d(1, 0, 0, 0, 1, 0));
};

TEST_F(BriefAssociators, FastAssociatorPairsTheFeaturesOfAShiftedFrame)
{
    const cv::Matx23d motion = synthetic::turned(0.0, 3, -2);
    const Frame current = makeFrame(texture, points, motion);
    BriefAssociatorFast associator(3, 0.6, 0.01);
    // Starts with two stale hypotheses, so the test also shows that the call replaces the contents
    // instead of appending.
    std::vector<AssociationList> hypotheses{{{1, 2, 3.0f}}, {}};
    const int found = associator.associate(*reference.image, *current.image, synthetic::poseOf(motion),
        covariance(1.1, 0.0014), kSupporterUncertainty, kSigma, hypotheses);
    ASSERT_EQ(hypotheses.size(), 1u) << "aux label 0 makes one hypothesis";
    EXPECT_EQ(found, int(hypotheses[0].size()));
    // At least four fifths of the page points must be matched; multiplying before dividing keeps
    // the integer arithmetic from losing the fraction.
    EXPECT_GT(found, int(points.size() * 8 / 10));
    EXPECT_EQ(correctPairs(hypotheses[0], reference, current), found);
}

TEST_F(BriefAssociators, FastAssociatorFindsATurnedFrameWithATurnedPattern)
{
    // A finer texture, whose descriptors do not survive half a radian of
    // turn: the base pattern finds nothing, the turned patterns do.
    const cv::Mat fine = synthetic::page(3, 1.0);
    const Frame fineReference = makeFrame(fine, points, cv::Matx23d(1, 0, 0, 0, 1, 0));
    for (const double angle : {0.5, -0.5}) {
        const cv::Matx23d motion = synthetic::turned(angle, 2, 1);
        // Both frames show identical pixels and differ only in the aux label, so any difference in
        // the outcome comes from the turned patterns that label 3 allows.
        const Frame plain = makeFrame(fine, points, motion, 0);
        const Frame turning = makeFrame(fine, points, motion, 3);
        const pose2 pose = synthetic::poseOf(motion);
        std::vector<AssociationList> hypotheses;

        BriefAssociatorFast associator(3, 0.6, 0.01);
        EXPECT_EQ(associator.associate(*fineReference.image, *plain.image, pose, covariance(1.1, 0.0014),
                      kSupporterUncertainty, kSigma, hypotheses),
            0)
            << angle;
        const int withTurn = associator.associate(*fineReference.image, *turning.image, pose,
            covariance(1.1, 0.0014), kSupporterUncertainty, kSigma, hypotheses);
        ASSERT_EQ(hypotheses.size(), 1u);
        EXPECT_GE(withTurn, 5) << angle;
        EXPECT_EQ(correctPairs(hypotheses[0], fineReference, turning), withTurn) << angle;
    }
}

TEST_F(BriefAssociators, FastAssociatorTriesEveryTurnBeforeGivingUp)
{
    // A featureless frame: no pattern finds anything, and the last try's
    // empty set is the answer.
    Frame blank = makeFrame(texture, points, synthetic::turned(0.0, 1, 1), 3);
    // On a uniform image no pixel is darker than another, so all descriptor bits are 0 and the
    // descriptors can't tell features apart. The feature list stays full, which makes this a
    // failure to match and not a case of empty input.
    const auto gray
        = synthetic::grayImage(cv::Mat(synthetic::kHeight, synthetic::kWidth, CV_8UC1, cv::Scalar(90)));
    blank.image = std::make_shared<FeatureImage>(gray, CovPose(), 0, 1, 0, 3, 0, blank.features.list, gray);
    BriefAssociatorFast associator(3, 0.6, 0.01);
    std::vector<AssociationList> hypotheses;
    EXPECT_EQ(associator.associate(*reference.image, *blank.image, pose2{}, covariance(1.1, 0.0014),
                  kSupporterUncertainty, kSigma, hypotheses),
        0);
    ASSERT_EQ(hypotheses.size(), 1u);
    EXPECT_TRUE(hypotheses[0].empty());
}

TEST_F(BriefAssociators, FastAssociatorSeparatesTwoMotions)
{
    // The left part of the frame moved by (3, -2), the rest by (8, -2), as
    // when the page slips under part of the window.
    const cv::Matx23d left = synthetic::turned(0.0, 3, -2);
    const cv::Matx23d right = synthetic::turned(0.0, 8, -2);
    Frame current = makeFrame(texture, points, left, 1);
    const Frame rightView = makeFrame(texture, points, right, 1);
    const int seam = synthetic::kWidth * 6 / 10;
    // colRange gives a view onto the same pixel data, so copying into it writes straight into
    // current. The image built by makeFrame is out of date from here on and is rebuilt further
    // down.
    rightView.pixels.colRange(seam, synthetic::kWidth)
        .copyTo(current.pixels.colRange(seam, synthetic::kWidth));
    synthetic::Features merged;
    std::vector<std::pair<Core::CoreTypes::PointFeature, int>> all;
    // Drops features close to the seam. A 31-wide pattern reaches 15 pixels to each side, so what
    // remains on either side reads pixels of one motion only.
    for (std::size_t i = 0; i < current.features.list->size(); ++i)
        if ((*current.features.list)[i].px < seam - 16)
            all.emplace_back((*current.features.list)[i], current.features.ids[i]);
    for (std::size_t i = 0; i < rightView.features.list->size(); ++i)
        if ((*rightView.features.list)[i].px >= seam + 16)
            all.emplace_back((*rightView.features.list)[i], rightView.features.ids[i]);
    // Sorts the joined halves by row, moving each feature together with its id. Being stable, the
    // sort leaves left features ahead of right ones within a row.
    std::stable_sort(
        all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first.py < b.first.py; });
    for (const auto& [f, id] : all) {
        merged.list->push_back(f);
        merged.ids.push_back(id);
    }
    current.features = merged;
    const auto gray = synthetic::grayImage(current.pixels);
    current.image = std::make_shared<FeatureImage>(gray, CovPose(), 0, 1, 0, 1, 0, merged.list, gray);

    BriefAssociatorFast associator(3, 0.6, 0.01);
    // The shifts 3 and 8 each lie 2.5 pixels from the predicted 5.5, within one standard deviation
    // of 3.5.
    std::vector<AssociationList> hypotheses;
    // Predicted between the two, wide enough for both.
    const int found = associator.associate(*reference.image, *current.image,
        synthetic::poseOf(synthetic::turned(0, 5.5, -2)), covariance(3.5, 0.0014), kSupporterUncertainty,
        kSigma, hypotheses);
    // Aux label 1 lets the associator return further motions; the returned count still covers the
    // first hypothesis alone.
    ASSERT_GE(hypotheses.size(), 2u);
    EXPECT_EQ(found, int(hypotheses[0].size()));
    const auto sideOf
        = [&](const Association& a) { return (*merged.list)[std::size_t(a.secondIndex)].px < seam; };
    for (std::size_t h = 0; h < 2; ++h) {
        // Also guards the access to the first element just below.
        ASSERT_GT(hypotheses[h].size(), 10u) << h;
        const bool firstSide = sideOf(hypotheses[h][0]);
        for (const auto& a : hypotheses[h])
            EXPECT_EQ(sideOf(a), firstSide) << "hypothesis " << h << " mixes the motions";
        EXPECT_EQ(correctPairs(hypotheses[h], reference, current), int(hypotheses[h].size()));
    }
    EXPECT_TRUE(sideOf(hypotheses[0][0])) << "the larger part comes first";
    // A feature of the second image may serve one motion only, so the two hypotheses must share no
    // second index.
    std::set<int> seen;
    for (const auto& a : hypotheses[0])
        seen.insert(a.secondIndex);
    for (const auto& a : hypotheses[1])
        EXPECT_EQ(seen.count(a.secondIndex), 0u);
}

TEST_F(BriefAssociators, FastAssociatorReusesTheLastCurrentTableAsTheNextReference)
{
    const cv::Matx23d first = synthetic::turned(0.0, 3, -2);
    const cv::Matx23d second = synthetic::turned(0.0, 6, -4);
    const Frame current = makeFrame(texture, points, first);
    const Frame next = makeFrame(texture, points, second);
    // The same frame handed back as the reference, its pixels gone: only a
    // table kept from the first call can still match it.
    const auto blank
        = synthetic::grayImage(cv::Mat(synthetic::kHeight, synthetic::kWidth, CV_8UC1, cv::Scalar(0)));
    // Passes on current's own feature list but black pixels, from which no useful descriptor can
    // be computed.
    const FeatureImage blankedCurrent(blank, CovPose(), 0, 2, 0, 0, 0, current.features.list, blank);
    // The step between the two frames: (6, -4) less (3, -2) is (3, -2).
    const pose2 step = synthetic::poseOf(synthetic::turned(0.0, 3, -2));

    std::vector<AssociationList> hypotheses;
    BriefAssociatorFast associator(3, 0.6, 0.01);
    ASSERT_GT(associator.associate(*reference.image, *current.image, synthetic::poseOf(first),
                  covariance(1.1, 0.0014), kSupporterUncertainty, kSigma, hypotheses),
        0);
    EXPECT_GT(associator.associate(blankedCurrent, *next.image, step, covariance(1.1, 0.0014),
                  kSupporterUncertainty, kSigma, hypotheses),
        int(points.size() * 8 / 10));

    // The control: without an earlier call there is no table to reuse, and the black reference
    // matches nothing. The matches above therefore came from the kept table.
    BriefAssociatorFast fresh(3, 0.6, 0.01);
    EXPECT_EQ(fresh.associate(blankedCurrent, *next.image, step, covariance(1.1, 0.0014),
                  kSupporterUncertainty, kSigma, hypotheses),
        0);
}

std::shared_ptr<GraphImage> graphImage(const Frame& frame, int id)
{
    // The id matters to the quality associator, which answers from its cached table when the same
    // id and angle return. Two different images in one test therefore need different ids.
    return std::make_shared<GraphImage>(id, synthetic::grayImage(frame.pixels), synthetic::pixelToFrame(), 0,
        0, 0.0, 0.0, frame.features.list);
}

TEST_F(BriefAssociators, QualityAssociatorMatchesAGraphImageTurnedToTheExpectedAngle)
{
    const cv::Matx23d motion = synthetic::turned(0.6, -4, 5);
    const Frame turnedFrame = makeFrame(texture, points, motion);
    auto first = graphImage(reference, 1);
    auto second = graphImage(turnedFrame, 2);
    const pose2 pose = synthetic::poseOf(motion);
    BriefAssociatorQuality associator(3, 0.7, 0.01);
    // A stale entry that must be gone afterwards, or the count and the correctness check would
    // disagree.
    AssociationList inliers{{5, 5, 5.0f}};

    const int found = associator.associate(
        *first, *second, pose, covariance(1.2, 0.0021), kSupporterUncertainty, 0.6, kSigma, inliers);
    EXPECT_EQ(found, int(inliers.size()));
    EXPECT_GT(found, int(points.size() / 2));
    EXPECT_EQ(correctPairs(inliers, reference, turnedFrame), found);

    // An unturned pattern finds little of it.
    const int unturned = associator.associate(
        *first, *second, pose, covariance(1.2, 0.0021), kSupporterUncertainty, 0.0, kSigma, inliers);
    // The same associator has just worked at angle 0.6, so this also shows that its kept table is
    // not reused unchanged for angle 0.
    EXPECT_LT(unturned, found / 2);
}

TEST_F(BriefAssociators, QualityAssociatorKeepsTheSecondImagesTableAcrossAngles)
{
    const cv::Matx23d motion = synthetic::turned(0.3, 2, 2);
    const Frame turnedFrame = makeFrame(texture, points, motion);
    auto first = graphImage(reference, 1);
    auto second = graphImage(turnedFrame, 2);
    const pose2 pose = synthetic::poseOf(motion);
    BriefAssociatorQuality associator(3, 0.7, 0.01);
    AssociationList inliers;
    // For other angles the kept table is brought to the new turn: what a
    // fresh associator finds.
    for (const double angle : {0.28, 0.33, 0.331, 0.25, 0.3}) {
        // The same draws of the consensus search for both.
        Utilities::seedDefaultGenerator();
        associator.associate(
            *first, *second, pose, covariance(1.2, 0.0021), kSupporterUncertainty, angle, kSigma, inliers);
        Utilities::seedDefaultGenerator();
        BriefAssociatorQuality fresh(3, 0.7, 0.01);
        AssociationList expected;
        fresh.associate(
            *first, *second, pose, covariance(1.2, 0.0021), kSupporterUncertainty, angle, kSigma, expected);
        ASSERT_EQ(inliers.size(), expected.size()) << angle;
        for (std::size_t i = 0; i < inliers.size(); ++i) {
            EXPECT_EQ(inliers[i].firstIndex, expected[i].firstIndex) << angle;
            EXPECT_EQ(inliers[i].secondIndex, expected[i].secondIndex) << angle;
        }
    }
    // Relies on the loop ending at 0.3: the next check asks for that angle again and expects the
    // count of the last pass.
    const int before = int(inliers.size());
    ASSERT_GT(before, 20);

    // Wipe the second image's pixels (shared with the graph image): the cached
    // table still answers for the same id and angle, a far angle does not (a
    // near one keeps the comparisons its turn leaves in place).
    cv::cvarrToMat(second->getGrayImage().get()).setTo(0);
    // The wipe goes through a header onto the image's own memory, so the graph image now holds
    // black pixels. Getting the full count back proves that they were not read again.
    EXPECT_EQ(associator.associate(*first, *second, pose, covariance(1.2, 0.0021), kSupporterUncertainty, 0.3,
                  kSigma, inliers),
        before);
    // From 0.3 to -0.3 is a turn of 0.6, too far to carry comparisons over, so the table is
    // computed from the black pixels and nothing matches.
    EXPECT_EQ(associator.associate(*first, *second, pose, covariance(1.2, 0.0021), kSupporterUncertainty,
                  -0.3, kSigma, inliers),
        0);
}

TEST_F(BriefAssociators, EmptyFramesGiveNothing)
{
    // Default-constructed images stand for missing input. Each associator gets one on either side
    // in turn and must return 0 without throwing.
    const FeatureImage empty;
    std::vector<AssociationList> hypotheses;
    BriefAssociatorFast fast(3, 0.6, 0.01);
    EXPECT_EQ(
        fast.associate(empty, *reference.image, pose2{}, covariance(1.1, 0.001), 4, kSigma, hypotheses), 0);
    EXPECT_EQ(
        fast.associate(*reference.image, empty, pose2{}, covariance(1.1, 0.001), 4, kSigma, hypotheses), 0);

    GraphImage none;
    auto first = graphImage(reference, 1);
    AssociationList inliers;
    BriefAssociatorQuality quality(3, 0.7, 0.01);
    EXPECT_EQ(quality.associate(*first, none, pose2{}, covariance(1.2, 0.002), 4, 0.0, kSigma, inliers), 0);
    EXPECT_EQ(quality.associate(none, *first, pose2{}, covariance(1.2, 0.002), 4, 0.0, kSigma, inliers), 0);
}

} // namespace
