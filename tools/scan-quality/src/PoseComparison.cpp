/*
 * Measures how far the engine's path lies from the true one when the two may differ in frame
 * numbering, position, rotation and handedness. comparePoses tries a range of id offsets, pairs
 * the frames by id and lets fitRigid lay one path over the other, with and without a reflection;
 * the fit with the smallest rms wins. Distances and headings are then worked out for the winner. A
 * difference in scale is reported but not corrected, so it stays in the distances.
 */
#include "scanquality/PoseComparison.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace scanquality {

namespace {

// The infinite rms marks a fit that was not made: it is not below any other rms, so it cannot win
// in comparePoses.
struct RigidFit {
    cv::Matx22d rotation = cv::Matx22d::eye();
    cv::Vec2d translation;
    double scale = 0.0; // of the best fit with a scale, same rotation
    double rms = std::numeric_limits<double>::infinity();
    double max = 0.0;
};

// The rotation (with a reflection when `reflect`) and translation that take
// `from` onto `to` with the least squared distance.
RigidFit fitRigid(const std::vector<cv::Vec2d>& from, const std::vector<cv::Vec2d>& to, bool reflect)
{
    RigidFit fit;
    const std::size_t n = from.size();
    if (n < 3)
        return fit;
    cv::Vec2d meanFrom;
    cv::Vec2d meanTo;
    for (std::size_t i = 0; i < n; ++i) {
        meanFrom += from[i];
        meanTo += to[i];
    }
    meanFrom /= double(n);
    meanTo /= double(n);
    cv::Matx22d covariance = cv::Matx22d::zeros();
    for (std::size_t i = 0; i < n; ++i) {
        const cv::Vec2d a = from[i] - meanFrom;
        const cv::Vec2d b = to[i] - meanTo;
        covariance += cv::Matx22d(b[0] * a[0], b[0] * a[1], b[1] * a[0], b[1] * a[1]);
    }
    cv::Mat w;
    cv::Mat u;
    cv::Mat vt;
    cv::SVDecomp(cv::Mat(covariance), w, u, vt);
    const cv::Matx22d U(u);
    const cv::Matx22d Vt(vt);
    // U * Vt is a rotation or a reflection, depending on the data. Flipping the second axis, the
    // one with the smaller singular value, gives the wanted kind at the least cost: with
    // determinant -1 and no reflection asked for, d is (1, -1) and the product turns into a
    // rotation.
    const double proper = cv::determinant(U * Vt) > 0 ? 1.0 : -1.0;
    const cv::Matx22d d(1, 0, 0, reflect ? -proper : proper);
    fit.rotation = U * d * Vt;
    double spread = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        spread += (from[i] - meanFrom).dot(from[i] - meanFrom);
    const cv::Matx22d aligned = fit.rotation.t() * covariance;
    // If `to` is `from` drawn at twice the size, the trace is twice the spread and the scale is 2.
    // Points that all coincide have no spread and give 0.
    fit.scale = spread > 0.0 ? (aligned(0, 0) + aligned(1, 1)) / spread : 0.0;
    fit.translation = meanTo - fit.rotation * meanFrom;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double distance = cv::norm(fit.rotation * from[i] + fit.translation - to[i]);
        sum += distance * distance;
        fit.max = std::max(fit.max, distance);
    }
    fit.rms = std::sqrt(sum / double(n));
    return fit;
}

} // namespace

PoseFigures comparePoses(const FramePoses& engine, const FramePoses& truth, int maxOffset)
{
    PoseFigures best;
    if (engine.empty() || truth.empty())
        return best;
    std::unordered_map<int, cv::Vec2d> truthById;
    std::unordered_map<int, double> truthAngle;
    for (const FramePose& pose : truth) {
        truthById[pose.id] = cv::Vec2d(pose.x, pose.y);
        truthAngle[pose.id] = pose.phi;
    }

    // A path that repeats itself (rows of one length) fits nearly as well
    // shifted by a row: only offsets that pair nearly as many frames as the
    // best one compete.
    const auto pairs = [&](int offset) {
        std::size_t count = 0;
        for (const FramePose& pose : engine)
            count += truthById.count(pose.id + offset);
        return count;
    };
    std::size_t mostPairs = 0;
    for (int offset = -maxOffset; offset <= maxOffset; ++offset)
        mostPairs = std::max(mostPairs, pairs(offset));

    double bestRms = std::numeric_limits<double>::infinity();
    RigidFit bestFit;
    std::vector<cv::Vec2d> from;
    std::vector<cv::Vec2d> to;
    for (int offset = -maxOffset; offset <= maxOffset; ++offset) {
        // With 500 pairs at the best offset, 490 still compete and 489 do not. Whole numbers keep
        // the limit exact.
        if (pairs(offset) * 100 < mostPairs * 98)
            continue;
        from.clear();
        to.clear();
        for (const FramePose& pose : engine) {
            const auto found = truthById.find(pose.id + offset);
            if (found == truthById.end())
                continue;
            from.emplace_back(pose.x, pose.y);
            to.push_back(found->second);
        }
        // Two points fix a rigid motion without telling how good it is, and a match on less than
        // half of the engine's frames says little about its path.
        if (from.size() < 3 || from.size() * 2 < engine.size())
            continue;
        for (bool reflect : {false, true}) {
            const RigidFit fit = fitRigid(from, to, reflect);
            // Strictly smaller, so an exact tie keeps the lower offset, and the plain fit before
            // the mirrored one.
            if (fit.rms < bestRms) {
                bestRms = fit.rms;
                bestFit = fit;
                best.compared = static_cast<int>(from.size());
                best.idOffset = offset;
                best.mirrored = reflect;
                best.rotationDegrees = std::atan2(fit.rotation(1, 0), fit.rotation(0, 0)) * 180.0 / M_PI;
                best.scale = fit.scale;
                best.rms = fit.rms;
                best.max = fit.max;
            }
        }
    }
    if (best.compared == 0)
        return best;
    // from and to hold the pairs of the last offset tried by now, so the winner's pairs are looked
    // up again.
    for (const FramePose& pose : engine) {
        const auto found = truthById.find(pose.id + best.idOffset);
        if (found != truthById.end())
            best.frames.push_back({pose.id,
                cv::norm(
                    bestFit.rotation * cv::Vec2d(pose.x, pose.y) + bestFit.translation - found->second)});
    }
    // A mirrored plane turns the other way round.
    const double sense = best.mirrored ? -1.0 : 1.0;
    std::vector<double> differences;
    for (const FramePose& pose : engine) {
        const auto found = truthAngle.find(pose.id + best.idOffset);
        if (found != truthAngle.end())
            differences.push_back(std::remainder(sense * pose.phi - found->second, 2 * M_PI));
    }
    double mean = 0.0;
    for (double d : differences)
        mean += d;
    // No division by zero: compared is at least 3 here, and both maps hold the same ids.
    mean /= double(differences.size());
    double sum = 0.0;
    for (double d : differences) {
        const double off = std::abs(std::remainder(d - mean, 2 * M_PI)) * 180.0 / M_PI;
        sum += off * off;
        best.angleMaxDegrees = std::max(best.angleMaxDegrees, off);
    }
    best.angleRmsDegrees = std::sqrt(sum / double(differences.size()));
    return best;
}

} // namespace scanquality
