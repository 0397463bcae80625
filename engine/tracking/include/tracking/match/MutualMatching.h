#pragma once

#include "tracking/match/Association.h"
#include "tracking/match/BriefDescriptor.h"

#include <foundation/pose/CovPose.h>
#include <foundation/pose/Pose.h>
#include <imgproc/frames/PointFeature.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

// Guided mutual matching of two BRIEF descriptor tables: each feature of the
// first image is looked for in the second image around the place the pose
// predicts, the match is looked for back again, and only pairs that find each
// other, clearly better than any alternative, become associations.
namespace Core::Registration::Matching::FeatureBased {

using FeatureList = std::vector<Core::CoreTypes::PointFeature>;

constexpr int kNoDistance = std::numeric_limits<std::int32_t>::max();

struct BestMatch {
    std::int32_t index = -1; // feature index of the best candidate; -1 for none
    int bestDistance = kNoDistance;
    int secondDistance = kNoDistance;
};

// The closest descriptor in table among the features with py in
// [trunc(y - hy + 0.5), trunc(y + hy + 0.5)] and px in the same range about x,
// of the query's polarity and a score within a factor 1.75 of the query's.
// features must be sorted by py; candidates are visited in list order, so
// the first of equally distant ones wins (and the second-best distance then
// equals the best).
BestMatch findBestMatch(BriefDescriptor64 query, int queryScore, bool queryPolarity,
    const DescriptorTable64& table, const FeatureList& features, double x, double y, double hx, double hy);
BestMatch findBestMatch(const BriefDescriptor128& query, int queryScore, bool queryPolarity,
    const DescriptorTable& table, const FeatureList& features, double x, double y, double hx, double hy);

// Search window of matchMutually. Fixed: half-widths values[0] and values[1]
// in pixels everywhere. Widening: (values[2], values[3]) is the centre of
// rotation in frame coordinates, and the half-widths about pixel (u, v) grow
// with its distance from that centre: hx = |v - C.y| sigmaPhi + sigmaXy,
// hy = |u - C.x| sigmaPhi + sigmaXy, with sigmaPhi twice the angular
// deviation and sigmaXy the positional gate in pixels.
struct MatchWindow {
    std::array<double, 4> values{};
    bool fixed = true;
};

// Appends {a, b, d2 / d1} for every first-table entry a whose best match b in
// the second table (searched around the pose's prediction, best distance d1,
// second-best d2):
//   - is at most maxDistance away and lies within the gate of four times the
//     largest positional variance of covariance;
//   - finds a back again, at a distance e1 <= maxDistance (second-best e2);
//   - passes d2 * ratio > d1, e2 * ratio > e1, d1 < d2 - margin and
//     e1 < e2 - margin.
// pose maps second-image frame coordinates to first-image ones; transform
// maps pixels to frame coordinates (both images share it). Only c00, c10, c11
// and c22 of covariance are read.
void matchMutually(const DescriptorTable64& firstTable, const DescriptorTable64& secondTable,
    const FeatureList& firstFeatures, const FeatureList& secondFeatures, AssociationList& associations,
    const MatchWindow& window, float ratio, const Utilities::Types::Basic::pose2& pose,
    const Utilities::Types::Basic::CovMatrix3& covariance, const Utilities::Types::Basic::affine2& transform,
    int margin, int maxDistance);
void matchMutually(const DescriptorTable& firstTable, const DescriptorTable& secondTable,
    const FeatureList& firstFeatures, const FeatureList& secondFeatures, AssociationList& associations,
    const MatchWindow& window, float ratio, const Utilities::Types::Basic::pose2& pose,
    const Utilities::Types::Basic::CovMatrix3& covariance, const Utilities::Types::Basic::affine2& transform,
    int margin, int maxDistance);

} // namespace Core::Registration::Matching::FeatureBased
