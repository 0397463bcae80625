#include "preproc/pipeline/FeatureThinning.h"

#include <foundation/util/DefaultShuffle.h>

#include <algorithm>
#include <random>

namespace pipeline {

using Core::CoreTypes::PointFeature;

void thinFeatures(Core::CoreTypes::PointFeatureList& features, int reference)
{
    const std::size_t target = static_cast<std::size_t>(std::max(reference, 0));
    if (features.size() <= target)
        return;

    // Only the set of the k strongest matters, not their order: every
    // feature after them is shuffled and the list is sorted by row at the end.
    const auto kept
        = static_cast<std::size_t>(std::max(0, static_cast<int>(static_cast<float>(reference) * 0.7f)));
    const auto byScoreDescending
        = [](const PointFeature& a, const PointFeature& b) { return a.score > b.score; };
    if (kept > 0 && kept < features.size())
        std::nth_element(
            features.begin(), features.begin() + std::ptrdiff_t(kept) - 1, features.end(), byScoreDescending);

    // Fisher-Yates over the tail: position i takes a uniformly drawn one of
    // itself and the features after it. Positions past the target are cut
    // anyway, so the shuffle stops there.
    {
        Utilities::DefaultGenerator generator;
        std::mt19937& random = generator.engine();
        for (std::size_t i = kept; i < target && i + 1 < features.size(); ++i) {
            std::uniform_int_distribution<std::size_t> draw(0, features.size() - 1 - i);
            const std::size_t offset = draw(random);
            if (offset != 0)
                std::swap(features[i], features[i + offset]);
        }
    }

    features.resize(target);
    std::sort(features.begin(), features.end(),
        [](const PointFeature& a, const PointFeature& b) { return a.py < b.py; });
}

} // namespace pipeline
