/*
 * Checks the processor and memory readers against recorded system files, so the expected figures
 * do not depend on the computer that runs the tests. One fixture gives exact values; the malformed
 * one and an empty temporary folder show what callers get when nothing can be read. Processor
 * fields then fall back to zeroes and empty texts, memory figures to empty optionals.
 */
#include "Fixture.h"

#include "sysinfo/CpuInfo.h"
#include "sysinfo/MemInfo.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace platform::sysinfo;

TEST(CpuInfo, DescribesTheFirstProcessorAndCountsCoresByTopology)
{
    const CpuInfo cpu = readCpuInfo(fixtureRoot("machine"));
    EXPECT_EQ(cpu.vendor, "GenuineIntel");
    EXPECT_EQ(cpu.modelName, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
    EXPECT_EQ(cpu.family, 6);
    EXPECT_EQ(cpu.model, 158);
    EXPECT_EQ(cpu.stepping, 10);
    EXPECT_TRUE(cpu.hasFlags);
    for (const char* flag : {"mmx", "sse", "sse2", "pni", "lm"})
        EXPECT_TRUE(cpu.flags.contains(QLatin1String(flag))) << flag;
    EXPECT_FALSE(cpu.flags.contains("avx"));
    // Four hardware threads on two cores of one package.
    EXPECT_EQ(cpu.logicalCores, 4);
    EXPECT_EQ(cpu.physicalCores, 2);
    // cpufreq's maximum wins over the clocks the processors run at now.
    EXPECT_EQ(cpu.maxClockMhz, 4200u);
}

TEST(CpuInfo, MissingOrMalformedTextGivesZeroesAndEmptyTexts)
{
    // An empty root has none of the files the reader looks for, and even the core counts stay 0
    // instead of being assumed to be 1.
    testsupport::TempDir empty;
    const CpuInfo none = readCpuInfo(SystemFiles(QString::fromStdString(empty.path().string())));
    EXPECT_TRUE(none.vendor.isEmpty());
    EXPECT_FALSE(none.hasFlags);
    EXPECT_EQ(none.logicalCores, 0);
    EXPECT_EQ(none.physicalCores, 0);
    EXPECT_EQ(none.maxClockMhz, 0u);

    const CpuInfo odd = readCpuInfo(fixtureRoot("odd"));
    EXPECT_EQ(odd.family, 0);
    // The processor is counted even though its family does not read as a number.
    EXPECT_EQ(odd.logicalCores, 1);
    EXPECT_FALSE(odd.hasFlags); // an empty flags line describes nothing
}

TEST(MemInfo, ReadsKilobyteFiguresAsBytes)
{
    const MemInfo memory = readMemInfo(fixtureRoot("machine"));
    // The figures are binary multiples: 8388608 kB * 1024 = 8589934592 bytes, or 8 GiB. The three
    // below are 1, 2 and 4 GiB.
    EXPECT_EQ(memory.total, std::optional<std::uint64_t>(8589934592ull));
    EXPECT_EQ(memory.free, std::optional<std::uint64_t>(1073741824ull));
    EXPECT_EQ(memory.inactive, std::optional<std::uint64_t>(2147483648ull));
    EXPECT_EQ(memory.available, std::optional<std::uint64_t>(4294967296ull));
}

TEST(MemInfo, FiguresThatDoNotReadAsNumbersAreAbsent)
{
    // Words, an overflowing number, an empty value and an unknown unit.
    const MemInfo memory = readMemInfo(fixtureRoot("odd"));
    // An empty optional keeps an unreadable figure apart from a real reading of 0 bytes.
    EXPECT_FALSE(memory.total);
    EXPECT_FALSE(memory.free);
    EXPECT_FALSE(memory.inactive);
    EXPECT_FALSE(memory.available);
}
