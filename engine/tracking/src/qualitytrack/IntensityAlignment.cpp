#include "tracking/qualitytrack/IntensityAlignment.h"

#include "tracking/match/FrameOrigin.h"
#include "tracking/match/TrackedFitCovariance.h"
#include "tracking/qualitytrack/SqrtInformation.h"

#include <Eigen/Dense>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Core::Registration::QualityTrack {

namespace {

using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// Gauss-Newton on the gray levels, at half size first (from a guess a
// degree off, the far ends of a frame lie a few pixels from their place),
// then at full size, which places the frames to tenths of a pixel. A
// guess of the sensors alone is looked for at a quarter size first, where
// a smoothed line's edge reaches farther than at half size; where that does
// not settle (or a frame is too small for it), the half size starts from
// the guess.
constexpr int kShrink = 2;
constexpr int kCoarseShrink = 4;
constexpr int kShrunkIterations = 30;
constexpr int kFullSizeIterations = 10;
// Each level's images are smoothed by this much, in its own pixels, so
// that the differences change smoothly over a few pixels; pixels this near
// a frame's border are left out.
constexpr double kSmoothingSigma = 1.0;
constexpr int kBorderPixels = 4;
// Less than this mean square gradient under the overlap, in gray levels
// per pixel, is paper: nothing to align by.
constexpr double kLeastTexture = 1.0;
// The same at half size and at the guess: a page's blank paper, its noise
// and all, stays below half of this there.
constexpr double kLeastShrunkTexture = 0.1;
// Converged once a step changes the gray levels by less than a shift of
// this many pixels would.
constexpr double kConvergencePixels = 0.01;
// A direction the gray levels say next to nothing of (along ruled lines)
// keeps where it is: a faint pull of this share of the average information.
constexpr double kStayShare = 1e-6;
// A match farther than this from the guess at the overlap's middle, or
// turned farther, took a line for its neighbour. The sensors' guess of a
// step is off by about 5 pixels each way (their noise), rarely by more than
// kFarthestSensorMovePixels; ruled lines lie several times as far apart.
constexpr double kFarthestMovePixels = 8.0;
constexpr double kFarthestSensorMovePixels = 16.0;
constexpr double kFarthestTurn = 0.05;
// Each level reads every kSampleStep-th pixel each way (tens of thousands
// of pixels fix three numbers; a page's last alignment aligns hundreds of
// pairs); the smoothing makes neighbouring pixels' differences alike, so
// about kCorrelatedPixels pixels count as one measurement.
constexpr int kSampleStep = 3;
constexpr double kCorrelatedPixels = 25.0;
// A match whose offset is this many times less certain one way than the
// other only slides that way (see loosenSlide); a place not known at all
// is known to this many pixels. Between rows any such slide is left to the
// rows' own edges; along the path, where the sensors' guess is off by
// several pixels a step, one held to better than kHeldSlidePixels is kept.
constexpr double kSlideRatio = 8.0;
constexpr double kUnknownPlacePixels = 1000.0;
constexpr double kHeldSlidePixels = 0.3;
// Less overlap than this share of the frame is too little to go by.
constexpr double kLeastOverlapShare = 0.25;
// The gray-level noise assumed at least, in gray levels.
constexpr double kLeastNoise = 1.0;

// Newer pixel p lies at older pixel R(phi) p + (gx, gy).
struct GridPlace {
    double gx = 0.0;
    double gy = 0.0;
    double phi = 0.0;

    cv::Point2d apply(double u, double v) const
    {
        const double c = std::cos(phi);
        const double s = std::sin(phi);
        return {c * u - s * v + gx, s * u + c * v + gy};
    }
};

// Pixel (u, v) of an image shrunk by m covers pixels m u to m u + m - 1:
// its middle is pixel m u + o, o = (m - 1) / 2, at full size.
GridPlace shrunk(const GridPlace& full, int m)
{
    const double o = 0.5 * (m - 1);
    const cv::Point2d shifted = full.apply(o, o);
    return {(shifted.x - o) / m, (shifted.y - o) / m, full.phi};
}

GridPlace grown(const GridPlace& small, int m)
{
    const double o = 0.5 * (m - 1);
    const GridPlace scaled{m * small.gx, m * small.gy, small.phi};
    const cv::Point2d shifted = scaled.apply(o, o);
    return {scaled.gx + o - (shifted.x - scaled.gx), scaled.gy + o - (shifted.y - scaled.gy), small.phi};
}

// Where a bilinear read falls: the same for the images and gradients of one level.
struct BilinearSpot {
    int x0;
    int y0;
    float fx;
    float fy;

