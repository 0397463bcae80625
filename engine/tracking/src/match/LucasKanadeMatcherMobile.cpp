#include "tracking/match/LucasKanadeMatcherMobile.h"

#include "tracking/match/FrameOrigin.h"

#include <foundation/logging/BaseLogger.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Core::Registration::Matching::AreaBased {

using FeatureBased::Association;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

namespace {

constexpr const char* kTag = "./desk/match/LucasKanadeMatcherMobile";

constexpr int kFirstWindowSide = 11;
constexpr int kWindowSideStep = 11;
constexpr int kTrackingAttempts = 3;
constexpr int kLoopClosingAttempts = 5;
constexpr int kPyramidLevels = 2;
constexpr double kMinEigenThreshold = 0.01;
// A point needs more than this many tracks to count as tracked at all, and
// a pose needs at least kMinimumInliers consistent ones.
constexpr int kMinimumTracked = 4;
constexpr int kMinimumInliers = 5;
constexpr float kMaximumTrackError = 10.0f;
// Inlier radius of the consensus search: 1.8 pixels in frame units.
constexpr double kInlierRadiusPixels = 0.45 * 4.0;
constexpr double kTranslationVariance = 9e-09;
constexpr double kTrackingAngleVariance = 6.2e-05;
constexpr double kLoopClosingAngleVariance = 0.000485;
constexpr double kTextureScale = 0.25;
// Past this turn a loop closing turns the second image back before tracking.
constexpr double kLargestTrackedTurn = 0.5 * M_PI / 180.0;
constexpr float kSafeTextureShare = 0.8f;

CovMatrix3 fixedCovariance(double angleVariance)
{
    CovMatrix3 c;
    c.element(0) = kTranslationVariance;
    c.element(2) = kTranslationVariance;
    c.element(5) = angleVariance;
    return c;
}

bool isGray8(const cv::Mat& image)
{
    return !image.empty() && image.type() == CV_8UC1;
}

cv::Point2d mapped(const affine2& t, const cv::Point2d& p)
{
    return {t.a00 * p.x + t.a01 * p.y + t.tx, t.a10 * p.x + t.a11 * p.y + t.ty};
}

// The pixel at a point of frame coordinates.
cv::Point2d unmapped(const affine2& t, const cv::Point2d& q)
{
    const double determinant = t.a00 * t.a11 - t.a01 * t.a10;
    const double x = q.x - t.tx;
    const double y = q.y - t.ty;
    return {(t.a11 * x - t.a01 * y) / determinant, (t.a00 * y - t.a10 * x) / determinant};
}

} // namespace

LucasKanadeMatcherMobile::LucasKanadeMatcherMobile(double pixelSize)
    : m_pixelSize(pixelSize)
    , m_estimator(3, 0.01)
    , m_trackingSolver(fixedCovariance(kTrackingAngleVariance))
    , m_loopClosingSolver(fixedCovariance(kLoopClosingAngleVariance))
{
    // Poses are divided by the pixel size; a broken calibration value must
    // not turn every match into NaN.
    if (!std::isfinite(pixelSize) || pixelSize <= 0.0)
        throw std::invalid_argument("LucasKanadeMatcherMobile: the pixel size must be positive");
}

LucasKanadeMatcherMobile::~LucasKanadeMatcherMobile()
{
    LoggerSingleton::instance().logInfo(kTag, "The final sobel threshold was %f", double(m_stopCriterion));
}

