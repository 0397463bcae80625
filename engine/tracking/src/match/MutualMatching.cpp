/*
 * Pairs the corners of two frames by descriptor distance and keeps a pair only when each corner
 * picks the other as its best. matchTables walks the first table, predicts with the pose where
 * each corner should lie in the second image, and findBest scans a window there for the nearest
 * descriptor; the winner is then searched back the same way. A pair must also pass a position
 * gate, a distance limit and a comparison with the runner-up. Both feature lists must be sorted by
 * ascending py, and the table keys must be positions in those lists.
 */
#include "tracking/match/MutualMatching.h"

#include "CrossMap.h"

#include <foundation/util/CpuFeatures.h>

#include <algorithm>
#include <cmath>

namespace Core::Registration::Matching::FeatureBased {

using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::CovMatrix3;

namespace {

// Corner scores of one corner in two frames differ; beyond this factor the
// candidates are not the same corner.
constexpr double kScoreFactor = 1.75;

// Truncation toward zero of a window bound; bounds from a degenerate
// covariance or transform (infinite, not a number) give an empty range
// rather than an undefined conversion.
int bound(double value)
{
    constexpr double kLimit = 1.0e9;
    // The comparison is negated because not-a-number fails it and so lands here, before the
    // integer conversion below.
    if (!(value > -kLimit))
        return -int(kLimit);
    if (!(value < kLimit))
        return int(kLimit);
    return int(value);
}

// Inlined into each of the matching's two compilations (see matchTables).
#if defined(__GNUC__)
#define QP_MATCH_INLINE inline __attribute__((always_inline))
#else
#define QP_MATCH_INLINE inline
#endif

template <class Table, class Descriptor>
QP_MATCH_INLINE BestMatch findBest(const Descriptor& query, int queryScore, bool queryPolarity,
    const Table& table, const FeatureList& features, double x, double y, double hx, double hy)
{
    BestMatch match;
    // Adding 0.5 before truncation rounds a non-negative bound to the nearest pixel, and both ends
    // are inclusive: y = 10.2 with hy = 3 gives 7.7 and 13.7, so rows 7 to 13.
    const int rowMin = bound(y - hy + 0.5);
    const int rowMax = bound(y + hy + 0.5);
    const int columnMin = bound(x - hx + 0.5);
    const int columnMax = bound(x + hx + 0.5);
    if (std::isnan(x) || std::isnan(y))
        return match;
    // A query score of 40 accepts scores from 23 (22.86 rounded) to 70.
    const int scoreMin = int(std::nearbyint(queryScore / kScoreFactor));
    const int scoreMax = int(std::nearbyint(queryScore * kScoreFactor));

    // The binary search for the first row relies on ascending py; in an unsorted list it could
    // start too late, and the loop, which stops at the first row past rowMax, could end too early.
    auto it = std::lower_bound(
        features.begin(), features.end(), rowMin, [](const PointFeature& f, int row) { return f.py < row; });
    for (; it != features.end() && it->py <= rowMax; ++it) {
        if (it->polarity != queryPolarity || it->score < scoreMin || it->score > scoreMax
            || it->px < columnMin || it->px > columnMax)
            continue;
        // The position in the list doubles as the key of the descriptor table. A corner without a
        // descriptor is passed over and counts neither as best nor as runner-up.
        const auto index = std::int32_t(it - features.begin());
        const auto entry = table.find(index);
        if (entry == table.end())
            continue;
        const int distance = hammingDistance(query, entry->second);
        // Distances 30, 20, 25 end with best 20 and second 25. On a tie the earlier feature stays
        // best and the equal distance becomes the second, so the caller's ratio and margin tests
        // can see the ambiguity.
        if (distance < match.bestDistance) {
            match.secondDistance = match.bestDistance;
            match.bestDistance = distance;
            match.index = index;
        } else if (distance < match.secondDistance) {
            match.secondDistance = distance;
        }
    }
    return match;
}

template <class Table>
QP_MATCH_INLINE void matchTables(const Table& firstTable, const Table& secondTable,
    const FeatureList& firstFeatures, const FeatureList& secondFeatures, AssociationList& associations,
    const MatchWindow& window, float ratio, const pose2& pose, const CovMatrix3& covariance,
    const affine2& transform, int margin, int maxDistance)
{
    // The six elements are the lower triangle row by row: 0, 1 and 2 hold the translation block
    // and 5 the angle variance. The larger eigenvalue of the translation block is the variance
    // along its least certain direction.
    const double c00 = covariance.element(0);
    const double c10 = covariance.element(1);
    const double c11 = covariance.element(2);
    const double c22 = covariance.element(5);
    const double lambdaMax
        = ((c00 + c11) + std::sqrt(std::max(0.0, (c00 - c11) * (c00 - c11) + 4 * c10 * c10))) / 2;
    // A squared distance in frame units, two standard deviations long: variances 4e-6 and 1e-6
    // without correlation give an eigenvalue of 4e-6, a gate of 1.6e-5 and thus a reach of 0.004.
    const double gate = 4 * lambdaMax;
    // Length in frame units of one pixel step down the image; dividing by it turns the reach into
    // pixels, so 0.004 at 0.001 per pixel becomes 4. The same figure serves both axes.
    const double verticalScale = std::hypot(transform.a01, transform.a11);
    const double sigmaPhi = std::sqrt(4 * c22);
    const double sigmaXy = std::sqrt(gate) / verticalScale;
    const affine2 toPixel = invert(transform);
    const double cosPhi = std::cos(pose.phi);
    const double sinPhi = std::sin(pose.phi);

    double centreX = 0.0;
    double centreY = 0.0;
    // In a fixed window values[0] and values[1] are half widths in pixels. Otherwise values[2] and
    // values[3] are a point in frame units, the one about which the angle uncertainty is taken to
    // turn.
    if (!window.fixed)
        apply(toPixel, window.values[2], window.values[3], centreX, centreY);
    const auto halfWidths = [&](double u, double v, double& hx, double& hy) {
        if (window.fixed) {
            hx = window.values[0];
            hy = window.values[1];
        } else {
            // A small turn shifts a point sideways in proportion to its vertical distance from the
            // centre, and the other way round, hence v in hx and u in hy. At 200 pixels below the
            // centre with sigmaPhi 0.01 the turn adds 2 pixels to hx.
            hx = std::fabs(v - centreY) * sigmaPhi + sigmaXy;
            hy = std::fabs(u - centreX) * sigmaPhi + sigmaXy;
        }
    };

    for (const auto& [a, descriptor] : firstTable) {
        if (a < 0 || std::size_t(a) >= firstFeatures.size())
            continue;
        const PointFeature& fa = firstFeatures[std::size_t(a)];
        // Feature a as the second image should see it.
        const double dx = fa.x - pose.x;
        const double dy = fa.y - pose.y;
        // The pose carries the second frame onto the first, so its inverse is applied here:
        // subtract the translation, then rotate by the transposed matrix.
        const double qx = cosPhi * dx + sinPhi * dy;
        const double qy = -sinPhi * dx + cosPhi * dy;
        double u = 0.0;
        double v = 0.0;
        apply(toPixel, qx, qy, u, v);
        double hx = 0.0;
        double hy = 0.0;
        halfWidths(u, v, hx, hy);
        const BestMatch forward
            = findBest(descriptor, fa.score, fa.polarity, secondTable, secondFeatures, u, v, hx, hy);
        if (forward.index < 0 || forward.bestDistance > maxDistance)
            continue;
        const PointFeature& fb = secondFeatures[std::size_t(forward.index)];
        // The window is a box in pixels, while this gate is a circle in frame units. It comes from
        // the covariance even when the window is fixed, so a wide fixed window does not loosen it.
        const double gx = qx - fb.x;
        const double gy = qy - fb.y;
        if (gx * gx + gy * gy > gate)
            continue;

        // And back: b where the first image should see it.
        const auto bEntry = secondTable.find(forward.index);
        double ru = 0.0;
        double rv = 0.0;
        apply(
            toPixel, cosPhi * fb.x - sinPhi * fb.y + pose.x, sinPhi * fb.x + cosPhi * fb.y + pose.y, ru, rv);
        halfWidths(fb.px, fb.py, hx, hy);
        // bEntry needs no check against the end, because findBest returns an index only after
        // finding it in this same table.
        const BestMatch reverse
            = findBest(bEntry->second, fb.score, fb.polarity, firstTable, firstFeatures, ru, rv, hx, hy);
        if (reverse.index != a || reverse.bestDistance > maxDistance)
            continue;

        const int d1 = forward.bestDistance;
        const int d2 = forward.secondDistance;
        const int e1 = reverse.bestDistance;
        const int e2 = reverse.secondDistance;
        // The best must beat the runner-up by factor and by margin, in both directions. With ratio
        // 0.8 and margin 5, distances 20 and 30 pass (24 > 20 and 20 < 25), while 20 and 24 fail,
        // as 19.2 is not above 20.
        if (!(float(d2) * ratio > float(d1) && float(e2) * ratio > float(e1) && d1 < d2 - margin
                && e1 < e2 - margin))
            continue;
        // Larger means more distinctive, the order in which findInliers ranks associations. An
        // exact match with d1 = 0 yields infinity and so ranks first.
        associations.push_back({a, forward.index, float(d2) / float(d1)});
    }
}

// The count of a distance's bits is a library call on the baseline
// instruction set; on processors with the population-count instruction the
// matching runs as a second compilation of the same code that uses it (the
// same distances, so the same matches).
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
template <class Table>
__attribute__((target("popcnt"))) void matchTablesWithPopcount(const Table& firstTable,
    const Table& secondTable, const FeatureList& firstFeatures, const FeatureList& secondFeatures,
    AssociationList& associations, const MatchWindow& window, float ratio, const pose2& pose,
    const CovMatrix3& covariance, const affine2& transform, int margin, int maxDistance)
{
    // The forced inlining matters here: an ordinary call would run a body compiled for the
    // baseline instruction set and gain nothing from the target attribute.
    matchTables(firstTable, secondTable, firstFeatures, secondFeatures, associations, window, ratio, pose,
        covariance, transform, margin, maxDistance);
}
#endif

template <class Table>
void matchTablesOnThisProcessor(const Table& firstTable, const Table& secondTable,
    const FeatureList& firstFeatures, const FeatureList& secondFeatures, AssociationList& associations,
    const MatchWindow& window, float ratio, const pose2& pose, const CovMatrix3& covariance,
    const affine2& transform, int margin, int maxDistance)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The test must come before the call, since a processor without the instruction would fault on
    // it.
    if (pb_utilities::cpuHasPopcount()) {
        matchTablesWithPopcount(firstTable, secondTable, firstFeatures, secondFeatures, associations, window,
            ratio, pose, covariance, transform, margin, maxDistance);
        return;
    }
#endif
    matchTables(firstTable, secondTable, firstFeatures, secondFeatures, associations, window, ratio, pose,
        covariance, transform, margin, maxDistance);
}

} // namespace