    BilinearSpot(double x, double y)
        : x0(int(std::floor(x)))
        , y0(int(std::floor(y)))
        , fx(float(x - x0))
        , fy(float(y - y0))
    {
    }

    float read(const cv::Mat& image) const
    {
        const float* row0 = image.ptr<float>(y0);
        const float* row1 = image.ptr<float>(y0 + 1);
        return (1 - fy) * ((1 - fx) * row0[x0] + fx * row0[x0 + 1])
            + fy * ((1 - fx) * row1[x0] + fx * row1[x0 + 1]);
    }
};

// One level: both frames smoothed, and the older one's gradients. A page's
// last alignment builds thousands of levels on a few threads: each thread
// keeps its own and builds them again in the same memory instead of taking
// fresh images for every pair.
struct Level {
    cv::Mat older;
    cv::Mat newer;
    cv::Mat gradientX;
    cv::Mat gradientY;
    cv::Mat sized;
    int step = 1;

    void build(const cv::Mat& olderPixels, const cv::Mat& newerPixels, int shrink, int sampleStep)
    {
        step = sampleStep;
        for (const auto& [from, to] : {std::pair(&olderPixels, &older), std::pair(&newerPixels, &newer)}) {
            const cv::Mat* source = from;
            if (shrink > 1) {
                cv::resize(*from, sized, cv::Size(), 1.0 / shrink, 1.0 / shrink, cv::INTER_AREA);
                source = &sized;
            }
            source->convertTo(*to, CV_32F);
            cv::GaussianBlur(*to, *to, cv::Size(), kSmoothingSigma);
        }
        cv::Sobel(older, gradientX, CV_32F, 1, 0, 3, 1.0 / 8.0);
        cv::Sobel(older, gradientY, CV_32F, 0, 1, 3, 1.0 / 8.0);
    }
};

// The normal equations of (gx, gy, phi, gray offset) at a place, from the
// differences older(R p + g) - newer(p) - offset over the overlap.
struct Normal {
    Eigen::Matrix4d information = Eigen::Matrix4d::Zero();
    Eigen::Vector4d gradient = Eigen::Vector4d::Zero();
    double squares = 0.0;
    cv::Point2d middle; // of the overlap, in newer pixels
    int samples = 0;
    int possible = 0;
};

Normal normalAt(const Level& level, const GridPlace& place, double offset)
{
    const double c = std::cos(place.phi);
    const double s = std::sin(place.phi);
    // Next to a frame's border its smoothing saw only one side.
    const int margin = kBorderPixels;
    const double right = level.older.cols - 1 - margin;
    const double bottom = level.older.rows - 1 - margin;
    Normal normal;
    double middleU = 0.0;
    double middleV = 0.0;
    for (int v = margin; v < level.newer.rows - margin; v += level.step) {
        const float* newerRow = level.newer.ptr<float>(v);
        for (int u = margin; u < level.newer.cols - margin; u += level.step) {
            ++normal.possible;
            // place.apply(u, v), with the turn's sine and cosine taken once.
            const cv::Point2d q(c * u - s * v + place.gx, s * u + c * v + place.gy);
            if (!(q.x >= margin && q.y >= margin && q.x < right && q.y < bottom))
                continue;
            const BilinearSpot spot(q.x, q.y);
            const double difference = double(spot.read(level.older)) - double(newerRow[u]) - offset;
            const double ix = spot.read(level.gradientX);
            const double iy = spot.read(level.gradientY);
            const Eigen::Vector4d j(ix, iy, ix * (-s * u - c * v) + iy * (c * u - s * v), -1.0);
            normal.information.noalias() += j * j.transpose();
            normal.gradient.noalias() += j * difference;
            normal.squares += difference * difference;
            middleU += u;
            middleV += v;
            ++normal.samples;
        }
    }
    if (normal.samples > 0)
        normal.middle = {middleU / normal.samples, middleV / normal.samples};
    return normal;
}

// Gauss-Newton steps from place; false where the overlap is too small, the
// pixels hold nothing, or the steps do not settle.
bool refine(const Level& level, GridPlace& place, double& offset, int iterations, Normal& last)
{
    for (int k = 0; k < iterations; ++k) {
        last = normalAt(level, place, offset);
        if (last.samples < kLeastOverlapShare * last.possible || !(last.information.trace() > 0.0))
            return false;
        Eigen::Matrix4d damped = last.information;
        damped.diagonal().array() += kStayShare * last.information.trace() / 4.0;
        const Eigen::Vector4d delta = damped.ldlt().solve(-last.gradient);
        if (!delta.allFinite())
            return false;
        place.gx += delta[0];
        place.gy += delta[1];
        place.phi += delta[2];
        offset += delta[3];
        // How far the step moves what the gray levels see, as a shift of
        // the frame: along lines a step hardly counts.
        const Eigen::Vector3d moved = delta.head<3>();
        const Eigen::Matrix3d seen = last.information.topLeftCorner<3, 3>();
        const double perPixel = 0.5 * (seen(0, 0) + seen(1, 1));
        if (!(perPixel > 0.0))
            return false;
        if (std::sqrt(std::max(0.0, moved.dot(seen * moved)) / perPixel) < kConvergencePixels) {
            last = normalAt(level, place, offset);
            return last.samples >= kLeastOverlapShare * last.possible;
        }
    }
    return false;
}

// The inverse of a symmetric information matrix whose weakest direction may
// carry next to nothing: that direction gets a large variance, not an
// infinite one.
Eigen::Matrix3d looseInverse(const Eigen::Matrix3d& information)
{
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(information);
    Eigen::Vector3d values = solver.eigenvalues();
    const double floor = std::max(values.maxCoeff(), 1e-12) * 1e-9;
    for (int k = 0; k < 3; ++k)
        values[k] = 1.0 / std::max(values[k], floor);
    return solver.eigenvectors() * values.asDiagonal() * solver.eigenvectors().transpose();
}

// Along a sheet's edge, or ruled lines whose ends no frame of the pair
// shows, the gray levels hold the frames across and leave them free to
// slide along: the faint texture there pins a match to a place that its
// variance, taken from the same texture, calls sure to a pixel or so, and
// it lies up to a dozen pixels off. Where the offset is known so much
// better one way than the other, the loose way is left to the other edges
// (the rows' own, the sensors' motions): its deviation becomes unknown, that
// of a place not known at all. A way known to better than least still holds
// by a texture of its own (a picture's hatching) and is kept. The
// covariance is the one at the overlap's middle, where a turn moves nothing.
void loosenSlide(Eigen::Matrix3d& covariance, double unknown, double least)
{
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix2d> offset(covariance.topLeftCorner<2, 2>());
    const Eigen::Vector2d& variances = offset.eigenvalues(); // ascending
    if (!(variances[1] > kSlideRatio * kSlideRatio * std::max(variances[0], 0.0))
        || !(variances[1] > least * least) || !(variances[1] < unknown * unknown))
        return;
    const Eigen::Vector2d along = offset.eigenvectors().col(1);
    covariance.topLeftCorner<2, 2>() += (unknown * unknown - variances[1]) * along * along.transpose();
}

} // namespace

