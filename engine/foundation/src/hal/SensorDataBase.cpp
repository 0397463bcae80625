#include "foundation/hal/SensorDataBase.h"

#include <atomic>

namespace Hal {

namespace {

// One frame-delivering thread makes the samples; atomic all the same, since
// tests and replays make them elsewhere too.
std::atomic<std::int32_t> s_nextSampleId{0};

} // namespace

SensorDataBase::SensorDataBase()
    : m_id(s_nextSampleId.fetch_add(1, std::memory_order_relaxed))
{
}

} // namespace Hal