BestMatch findBestMatch(BriefDescriptor64 query, int queryScore, bool queryPolarity,
    const DescriptorTable64& table, const FeatureList& features, double x, double y, double hx, double hy)
{
    return findBest(query, queryScore, queryPolarity, table, features, x, y, hx, hy);
}

BestMatch findBestMatch(const BriefDescriptor128& query, int queryScore, bool queryPolarity,
    const DescriptorTable& table, const FeatureList& features, double x, double y, double hx, double hy)
{
    return findBest(query, queryScore, queryPolarity, table, features, x, y, hx, hy);
}

// Matches are appended to associations and nothing is cleared, so a caller that reuses the list
// must empty it first.
void matchMutually(const DescriptorTable64& firstTable, const DescriptorTable64& secondTable,
    const FeatureList& firstFeatures, const FeatureList& secondFeatures, AssociationList& associations,
    const MatchWindow& window, float ratio, const pose2& pose, const CovMatrix3& covariance,
    const affine2& transform, int margin, int maxDistance)
{
    matchTablesOnThisProcessor(firstTable, secondTable, firstFeatures, secondFeatures, associations, window,
        ratio, pose, covariance, transform, margin, maxDistance);
}

void matchMutually(const DescriptorTable& firstTable, const DescriptorTable& secondTable,
    const FeatureList& firstFeatures, const FeatureList& secondFeatures, AssociationList& associations,
    const MatchWindow& window, float ratio, const pose2& pose, const CovMatrix3& covariance,
    const affine2& transform, int margin, int maxDistance)
{
    matchTablesOnThisProcessor(firstTable, secondTable, firstFeatures, secondFeatures, associations, window,
        ratio, pose, covariance, transform, margin, maxDistance);
}

} // namespace Core::Registration::Matching::FeatureBased