bool LucasKanadeMatcherMobile::match(const std::shared_ptr<Core::CoreTypes::FeatureImage>& first,
    const std::shared_ptr<Core::CoreTypes::FeatureImage>& second)
{
    if (!first || !second) {
        LoggerSingleton::instance().logError(kTag, "Cannot match: a frame is missing");
        return false;
    }
    const cv::Mat firstColour = first->image().image().mat();
    const cv::Mat secondColour = second->image().image().mat();
    if (firstColour.type() != CV_8UC4 || secondColour.type() != CV_8UC4 || firstColour.empty()
        || firstColour.size() != secondColour.size()) {
        LoggerSingleton::instance().logError(kTag, "Cannot match: frames need BGRA images of equal size");
        return false;
    }
    cv::cvtColor(firstColour, m_firstGray, cv::COLOR_BGRA2GRAY);
    cv::cvtColor(secondColour, m_secondGray, cv::COLOR_BGRA2GRAY);

    // The pose graph places a frame at its node point: the frame's offset
    // (the graph keeps it negated and puts the node at minus that), a point
    // of its frame coordinates, so here the pixel that shows it.
    const affine2& transform = second->image().transform();
    if (!(std::abs(transform.a00 * transform.a11 - transform.a01 * transform.a10) > 0.0)) {
        LoggerSingleton::instance().logError(kTag, "Cannot match: the frame's transform has no pixel size");
        return false;
    }
    const cv::Point2d reference = unmapped(transform, second->getOffset());
    CovPose result;
    if (!computePose(m_firstGray, m_secondGray, second->pose().pose, transform, first->getFeatures().get(),
            result, nullptr, reference))
        return false;
    second->setPose(result, 3);
    return true;
}

LucasKanadeMatchResult LucasKanadeMatcherMobile::matchImages(const cv::Mat& firstGray,
    const cv::Mat& secondGray, const pose2& guess, const affine2& transform,
    const std::shared_ptr<const FeatureList>& features)
{
    LucasKanadeMatchResult result;
    if (!isGray8(firstGray) || !isGray8(secondGray) || firstGray.size() != secondGray.size()) {
        LoggerSingleton::instance().logError(
            kTag, "Cannot match: images need to be 8-bit gray of equal size");
        return result;
    }
    result.ok = computePose(
        firstGray, secondGray, guess, transform, features.get(), result.pose, result.centre, cv::Point2d());
    return result;
}

void LucasKanadeMatcherMobile::reset()
{
    m_points.clear();
    m_trackedPoints.clear();
    m_savedGuesses.clear();
}

LucasKanadeMatcherMobile::Overlap LucasKanadeMatcherMobile::overlapOf(
    const cv::Mat& first, const pose2& guess) const
{
    // The second image's outline placed in the first by the guess.
    const double gx = guess.x / m_pixelSize;
    const double gy = guess.y / m_pixelSize;
    const float c = float(std::cos(guess.phi));
    const float s = float(std::sin(guess.phi));
    const float tx = float(gx);
    const float ty = float(gy);
    const float cols = float(first.cols);
    const float rows = float(first.rows);
    // On the stack: this runs for every frame the fast track falls back on.
    cv::Point2f placed[4] = {{tx, ty}, {c * cols + tx, s * cols + ty}, {-s * rows + tx, c * rows + ty},
        {c * cols - s * rows + tx, s * cols + c * rows + ty}};
    const cv::Rect bounds = cv::boundingRect(cv::Mat(4, 1, CV_32FC2, placed));

    const int x0 = std::max(bounds.x, 0);
    const int y0 = std::max(bounds.y, 0);
    const int x1 = std::min(bounds.x + bounds.width, first.cols);
    const int y1 = std::min(bounds.y + bounds.height, first.rows);
    if (x1 - x0 <= 0 || y1 - y0 <= 0)
        return Overlap{};
    return Overlap{x0, y0, x1 - x0, y1 - y0};
}

bool LucasKanadeMatcherMobile::passesTextureTest(const cv::Mat& first, const Overlap& overlap)
{
    const double area = double(overlap.w) * double(overlap.h);
    if (area < 1.0 || overlap.w <= 4 || overlap.h <= 4)
        return false;
    cv::resize(first(cv::Rect(overlap.x0, overlap.y0, overlap.w, overlap.h)), m_textureSmall,
        cv::Size(int(kTextureScale * overlap.w), int(kTextureScale * overlap.h)), 0.0, 0.0, cv::INTER_LINEAR);
    // 8-bit output: negative responses saturate to 0.
    cv::Sobel(m_textureSmall, m_textureResponse, CV_8U, 1, 1, 5, 1.0, 0.0);
    // Divided by the full-resolution area, as the safe level was learnt.
    const float texture = float(cv::sum(m_textureResponse)[0] / area);
    m_lastTexture = texture;
    return !(m_safeTextureLevel > texture);
}

