/*
 * Checks that thinFeatures cuts a list down to a reference count, keeping the best scores plus a
 * random part of the others, and returns it sorted by row. Scores are the indices 0 to n - 1, so
 * the expected survivors can be written down directly.
 */
#include "preproc/pipeline/FeatureThinning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Core::CoreTypes::PointFeature;
using Core::CoreTypes::PointFeatureList;

// Features with distinct scores 0..n-1, in rows that do not follow the score.
PointFeatureList scoredFeatures(int n)
{
    PointFeatureList features;
    for (int i = 0; i < n; ++i) {
        PointFeature f;
        f.px = i % 37;
        // 7919 is prime, so for the sizes used here the rows are a permutation of 0 to n - 1: with
        // n = 1000, scores 1 and 2 land in rows 919 and 838. Sorting by row therefore differs from
        // sorting by score.
        f.py = (i * 7919) % n;
        f.score = i;
        features.push_back(f);
    }
    return features;
}

TEST(FeatureThinning, KeepsTheStrongestSeventyPercentAndARandomSampleOfTheRest)
{
    std::set<int> sampled;
    for (int run = 0; run < 5; ++run) {
        PointFeatureList features = scoredFeatures(1000);
        pipeline::thinFeatures(features, 300);
        ASSERT_EQ(features.size(), 300u);
        EXPECT_TRUE(std::is_sorted(features.begin(), features.end(),
            [](const PointFeature& a, const PointFeature& b) { return a.py < b.py; }));

        std::vector<int> scores;
        for (const auto& f : features)
            scores.push_back(f.score);
        std::sort(scores.rbegin(), scores.rend());
        // Of 300 kept features 70 percent, or 210, are the best ones: scores 999 down to 790.
        for (int i = 0; i < 210; ++i)
            ASSERT_EQ(scores[std::size_t(i)], 999 - i);
        // No feature may be drawn twice, so all 300 scores differ.
        EXPECT_EQ(std::set<int>(scores.begin(), scores.end()).size(), 300u);
        for (std::size_t i = 210; i < 300; ++i) {
            ASSERT_LT(scores[i], 790);
            sampled.insert(scores[i]);
        }
    }
    // Five runs of 90 draws from 790 features do not repeat one sample.
    EXPECT_GT(sampled.size(), 90u);
}

TEST(FeatureThinning, ListsWithinTheReferenceStayAsTheyAre)
{
    // Covers a list exactly as long as the reference and one that is shorter. Neither is
    // reordered, although the rows are unsorted.
    for (const int reference : {299, 300}) {
        const PointFeatureList original = scoredFeatures(299);
        PointFeatureList features = original;
        pipeline::thinFeatures(features, reference);
        ASSERT_EQ(features.size(), original.size());
        EXPECT_TRUE(std::equal(features.begin(), features.end(), original.begin(),
            [](const PointFeature& a, const PointFeature& b) { return a.score == b.score && a.py == b.py; }));
    }
}

TEST(FeatureThinning, ANegativeReferenceLeavesNoFeatures)
{
    PointFeatureList features = scoredFeatures(10);
    pipeline::thinFeatures(features, -5);
    EXPECT_TRUE(features.empty());
}

} // namespace