std::optional<LkmResult> alignByIntensity(const LkmRequest& request, GuessReach reach)
{
    const cv::Mat older = request.firstImage.mat();
    const cv::Mat newer = request.secondImage.mat();
    if (older.empty() || older.size() != newer.size() || older.type() != CV_8UC1 || newer.type() != CV_8UC1
        || older.cols < 16 * kShrink || older.rows < 16 * kShrink)
        return std::nullopt;
    const auto& t = request.secondTransform;
    const double px = t.a00;
    if (!(px > 0.0) || !std::isfinite(px) || t.a01 != 0.0 || t.a10 != 0.0 || t.a11 != px)
        return std::nullopt;
    const pose2& guess = request.guess.pose;
    if (!std::isfinite(guess.x) || !std::isfinite(guess.y) || !std::isfinite(guess.phi))
        return std::nullopt;

    const pose2 gridGuess = Matching::AreaBased::movedBetweenOrigins(guess, t, -1.0);
    const GridPlace start{gridGuess.x / px, gridGuess.y / px, guess.phi};
    GridPlace shrunkPlace = shrunk(start, kShrink);
    double offset = 0.0;
    Normal normal;
    thread_local Level shrunkLevel;
    thread_local Level fullLevel;
    shrunkLevel.build(older, newer, kShrink, kSampleStep);
    // Paper under the whole overlap: nothing to align by, known before any
    // step (a page's blank frames would each run to the step limit). At
    // full size the noise alone can pass for a little texture.
    const Normal atGuess = normalAt(shrunkLevel, shrunkPlace, offset);
    if (!(atGuess.samples > 0
            && (atGuess.information(0, 0) + atGuess.information(1, 1)) / atGuess.samples
                >= kLeastShrunkTexture))
        return std::nullopt;
    const bool sensorGuess = reach == GuessReach::SensorSteps;
    if (sensorGuess && older.cols >= 16 * kCoarseShrink && older.rows >= 16 * kCoarseShrink) {
        thread_local Level coarseLevel;
        coarseLevel.build(older, newer, kCoarseShrink, kSampleStep);
        GridPlace coarsePlace = shrunk(start, kCoarseShrink);
        double coarseOffset = 0.0;
        if (refine(coarseLevel, coarsePlace, coarseOffset, kShrunkIterations, normal)) {
            shrunkPlace = shrunk(grown(coarsePlace, kCoarseShrink), kShrink);
            offset = coarseOffset;
        }
    }
    if (!refine(shrunkLevel, shrunkPlace, offset, kShrunkIterations, normal))
        return std::nullopt;
    GridPlace place = grown(shrunkPlace, kShrink);
    fullLevel.build(older, newer, 1, kSampleStep);
    if (!refine(fullLevel, place, offset, kFullSizeIterations, normal))
        return std::nullopt;

    const cv::Point2d found = place.apply(normal.middle.x, normal.middle.y);
    const cv::Point2d expected = start.apply(normal.middle.x, normal.middle.y);
    if (std::hypot(found.x - expected.x, found.y - expected.y)
            > (sensorGuess ? kFarthestSensorMovePixels : kFarthestMovePixels)
        || std::abs(std::remainder(place.phi - start.phi, 2.0 * M_PI)) > kFarthestTurn)
        return std::nullopt;

    // The gray offset's share taken out: what the pixels say of the place.
    const Eigen::Matrix4d& full = normal.information;
    const Eigen::Matrix3d information = full.topLeftCorner<3, 3>()
        - full.topRightCorner<3, 1>() * full.bottomLeftCorner<1, 3>() / full(3, 3);
    if (!((information(0, 0) + information(1, 1)) / normal.samples >= kLeastTexture))
        return std::nullopt;
    const double noise = std::max(normal.squares / normal.samples, kLeastNoise * kLeastNoise);
    const Eigen::Matrix3d grid
        = looseInverse(information) * (noise * kCorrelatedPixels / double(kSampleStep * kSampleStep));
    // Grid place to frame pose (movedBetweenOrigins): x = px gx + (1 - cos) tx
    // + sin ty, and so on.
    const double c = std::cos(place.phi);
    const double s = std::sin(place.phi);
    Eigen::Matrix3d toPose;
    toPose << px, 0.0, s * t.tx + c * t.ty, 0.0, px, -c * t.tx + s * t.ty, 0.0, 0.0, 1.0;
    LkmResult result;
    result.firstId = request.firstId;
    result.secondId = request.secondId;
    // Where the edge is anchored: the overlap's middle in the newer frame,
    // where the pose graph takes the uncertainty to hold.
    result.centre[0] = px * normal.middle.x + t.tx;
    result.centre[1] = px * normal.middle.y + t.ty;
    Eigen::Matrix3d covariance = Matching::AreaBased::movedTo(
        toPose * grid * toPose.transpose(), place.phi, Eigen::Vector2d(result.centre[0], result.centre[1]));
    loosenSlide(covariance, kUnknownPlacePixels * px, sensorGuess ? kHeldSlidePixels * px : 0.0);

    result.relativePose = CovPose(
        Matching::AreaBased::movedBetweenOrigins(pose2{place.gx * px, place.gy * px, place.phi}, t, 1.0),
        GraphOptimization::packCovariance(covariance));
    return result;
}

} // namespace Core::Registration::QualityTrack