void LucasKanadeMatcherMobile::addRandomPoints(const Overlap& o, const cv::Mat& first, const cv::Mat& second)
{
    const int missing = kPointCount - int(m_points.size());
    if (missing <= 0)
        return;
    const float cols = float(second.cols);
    const float rows = float(second.rows);
    const float uMin = o.x0 <= 0 ? 0.0f : float(o.x0) / cols;
    const float rightMargin = float(first.cols - o.x0 - o.w);
    const float uMax = rightMargin <= 0.0f ? 1.0f : 1.0f - rightMargin / cols;
    const float vMin = o.y0 <= 0 ? 0.0f : float(o.y0) / rows;
    const float bottomMargin = float(first.rows - o.y0 - o.h);
    const float vMax = bottomMargin <= 0.0f ? 1.0f : 1.0f - bottomMargin / rows;
    // A fresh generator each time: the same overlap always gets the same points.
    cv::RNG random;
    for (int i = 0; i < missing; ++i) {
        const float u = random.uniform(uMin, uMax) * cols;
        const float v = random.uniform(vMin, vMax) * rows;
        m_points.emplace_back(u, v);
    }
}

bool LucasKanadeMatcherMobile::trackPoints(const cv::Mat& first, const cv::Mat& second, int attempts)
{
    // The pyramids are built once, padded for the largest window, unless the
    // images are too small to keep every level under that window; then each
    // attempt builds its own, as the flow would from the plain images.
    const int largestSide = kFirstWindowSide + (attempts - 1) * kWindowSideStep;
    const cv::Size largestWindow(largestSide, largestSide);
    const bool shared
        = cv::buildOpticalFlowPyramid(first, m_firstPyramid, largestWindow, kPyramidLevels, false)
        == kPyramidLevels;
    if (shared)
        cv::buildOpticalFlowPyramid(second, m_secondPyramid, largestWindow, kPyramidLevels, false);

    int side = kFirstWindowSide;
    for (int attempt = 0; attempt < attempts; ++attempt, side += kWindowSideStep) {
        const cv::Size window(side, side);
        if (!shared) {
            cv::buildOpticalFlowPyramid(first, m_firstPyramid, window, kPyramidLevels, false);
            cv::buildOpticalFlowPyramid(second, m_secondPyramid, window, kPyramidLevels, false);
        }
        cv::calcOpticalFlowPyrLK(m_firstPyramid, m_secondPyramid, m_points, m_trackedPoints, m_status,
            m_errors, window, kPyramidLevels, m_termination, cv::OPTFLOW_USE_INITIAL_FLOW,
            kMinEigenThreshold);
        const auto tracked = std::count(m_status.begin(), m_status.end(), static_cast<unsigned char>(1));
        if (tracked > kMinimumTracked) {
            m_windowSide = side;
            return true;
        }
        m_trackedPoints = m_savedGuesses;
    }
    return false;
}

void LucasKanadeMatcherMobile::addFitUncertainty(
    const cv::Mat& first, const pose2& pose, const cv::Point2d& referencePixel, CovMatrix3& covariance)
{
    m_inlierErrors.clear();
    for (const Association& a : m_inliers)
        m_inlierErrors.push_back(m_goodErrors[std::size_t(a.firstIndex)]);
    m_fitCovariance.measure(first, m_windowSide);
    // The uncertainty must hold where the pose graph lets the match act.
    const Eigen::Vector2d reference(referencePixel.x, referencePixel.y);
    const Eigen::Matrix3d pixels = m_fitCovariance.covariance(m_firstInlierPixels, m_secondInlierPixels,
        m_inlierErrors, Eigen::Vector3d(pose.x, pose.y, pose.phi), reference);
    // The stated accuracy of a match belongs where its tracks are, at
    // their centroid; carried to the reference point the turn's share grows
    // with the lever.
    Eigen::Vector2d centroid = Eigen::Vector2d::Zero();
    for (const auto& p : m_secondInlierPixels)
        centroid += Eigen::Vector2d(p.x, p.y);
    centroid /= double(m_secondInlierPixels.size());
    const double s = m_pixelSize;
    Eigen::Matrix3d stated = Eigen::Vector3d(
        covariance.element(0) / (s * s), covariance.element(2) / (s * s), covariance.element(5))
                                 .asDiagonal();
    const Eigen::Matrix3d total = pixels + movedTo(stated, pose.phi, reference - centroid);
    covariance.element(0) = total(0, 0) * s * s;
    covariance.element(1) = total(1, 0) * s * s;
    covariance.element(2) = total(1, 1) * s * s;
    covariance.element(3) = total(2, 0) * s;
    covariance.element(4) = total(2, 1) * s;
    covariance.element(5) = total(2, 2);
}

