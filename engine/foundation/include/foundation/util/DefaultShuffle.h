#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

namespace Utilities {

// The engine's random source for shuffles (feature thinning, consensus
// sampling): a 32-bit Mersenne Twister that starts from its default seed.
// Each thread draws from a source of its own, so what one stage of the frame
// road draws does not depend on how its draws interleave with another
// stage's on another thread: a thread that shuffles in the same order draws
// the same sequence from run to run.
class DefaultGenerator {
public:
    DefaultGenerator() = default;
    DefaultGenerator(const DefaultGenerator&) = delete;
    DefaultGenerator& operator=(const DefaultGenerator&) = delete;

    std::mt19937& engine();
};

// Restarts the calling thread's source from seed (tests use it to make a
// shuffle reproducible whatever ran before; a stage that starts over does).
void seedDefaultGenerator(std::uint32_t seed = std::mt19937::default_seed);

// Uniform front-to-back swap shuffle of [first, last) over the calling thread's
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
