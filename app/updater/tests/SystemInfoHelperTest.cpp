/*
 * Checks how SystemInfoHelper fills a system record and how its static functions turn raw machine
 * values and setting numbers into text. The tests share no state and need no server; most compare
 * table rows of input and expected output.
 */
#include "updater/SystemInfoHelper.h"

#include <gtest/gtest.h>

using namespace updater;

TEST(SystemInfoHelper, FilledRecordCarriesTheConstantsAndLeavesTheCoreFieldsAlone)
{
    ComponentSystemInfo info;
    SystemInfoHelper::fillSystemInfo(info);
    EXPECT_EQ(info.a(), "Quillpad-Master");
    EXPECT_EQ(info.b(), "001.002.002.075");
    EXPECT_EQ(info.o(), "mac");
    EXPECT_TRUE(info.c64());
    EXPECT_EQ(info.s(), "none");
    EXPECT_EQ(info.applicationName(), "Quillpad");
    // This field and the next two must stay as a new record has them; filling is not meant to
    // touch them.
    EXPECT_TRUE(info.updateStarted().isEmpty());
    EXPECT_FALSE(info.fakeUpdate());
    EXPECT_TRUE(info.brandIdentifier().isEmpty());
    EXPECT_EQ(info.updateType(), "silent");
    EXPECT_EQ(info.updateFreq(), "weekly");
    EXPECT_EQ(info.brand(), "def");
    // From here on the values depend on the machine running the test, so only their form is
    // checked.
    EXPECT_FALSE(info.ct().isEmpty());
    EXPECT_TRUE(info.tz().startsWith("UTC"));
    EXPECT_EQ(info.qp().size(), 64);
}

TEST(SystemInfoHelper, MachineIdentifierIsAnApplicationHashNeverTheIdentifierItself)
{
    const QString id = "4c4c4544-0042-3510-8052-b4c04f384d32";
    EXPECT_NE(SystemInfoHelper::machineIdentifier(id), id);
    EXPECT_FALSE(SystemInfoHelper::machineIdentifier(id).contains(id));
    // Equal input must give equal output, and a single added character must change it.
    EXPECT_EQ(SystemInfoHelper::machineIdentifier(id), SystemInfoHelper::machineIdentifier(id));
    EXPECT_NE(SystemInfoHelper::machineIdentifier(id), SystemInfoHelper::machineIdentifier(id + "0"));
}

TEST(SystemInfoHelper, BrandStringsAreCleaned)
{
    // The text ends at the first line break, whether CR or LF, and question marks are dropped. If
    // nothing is left, the result is "unknown", as for an empty input.
    const std::vector<std::pair<QString, QString>> cases
        = {{"Intel(R) Core(TM)?? i7\nsecond line", "Intel(R) Core(TM) i7"},
            {"AMD Ryzen\r\nrest", "AMD Ryzen"}, {"", "unknown"}, {"???", "unknown"}, {"plain", "plain"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SystemInfoHelper::cleanBrandString(in), out) << in.toStdString();
}

TEST(SystemInfoHelper, TimeZonesAndSettingNames)
{
    // Offsets are in seconds and are cut to whole hours toward zero: 19800 is 5.5 hours and gives
    // UTC+5, -12600 is -3.5 and gives UTC-3. When no full hour remains, as for 0 and -1800, the
    // sign is a minus.
    const std::vector<std::pair<int, QString>> zones = {{0, "UTC-0"}, {3600, "UTC+1"}, {19800, "UTC+5"},
        {-12600, "UTC-3"}, {-1800, "UTC-0"}, {7200, "UTC+2"}};
    for (const auto& [offset, text] : zones)
        EXPECT_EQ(SystemInfoHelper::timeZoneText(offset), text) << offset;
    EXPECT_EQ(SystemInfoHelper::updateTypeName(0), "silent");
    EXPECT_EQ(SystemInfoHelper::updateTypeName(1), "auto");
    EXPECT_EQ(SystemInfoHelper::updateTypeName(5), "manual");
    EXPECT_EQ(SystemInfoHelper::updateFrequencyName(0), "daily");
    EXPECT_EQ(SystemInfoHelper::updateFrequencyName(1), "weekly");
    EXPECT_EQ(SystemInfoHelper::updateFrequencyName(7), "monthly");
}