void LucasKanadeMatcherMobile::adaptAfterFailure(int count)
{
    auto& log = LoggerSingleton::instance();
    if (m_lastTexture > m_stopCriterion) {
        const float safe = kSafeTextureShare * m_lastTexture;
        log.logInfo(kTag, "### LKM: Updating the stop criteria from %f to %f (new safe value set to %f)",
            double(m_stopCriterion), double(m_lastTexture), double(safe));
        m_stopCriterion = m_lastTexture;
        m_safeTextureLevel = safe;
    }
    if (m_minFastFeatures < count) {
        log.logInfo(kTag,
            "### LKM: Updating the minimum number of fast features required before we consider LKM to work "
            "very likely. From %d -> %d",
            m_minFastFeatures, count);
        m_minFastFeatures = count;
    }
}

bool LucasKanadeMatcherMobile::computePose(const cv::Mat& first, const cv::Mat& second, const pose2& guess,
    const affine2& transform, const FeatureList* features, CovPose& result, double* centre,
    const cv::Point2d& reference)
{
    if (!std::isfinite(guess.x) || !std::isfinite(guess.y) || !std::isfinite(guess.phi)) {
        LoggerSingleton::instance().logError(kTag, "Cannot match: the pose guess is not a number");
        return false;
    }
    const pose2 gridGuess = movedBetweenOrigins(guess, transform, -1.0);
    const Overlap overlap = overlapOf(first, gridGuess);

    reset();
    if (features)
        for (const auto& f : *features)
            if (f.px >= overlap.x0 && f.px < overlap.x0 + overlap.w && f.py >= overlap.y0
                && f.py < overlap.y0 + overlap.h)
                m_points.emplace_back(float(f.px), float(f.py));
    const int count = int(m_points.size());

    // Enough corners make tracking likely to work; otherwise the overlap must
    // show enough texture (an empty overlap never does).
    if (count < m_minFastFeatures && !passesTextureTest(first, overlap))
        return false;

    addRandomPoints(overlap, first, second);

    // Initial guesses: where the guess expects each point in the second
    // image, the inverse of the pose that carries the second onto the first.
    const double gx = gridGuess.x / m_pixelSize;
    const double gy = gridGuess.y / m_pixelSize;
    const float c = float(std::cos(gridGuess.phi));
    const float s = float(std::sin(gridGuess.phi));
    const cv::Matx23f expect(c, s, float(-(c * gx + s * gy)), -s, c, float(s * gx - c * gy));
    // The flow shifts square windows: across a turn each window's content is
    // turned against the other's, which pulls its shift by a share of a pixel
    // where the texture is uneven, and a few tracks in one corner of the
    // overlap then miss the turn by tenths of a degree. So past a small turn
    // the second image is first turned back by the guess onto the first's
    // grid, tracked there from where the points are, and the tracks carried
    // back to its own pixels. Only for loop closings: a tracking step turns
    // little from the frame before, and turned back as well the steps closed
    // fewer loops on a whole-page scan.
    const bool turnedBack = centre && std::abs(gridGuess.phi) > kLargestTrackedTurn;
    if (turnedBack) {
        cv::warpAffine(second, m_secondTurnedBack, expect, first.size(),
            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REFLECT_101);
        m_trackedPoints = m_points;
    } else {
        cv::transform(m_points, m_trackedPoints, expect);
    }
    m_savedGuesses = m_trackedPoints;

    if (!trackPoints(first, turnedBack ? m_secondTurnedBack : second,
            centre ? kLoopClosingAttempts : kTrackingAttempts)) {
        adaptAfterFailure(count);
        return false;
    }
    if (turnedBack) {
        cv::transform(m_trackedPoints, m_trackedPoints, expect);
        // Past the second image's border the turned-back image only mirrors it.
        for (std::size_t i = 0; i < m_trackedPoints.size(); ++i) {
            const cv::Point2f& p = m_trackedPoints[i];
            if (!(p.x >= 0.0f && p.y >= 0.0f && p.x <= float(second.cols - 1)
                    && p.y <= float(second.rows - 1)))
                m_status[i] = 0;
        }
    }

    m_goodFirst.clear();
    m_goodSecond.clear();
    m_goodErrors.clear();
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (m_status[i] == 1 && m_errors[i] < kMaximumTrackError) {
            m_goodFirst.emplace_back(m_points[i]);
            m_goodSecond.emplace_back(m_trackedPoints[i]);
            m_goodErrors.push_back(m_errors[i]);
        }
    if (int(m_goodFirst.size()) <= kMinimumTracked) {
        adaptAfterFailure(count);
        return false;
    }

    m_firstTracks.clear();
    m_secondTracks.clear();
    m_associations.clear();
    for (std::size_t i = 0; i < m_goodFirst.size(); ++i) {
        Core::CoreTypes::PointFeature a;
        const cv::Point2d pa = mapped(transform, m_goodFirst[i]);
        a.x = pa.x;
        a.y = pa.y;
        a.px = int(m_goodFirst[i].x);
        a.py = int(m_goodFirst[i].y);
        Core::CoreTypes::PointFeature b;
        const cv::Point2d pb = mapped(transform, m_goodSecond[i]);
        b.x = pb.x;
        b.y = pb.y;
        b.px = int(m_goodSecond[i].x);
        b.py = int(m_goodSecond[i].y);
        m_firstTracks.push_back(a);
        m_secondTracks.push_back(b);
        // Larger errors rate higher, so the consensus search starts from the
        // tracks least likely to be exact; kept as the trackers expect it.
        m_associations.push_back(Association{int(i), int(i), float(std::trunc(m_goodErrors[i] * 1000.0f))});
    }

    const double radius = transform.a00 * kInlierRadiusPixels;
    m_estimator.findInliers(m_firstTracks, m_secondTracks, guess, m_associations, m_inliers, radius * radius);
    if (int(m_inliers.size()) < kMinimumInliers)
        return false;

    m_firstInlierPixels.clear();
    m_secondInlierPixels.clear();
    for (const Association& a : m_inliers) {
        m_firstInlierPixels.push_back(m_goodFirst[std::size_t(a.firstIndex)]);
        m_secondInlierPixels.push_back(m_goodSecond[std::size_t(a.secondIndex)]);
    }
    const auto& solver = centre ? m_loopClosingSolver : m_trackingSolver;
    pose2 pose;
    CovMatrix3 covariance;
    if (!solver.solve(m_firstInlierPixels, m_secondInlierPixels, pose, covariance))
        return false;
    cv::Point2d referencePixel = reference;
    if (centre) {
        // The middle of the overlap as a point of the second image: where
        // the pose graph anchors the edge, so where its uncertainty holds.
        const double ox = overlap.x0 + 0.5 * overlap.w - pose.x;
        const double oy = overlap.y0 + 0.5 * overlap.h - pose.y;
        const double pc = std::cos(pose.phi);
        const double ps = std::sin(pose.phi);
        referencePixel = cv::Point2d(pc * ox + ps * oy, -ps * ox + pc * oy);
        const cv::Point2d inFrame = mapped(transform, referencePixel);
        centre[0] = inFrame.x;
        centre[1] = inFrame.y;
    }
    addFitUncertainty(first, pose, referencePixel, covariance);
    pose.x *= m_pixelSize;
    pose.y *= m_pixelSize;
    result = CovPose(movedBetweenOrigins(pose, transform, 1.0), covariance);
    return true;
}

std::shared_ptr<LucasKanadeMatcherAbstract> makeLucasKanadeMatcher(int, int, double pixelSize, double, float)
{
    return std::make_shared<LucasKanadeMatcherMobile>(pixelSize);
}

} // namespace Core::Registration::Matching::AreaBased
