#include "foundation/util/MallocArenas.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Under a sanitizer the sanitizer's allocator serves malloc, not glibc's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kGlibcAllocator = false;
#else
constexpr bool kGlibcAllocator = true;
#endif

// The arenas glibc's allocator has, as malloc_info lists them.
int arenaCount()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    if (!stream)
        return -1;
    malloc_info(0, stream);
    std::fclose(stream);
    const std::string info(text, size);
    std::free(text);
    int count = 0;
    for (size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1))
        ++count;
    return count;
}

// Threads that each allocate while all of them are alive, as the engine's
// threads do: without a cap each one gets an arena of its own.
int arenasAfterBusyThreads(int threads)
{
    std::vector<std::thread> workers;
    std::vector<void*> blocks(static_cast<size_t>(threads), nullptr);
    std::atomic<int> allocated{0};
    std::atomic<bool> release{false};
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&, i] {
            blocks[static_cast<size_t>(i)] = std::malloc(4096);
            ++allocated;
            while (!release)
                std::this_thread::yield();
            std::free(blocks[static_cast<size_t>(i)]);
        });
    while (allocated < threads)
        std::this_thread::yield();
    const int count = arenaCount();
    release = true;
    for (std::thread& worker : workers)
        worker.join();
    return count;
}

// Each case runs in a child process of its own: an arena, once made, stays.
void exitWithArenaCount(bool environmentSet, int cap)
{
    if (environmentSet)
        setenv("MALLOC_ARENA_MAX", "64", 1);
    else
        unsetenv("MALLOC_ARENA_MAX");
    const bool limited = pb_utilities::limitMallocArenas(cap);
    std::_Exit(limited == !environmentSet ? arenasAfterBusyThreads(8) : 100);
}

} // namespace

TEST(MallocArenas, CapsTheArenasOfBusyThreadsUnlessTheEnvironmentSetsThem)
{
    if (!kGlibcAllocator)
        GTEST_SKIP() << "malloc is the sanitizer's";
    // glibc reads the variable once, at start-up: the default is not there
    // to see.
    if (std::getenv("MALLOC_ARENA_MAX"))
        GTEST_SKIP() << "the run sets MALLOC_ARENA_MAX itself";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Capped: the main arena and at most one more, however many threads.
    EXPECT_EXIT(
        exitWithArenaCount(false, 2),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) >= 1 && WEXITSTATUS(status) <= 2; },
        "");
    // With the environment's own setting the allocator's choice stands (the
    // variable set after start-up does not reach glibc, so it is the
    // default): the busy threads get arenas of their own.
    EXPECT_EXIT(
        exitWithArenaCount(true, 2),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) > 2 && WEXITSTATUS(status) < 100; },
        "");
}
