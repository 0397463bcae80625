/*
 * Checks the integer and rounding helpers against tables of inputs and expected results, including
 * the edges of the 32-bit range, and then the debug folder that an object creates below a given
 * parent. Failing input is expected to raise an exception, and the tests also check what state is
 * left behind afterwards.
 */
#include "foundation/util/NumericHelpers.h"
#include "foundation/util/Debuggable.h"

#include <testsupport/TempDir.h>
#include <veneer/Exceptions.h>

#include <boost/filesystem/exception.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

using namespace pb_utilities;

TEST(NumericHelpers, NextPowerOfTwo)
{
    // Powers of two map to themselves, and zero and negative input give 1. The largest result is 1
    // << 30, the highest power of two an int32 holds, so anything above it must throw.
    const std::pair<std::int32_t, std::int32_t> table[] = {
        {0, 1},
        {1, 1},
        {2, 2},
        {3, 4},
        {4, 4},
        {5, 8},
        {640, 1024},
        {1024, 1024},
        {1025, 2048},
        {-5, 1},
        {(1 << 30) - 1, 1 << 30},
        {1 << 30, 1 << 30},
    };
    for (const auto& [n, expected] : table)
        EXPECT_EQ(nextPowerOfTwo(n), expected) << n;
    EXPECT_THROW(nextPowerOfTwo((1 << 30) + 1), std::overflow_error);
    EXPECT_THROW(nextPowerOfTwo(std::numeric_limits<std::int32_t>::max()), std::overflow_error);
}

TEST(NumericHelpers, IsPowerOfTwo)
{
    const std::pair<std::int32_t, bool> table[] = {
        {0, false},
        {1, true},
        {2, true},
        {6, false},
        {1024, true},
        {-1, false},
        {std::numeric_limits<std::int32_t>::min(), true},
        {1 << 30, true},
        {(1 << 30) + 1, false},
    };
    for (const auto& [n, expected] : table)
        EXPECT_EQ(isPowerOfTwo(n), expected) << n;
}

TEST(NumericHelpers, RoundToGrid)
{
    struct Case {
        std::int32_t n;
        double value;
        double expected;
    };
    // The expected values fit a step of 1 / (10 * n) with halves rounded up. For n = 5 the step is
    // 0.02, so 0.03 is 1.5 steps and becomes 0.04; for n = 1, -0.25 is -2.5 steps and becomes
    // -0.2.
    for (const Case& c : {Case{1, 0.25, 0.3}, Case{1, -0.25, -0.2}, Case{10, 1.234, 1.23},
             Case{5, 0.03, 0.04}, Case{5, 0.029, 0.02}, Case{1, 2.0, 2.0}})
        EXPECT_DOUBLE_EQ(roundToGrid(c.n, c.value), c.expected) << c.n << " " << c.value;
    EXPECT_TRUE(std::isnan(roundToGrid(0, 1.0)));
}

TEST(NumericHelpers, InterpolatesLinearlyRoundingHalvesUp)
{
    struct Case {
        std::pair<int, int> p1, p2;
        int x;
        int expected;
    };
    // The points may come in either order, and x may lie outside them. From (0, 10) to (4, 0), x =
    // 1 gives 7.5 and so 8; -0.5 rounds up to 0. In the last case the differences are 4000000000,
    // more than an int holds.
    for (const Case& c : {Case{{0, 0}, {10, 100}, 5, 50}, Case{{0, 0}, {10, 100}, 0, 0},
             Case{{0, 0}, {10, 100}, 10, 100}, Case{{0, 0}, {10, 100}, 20, 200}, Case{{0, 10}, {4, 0}, 1, 8},
             Case{{0, 0}, {2, 1}, 1, 1}, Case{{0, 0}, {2, -1}, 1, 0}, Case{{10, 3}, {0, 3}, -7, 3},
             Case{{5, 0}, {3, 3}, 4, 2}, Case{{-2000000000, -2000000000}, {2000000000, 2000000000}, 7, 7}}) {
        // No row expects -99, so a call that leaves out unwritten fails.
        int out = -99;
        pb_utilities::interpolate(c.p1, c.p2, c.x, out);
        EXPECT_EQ(out, c.expected) << c.p1.first << "," << c.p1.second << " " << c.p2.first << ","
                                   << c.p2.second << " at " << c.x;
    }
}

TEST(NumericHelpers, InterpolationOverOneAbscissaRaises)
{
    int out = 42;
    try {
        pb_utilities::interpolate({3, 10}, {3, 20}, 3, out);
        FAIL() << "no exception";
    } catch (const pb_utilities::Exceptions::OSException& e) {
        // Caught through the base class, so the cast confirms the concrete type.
        EXPECT_NE(dynamic_cast<const pb_utilities::Exceptions::DivideByZeroException*>(&e), nullptr);
        EXPECT_EQ(e.errorCode(), 1001);
        const std::string* text = boost::get_error_info<pb_utilities::Exceptions::tag_error_message>(e);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "Interpolation attempted to devide by zero.");
    }
    // The output keeps its old value when the call throws.
    EXPECT_EQ(out, 42);
}

TEST(Debuggable, NestsItsFolderUnderTheParent)
{
    testsupport::TempDir dir;
    const std::string parent = (dir / "debug" / "deeper").string();
    utilities::Debuggable node("OcrEngineNode");
    EXPECT_TRUE(node.debugPath().empty());
    // Neither "debug" nor "deeper" exists yet, so the missing parents must be created too. The
    // second call below finds the folder already there and must accept it.
    node.setDebugParent(parent);
    EXPECT_EQ(node.debugPath(), parent + "/OcrEngineNode/");
    EXPECT_TRUE(std::filesystem::is_directory(node.debugPath()));
    EXPECT_NO_THROW(node.setDebugParent(parent));
}

TEST(Debuggable, FolderThatCannotBeCreatedRaises)
{
    testsupport::TempDir dir;
    // A regular file stands where the parent folder should be, so no folder can be created below
    // it.
    std::ofstream(dir / "file") << "x";
    utilities::Debuggable node("Node");
    EXPECT_THROW(node.setDebugParent((dir / "file").string()), boost::filesystem::filesystem_error);
    // The path is already set when the creation fails, so a non-empty debugPath() does not prove
    // that the folder exists.
    EXPECT_EQ(node.debugPath(), (dir / "file").string() + "/Node/");
}
