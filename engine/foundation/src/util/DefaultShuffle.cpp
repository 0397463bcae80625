#include "foundation/util/DefaultShuffle.h"

namespace Utilities {

namespace {

std::mutex& sourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::mt19937& sourceEngine()
{
    static std::mt19937 engine;
    return engine;
}

} // namespace

DefaultGenerator::DefaultGenerator()
    : m_lock(sourceMutex())
{
}

std::mt19937& DefaultGenerator::engine()
{
    return sourceEngine();
}

void seedDefaultGenerator(std::uint32_t seed)
{
    DefaultGenerator generator;
    generator.engine().seed(seed);
}

} // namespace Utilities
