#include "foundation/threading/SideBySide.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace core {

int threadsUpTo(int most)
{
    return std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(most, 1));
}

void runSideBySide(int threads, const std::function<void()>& work)
{
    std::vector<std::thread> helpers;
    try {
        const int more = std::max(threads, 1) - 1;
        helpers.reserve(std::size_t(more));
        for (int i = 0; i < more; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer runs do the same tasks, only later.
    } catch (const std::bad_alloc&) {
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace core
