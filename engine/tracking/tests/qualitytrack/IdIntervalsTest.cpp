/*
 * Checks a set of integer ids kept as runs, where ranges are half open: the first id belongs to
 * them, the last does not. Fixed cases cover how runs merge, and a long random sequence compares
 * the answers with those of a std::set given the same changes.
 */
#include "tracking/qualitytrack/IdIntervals.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <vector>

using Core::Registration::QualityTrack::IdIntervals;

namespace {

// The plain reference answer: walks down from last - 1 and returns the first id not in the set, or
// nothing when the range is full or empty.
std::optional<int> highestMissing(const std::set<int>& set, int first, int last)
{
    for (int id = last - 1; id >= first; --id)
        if (!set.count(id))
            return id;
    return std::nullopt;
}

} // namespace

TEST(IdIntervalsTest, RunsMergeWhenTheyTouchOrOverlap)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> inserted;
        std::vector<int> ids;
    };
    // An empty or reversed range such as {6, 3} inserts nothing. Touching ranges share no id: {0,
    // 2} and {2, 4} hold 0, 1 and 2, 3.
    const Case cases[] = {
        {"apart", {{0, 2}, {5, 7}}, {0, 1, 5, 6}},
        {"touching", {{0, 2}, {2, 4}}, {0, 1, 2, 3}},
        {"bridging two runs", {{0, 2}, {5, 7}, {1, 6}}, {0, 1, 2, 3, 4, 5, 6}},
        {"inside a run", {{0, 10}, {3, 4}}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"the same run again", {{2, 5}, {2, 5}}, {2, 3, 4}},
        {"a run's end moved on", {{0, 3}, {1, 6}}, {0, 1, 2, 3, 4, 5}},
        {"a run's end moved up to the next", {{0, 3}, {5, 7}, {2, 5}}, {0, 1, 2, 3, 4, 5, 6}},
        {"a run's end moved short of the next", {{0, 3}, {6, 7}, {3, 5}}, {0, 1, 2, 3, 4, 6}},
        {"before all", {{5, 7}, {1, 2}}, {1, 5, 6}},
        {"empty range", {{4, 4}, {6, 3}}, {}},
        {"negative ids", {{-3, -1}, {-1, 1}}, {-3, -2, -1, 0}},
    };
    for (const Case& c : cases) {
        IdIntervals set;
        for (const auto& [first, last] : c.inserted)
            set.insert(first, last);
        EXPECT_EQ(set.ids(), c.ids) << c.name;
        // The size counts ids, not runs.
        EXPECT_EQ(set.size(), c.ids.size()) << c.name;
    }
}

TEST(IdIntervalsTest, AgreesWithAnOrderedSetOfIds)
{
    // Random marks, cuts and questions, each answered against a plain set.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> id(0, 80);
    std::uniform_int_distribution<int> width(0, 12);
    std::uniform_int_distribution<int> operation(0, 9);
    IdIntervals set;
    std::set<int> truth;
    for (int step = 0; step < 3000; ++step) {
        const int a = id(random);
        const int op = operation(random);
        if (op < 5) {
            // A width of 0 gives an empty range, which must change neither set.
            const int b = a + width(random);
            set.insert(a, b);
            for (int i = a; i < b; ++i)
                truth.insert(i);
        } else if (op == 5) {
            set.eraseFrom(a);
            truth.erase(truth.lower_bound(a), truth.end());
        } else if (op == 6 && step % 50 == 0) {
            // Clearing is rare, about six times in 3000 steps, so the runs have time to grow and
            // merge. Operations 7 to 9 change nothing and only ask.
            set.clear();
            truth.clear();
        }
        const int first = id(random);
        const int last = first + width(random);
        ASSERT_EQ(set.highestMissing(first, last), highestMissing(truth, first, last))
            << "step " << step << " [" << first << ", " << last << ")";
        ASSERT_EQ(set.count(a), truth.count(a)) << "step " << step << " id " << a;
        ASSERT_EQ(set.size(), truth.size()) << "step " << step;
    }
    EXPECT_EQ(set.ids(), std::vector<int>(truth.begin(), truth.end()));
}
