/*
 * Finds the largest set of associations that agree on one rigid motion between two feature lists,
 * despite wrong matches among them. findInliers ranks the associations by ratio and draws small
 * samples from the best few, widening that top set as the search goes on. Each sample is solved
 * for a pose, ResidualTest counts the associations that fit it, and the biggest consensus wins and
 * shortens the remaining search. countInliers applies the same test to a pose already known.
 * Thresholds are squared distances in the units of the features' x and y.
 */
#include "tracking/match/ProsacEstimator.h"

#include "AssociationIndices.h"

#include <foundation/util/DefaultShuffle.h>

#include <boost/math/special_functions/binomial.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

using Utilities::Types::Basic::pose2;

namespace {

// Squared residual of one association under a rigid motion.
struct ResidualTest {
    // The lists are held by reference and must outlive the test. Sine and cosine are computed
    // once, as the test runs over all associations for each hypothesis.
    const FeatureList& first;
    const FeatureList& second;
    double c, s, x, y, threshold;

    ResidualTest(const FeatureList& f, const FeatureList& g, const pose2& pose, double limit)
        : first(f)
        , second(g)
        , c(std::cos(pose.phi))
        , s(std::sin(pose.phi))
        , x(pose.x)
        , y(pose.y)
        , threshold(limit)
    {
    }

    bool operator()(const Association& a) const
    {
        const auto& p1 = first[std::size_t(a.firstIndex)];
        const auto& p2 = second[std::size_t(a.secondIndex)];
        const double dx = p1.x - (c * p2.x - s * p2.y + x);
        const double dy = p1.y - (s * p2.x + c * p2.y + y);
        return dx * dx + dy * dy < threshold;
    }
};

void collectConsensus(
    const ResidualTest& consistent, const AssociationList& associations, AssociationList& out)
{
    // Cleared before associations is read, so the two must be different lists. The survivors keep
    // their order.
    out.clear();
    for (const auto& a : associations)
        if (consistent(a))
            out.push_back(a);
}

double binomial(int n, int k)
{
    return boost::math::binomial_coefficient<double>(unsigned(n), unsigned(k));
}

// Samples allowed at one top-set size before it grows anyway; the cap keeps
// the figure an int for large sets (the search never draws that many).
int sampleLimit(int n, int m)
{
    // For samples of 3 this allows 4 draws from a set of 3, 16 from a set of 4 and 480 from a set
    // of 10.
    return int(std::min(4.0 * binomial(n, m), 1.0e9));
}

// Samples needed to meet the failure probability at inlier ratio w.
int requiredSamples(double w, int m, double failureProbability)
{
    // With w = 0.5, m = 3 and a failure probability of 0.01 this is 4.605 / 0.1335, rounded up to
    // 35. At w = 1 the divisor is infinite and the result 0; at a vanishing w the quotient is
    // infinite and the cap applies.
    const double k = std::ceil(std::log(failureProbability) / std::log1p(-std::pow(w, m)));
    if (std::isnan(k) || k >= ProsacEstimator::kMaxSamples)
        return ProsacEstimator::kMaxSamples;
    return k <= 0.0 ? 0 : int(k);
}

} // namespace

ProsacEstimator::ProsacEstimator(int sampleSize, double failureProbability)
    : m_sampleSize(sampleSize)
    , m_failureProbability(failureProbability)
{
    // Two point pairs are the least that fix a turn and a shift.
    if (sampleSize < 2)
        throw std::runtime_error("ProsacEstimator: a sample needs at least two associations");
    if (!(failureProbability > 0.0 && failureProbability < 1.0))
        throw std::runtime_error("ProsacEstimator: the failure probability must lie between 0 and 1");
}

