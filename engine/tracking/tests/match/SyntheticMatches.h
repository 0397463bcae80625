#pragma once

#include <tracking/match/Association.h>

#include <foundation/pose/Pose.h>
#include <imgproc/frames/PointFeature.h>

#include <cmath>
#include <random>
#include <vector>

// Two feature lists related by a known rigid motion, with associations of
// which a chosen share pair unrelated features.
struct SyntheticMatches {
    std::vector<Core::CoreTypes::PointFeature> first;
    std::vector<Core::CoreTypes::PointFeature> second;
    Core::Registration::Matching::FeatureBased::AssociationList associations;
    std::vector<bool> isInlier; // by association, in creation order
};

// A feature at frame position (x, y), pixel position at pixelSize.
inline Core::CoreTypes::PointFeature featureAt(double x, double y, double pixelSize = 1.0, int score = 50)
{
    Core::CoreTypes::PointFeature f;
    f.x = x;
    f.y = y;
    f.px = int(std::lround(x / pixelSize));
    f.py = int(std::lround(y / pixelSize));
    f.score = score;
    return f;
}

// The point of the second frame that motion carries onto p of the first.
inline void secondFromFirst(
    const Utilities::Types::Basic::pose2& motion, double x, double y, double& u, double& v)
{
    const double c = std::cos(motion.phi);
    const double s = std::sin(motion.phi);
    const double dx = x - motion.x;
    const double dy = y - motion.y;
    u = c * dx + s * dy;
    v = -s * dx + c * dy;
}

// count associations over a side x side field; outlierShare of them pair
// features far from where the motion puts them. With outliersRatedBest the
// outliers get the highest ratios, the worst case for progressive sampling.
inline SyntheticMatches makeMatches(const Utilities::Types::Basic::pose2& motion, int count,
    double outlierShare, unsigned seed, bool outliersRatedBest = false, double side = 10.0,
    double noise = 0.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, side);
    std::uniform_real_distribution<double> jitter(-noise, noise);
    std::uniform_real_distribution<float> ratio(1.1f, 3.0f);
    SyntheticMatches m;
    const int outliers = int(std::lround(count * outlierShare));
    for (int i = 0; i < count; ++i) {
        const bool inlier = i >= outliers;
        const double x = coordinate(random);
        const double y = coordinate(random);
        double u = 0.0;
        double v = 0.0;
        secondFromFirst(motion, x, y, u, v);
        if (!inlier) {
            // Somewhere else in the field, at least a fifth of it away.
            u += side * (0.2 + 0.3 * coordinate(random) / side);
            v -= side * (0.2 + 0.3 * coordinate(random) / side);
        }
        m.first.push_back(featureAt(x, y));
        m.second.push_back(featureAt(u + jitter(random), v + jitter(random)));
        float r = ratio(random);
        if (outliersRatedBest)
            r = inlier ? r : r + 3.0f;
        m.associations.push_back({i, i, r});
        m.isInlier.push_back(inlier);
    }
    return m;
}
