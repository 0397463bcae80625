#include "foundation/util/DefaultShuffle.h"

namespace Utilities {

std::mt19937& DefaultGenerator::engine()
{
    thread_local std::mt19937 source;
    return source;
}

void seedDefaultGenerator(std::uint32_t seed)
{
    DefaultGenerator generator;
    generator.engine().seed(seed);
}

} // namespace Utilities