int ProsacEstimator::findInliers(const FeatureList& firstFeatures, const FeatureList& secondFeatures,
    const pose2& hint, AssociationList& associations, AssociationList& inliers, double threshold) const
{
    const int m = m_sampleSize;
    const int count = int(associations.size());
    // Returns before inliers is touched, so after a 0 from here the list still holds what the
    // caller passed in. computePose cannot get here, as it brings at least 5 associations for
    // samples of 3.
    if (count < m)
        return 0;
    requireIndicesWithin(associations, firstFeatures.size(), secondFeatures.size(), "ProsacEstimator");

    // Reorders the caller's own list. From here on an index into associations is also a rank, 0
    // being the best.
    std::sort(associations.begin(), associations.end(),
        [](const Association& a, const Association& b) { return a.ratio > b.ratio; });

    // Per-thread scratch: a search on the frame road allocates nothing once
    // these have grown to a frame's size.
    thread_local std::vector<int> topSet;
    thread_local std::vector<int> sample;
    thread_local PointList sampleFirst;
    thread_local PointList sampleSecond;
    thread_local AssociationList consensus;
    thread_local AssociationList bestSet;
    // Both still hold the previous search of this thread. A stale bestSet would be handed out as
    // the result if no sample found a consensus.
    topSet.clear();
    bestSet.clear();
    // The top set starts with the sampleSize best associations
    // (kInitialTopSetSize for every caller).
    for (int i = 0; i < m; ++i)
        topSet.push_back(i);

    int n = m;
    // growthBound sets the pace of widening. With 50 associations and samples of 3 it starts at
    // 2800 / 19600 = 0.143; the first growth multiplies it by 5/2 to 0.357, and the rise, rounded
    // up, moves samplesBeforeGrowth from 1 to 2.
    double growthBound = 2800.0 / binomial(count, m);
    int samplesBeforeGrowth = 1;
    int limit = sampleLimit(n, m);
    int samplesAtSize = 0;
    int maxSamples = kMaxSamples;
    std::size_t best = 0;

    for (int t = 0; t < maxSamples; ++t, ++samplesAtSize) {
        // The set grows on schedule or once its size has used up its draws. When it already holds
        // every association, only the second condition can be true, and it ends the search.
        if ((t >= samplesBeforeGrowth && n < count) || samplesAtSize > limit) {
            if (n == count)
                break;
            const double nextBound = growthBound * (n + 2) / double(n + 2 - m);
            samplesBeforeGrowth = int(samplesBeforeGrowth + std::ceil(nextBound - growthBound));
            // Pushes rank n before n is raised, so topSet remains a permutation of 0 to n - 1
            // however it is shuffled.
            topSet.push_back(n);
            ++n;
            growthBound = nextBound;
            limit = sampleLimit(n, m);
            samplesAtSize = 0;
        }

        Utilities::defaultShuffle(topSet.begin(), topSet.end());

        sample.clear();
        if (samplesBeforeGrowth > t + 1) {
            // Still early at this size: the newest member joins every sample.
            sample.assign(topSet.begin(), topSet.begin() + (m - 1));
            // The shuffled front may already contain n - 1; such a sample repeats a first index
            // and is dropped by the check below.
            sample.push_back(n - 1);
        } else {
            sample.assign(topSet.begin(), topSet.begin() + m);
        }

        bool distinct = true;
        for (std::size_t i = 0; i < sample.size() && distinct; ++i)
            for (std::size_t j = i + 1; j < sample.size() && distinct; ++j)
                distinct = associations[std::size_t(sample[i])].firstIndex
                    != associations[std::size_t(sample[j])].firstIndex;
        // A skipped sample still counts towards t and samplesAtSize, so the loop ends even if all
        // associations share one first feature.
        if (!distinct)
            continue;

        sampleFirst.clear();
        sampleSecond.clear();
        for (const int index : sample) {
            const auto& a = associations[std::size_t(index)];
            const auto& p1 = firstFeatures[std::size_t(a.firstIndex)];
            const auto& p2 = secondFeatures[std::size_t(a.secondIndex)];
            sampleFirst.emplace_back(p1.x, p1.y);
            sampleSecond.emplace_back(p2.x, p2.y);
        }
        const pose2 hypothesis = m_solver.solve(sampleFirst, sampleSecond, hint);
        // The count runs over all associations, not just the top set, so a pose from a few good
        // ranks is judged by the whole frame.
        collectConsensus(
            ResidualTest(firstFeatures, secondFeatures, hypothesis, threshold), associations, consensus);

        // On a tie the earlier set stays. The swap hands the old best to consensus as scratch, and
        // a larger best can only lower maxSamples: 30 of 50 with samples of 3 needs 19, and the
        // loop stops at once if t is already past that.
        if (consensus.size() > best) {
            std::swap(consensus, bestSet);
            best = bestSet.size();
            maxSamples = requiredSamples(double(best) / count, m, m_failureProbability);
        }
    }

    inliers.assign(bestSet.begin(), bestSet.end());
    return int(best);
}

// Leaves associations unsorted and replaces the contents of inliers, which therefore must not be
// the same list.
int ProsacEstimator::countInliers(const FeatureList& firstFeatures, const FeatureList& secondFeatures,
    const AssociationList& associations, const pose2& pose, AssociationList& inliers, double threshold) const
{
    requireIndicesWithin(associations, firstFeatures.size(), secondFeatures.size(), "ProsacEstimator");
    collectConsensus(ResidualTest(firstFeatures, secondFeatures, pose, threshold), associations, inliers);
    return int(inliers.size());
}

void writeMatches(const FeatureList& firstFeatures, const FeatureList& secondFeatures,
    const AssociationList& associations, const std::string& path)
{
    // An existing file is overwritten. A file that cannot be opened is reported on the error
    // stream and does not throw.
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    if (!file) {
        std::cerr << "Unable to write the matches to '" << path << "'." << std::endl;
        return;
    }
    for (const auto& a : associations) {
        // Unlike the searches above, an index out of range only drops its own line here.
        if (a.firstIndex < 0 || std::size_t(a.firstIndex) >= firstFeatures.size() || a.secondIndex < 0
            || std::size_t(a.secondIndex) >= secondFeatures.size())
            continue;
        const auto& p1 = firstFeatures[std::size_t(a.firstIndex)];
        const auto& p2 = secondFeatures[std::size_t(a.secondIndex)];
        file << p1.px << ' ' << p1.py << ' ' << p2.px << ' ' << p2.py << ' ' << a.ratio << '\n';
    }
}

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
