/*
 * Checks that the default shuffle loses no element, repeats its order after reseeding and draws
 * independently on each thread. The helper shuffles the numbers from 0 to count - 1, so sorting a
 * result must give back value equal to index.
 */
#include <foundation/util/DefaultShuffle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>
#include <vector>

namespace {

std::vector<int> shuffled(int count)
{
    std::vector<int> values(std::size_t(count), 0);
    std::iota(values.begin(), values.end(), 0);
    Utilities::defaultShuffle(values.begin(), values.end());
    return values;
}

TEST(DefaultShuffle, ReseededSourceRepeatsItsOrderAndKeepsEveryElement)
{
    Utilities::seedDefaultGenerator();
    const auto first = shuffled(50);
    Utilities::seedDefaultGenerator();
    const auto second = shuffled(50);
    EXPECT_EQ(first, second);

    auto sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(50);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(first, sorted) << "fifty elements left in order";
}

TEST(DefaultShuffle, ConcurrentShufflersEachGetAPermutation)
{
    std::vector<std::vector<int>> results(4);
    std::vector<std::thread> threads;
    // Each thread writes to its own element, and the outer vector keeps its size while they run,
    // so the references stay valid.
    for (auto& result : results)
        threads.emplace_back([&result] {
            for (int round = 0; round < 200; ++round)
                result = shuffled(20);
        });
    for (auto& thread : threads)
        thread.join();
    for (auto result : results) {
        std::sort(result.begin(), result.end());
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(result[std::size_t(i)], i);
    }
}

TEST(DefaultShuffle, AThreadDrawsTheSameWhateverOtherThreadsDrewMeanwhile)
{
    // A new thread has drawn nothing yet, so both calls start from the same state, whatever the
    // hundred shuffles on the test's thread used up.
    const auto onFreshThread = [] {
        std::vector<int> result;
        std::thread([&result] { result = shuffled(30); }).join();
        return result;
    };
    const auto first = onFreshThread();
    // A stage on another thread shuffles in between, as the frame road's do.
    for (int round = 0; round < 100; ++round)
        shuffled(30);
    EXPECT_EQ(onFreshThread(), first);
}

TEST(DefaultShuffle, ShortRangesDrawNothing)
{
    Utilities::seedDefaultGenerator(7);
    std::vector<int> one{5};
    Utilities::defaultShuffle(one.begin(), one.end());
    Utilities::defaultShuffle(one.begin(), one.begin());
    EXPECT_EQ(one, std::vector<int>{5});
    // Nothing was drawn: the source is where seeding left it.
    std::mt19937 reference(7);
    // Both sides give the first number after seed 7. A single draw for the range of one or of none
    // would have moved the left side on.
    EXPECT_EQ(Utilities::DefaultGenerator().engine()(), reference());
}

} // namespace
