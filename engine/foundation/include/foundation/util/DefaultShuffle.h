#pragma once

#include <cstdint>
#include <iterator>
#include <mutex>
#include <random>
#include <utility>

namespace Utilities {

// The engine's one process-wide random source for shuffles (feature thinning,
// consensus sampling): a 32-bit Mersenne Twister that starts from its default
// seed, so a process that shuffles in the same order draws the same sequence
// from run to run. A DefaultGenerator holds the source's lock while it lives:
// concurrent shufflers take turns, each for one whole shuffle.
class DefaultGenerator {
public:
    DefaultGenerator();
    DefaultGenerator(const DefaultGenerator&) = delete;
    DefaultGenerator& operator=(const DefaultGenerator&) = delete;

    std::mt19937& engine();

private:
    std::unique_lock<std::mutex> m_lock;
};

// Restarts the process-wide source from seed (tests use it to make a shuffle
// reproducible whatever ran before).
void seedDefaultGenerator(std::uint32_t seed = std::mt19937::default_seed);

// Uniform front-to-back swap shuffle of [first, last) over the process-wide
// source: element i is swapped with one drawn from [0, i].
template <class RandomIt> void defaultShuffle(RandomIt first, RandomIt last)
{
    using Difference = typename std::iterator_traits<RandomIt>::difference_type;
    const Difference count = last - first;
    if (count < 2)
        return;
    DefaultGenerator generator;
    for (Difference i = 1; i < count; ++i) {
        std::uniform_int_distribution<Difference> draw(0, i);
        using std::swap;
        swap(first[i], first[draw(generator.engine())]);
    }
}

} // namespace Utilities
