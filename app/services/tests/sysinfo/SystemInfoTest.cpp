/*
 * Checks SystemInfo by giving it a root folder and comparing its answers with known figures. The
 * fixture root stands for a complete machine, an empty temporary folder for one without system
 * files, and an object built without a root reads the running system. One table of text queries
 * holds the expected answers for the first two, and the test with odd files runs the same queries
 * without looking at the answers. The host name and time zone tests change the process environment
 * before they ask.
 */
#include "services/sysinfo/SystemInfo.h"

#include "sysinfo/TimeZoneOffset.h"

#include "testsupport/TempDir.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

using System::SystemInfo;

namespace {

const QString kMachine = QStringLiteral(QP_SOURCE_DIR "/platform/sysinfo/tests/data/machine");
const QString kOdd = QStringLiteral(QP_SOURCE_DIR "/platform/sysinfo/tests/data/odd");

// One query with its two expected answers. The query takes the object as an argument, so the same
// row runs against whichever root a test has chosen.
struct TextCase {
    const char* what;
    std::function<QString(SystemInfo&)> query;
    const char* machine; // the answer on the fixture machine
    const char* none; // the answer without any system file
};

// Every text query. Without files: "N/A" where nothing can be known, a
// machine without supply descriptions runs on mains, a processor without
// description has an identifier of zeroes, and without adapters the names
// are empty.
std::vector<TextCase> textCases()
{
    // Indexes outside the list differ by component: displays -1 and 2 answer "N/A", while adapter
    // 5 gives the same name as adapter 0. Without files the adapter queries give an empty text,
    // not "N/A". The 1536 MB are 1610612736 bytes divided by 1048576.
    return {
        {"caption", [](SystemInfo& s) { return s.os()->caption(); }, "Debian GNU/Linux 12 (bookworm)", "N/A"},
        {"version", [](SystemInfo& s) { return s.os()->version(); }, "Linux 6.1.0-13-amd64 (x86_64)", "N/A"},
        {"service pack", [](SystemInfo& s) { return s.os()->servicePack(); }, "N/A", "N/A"},
        {"manufacturer", [](SystemInfo& s) { return s.motherBoard()->manufacturer(); }, "Example Systems",
            "N/A"},
        {"model", [](SystemInfo& s) { return s.motherBoard()->model(); }, "Workstation 7", "N/A"},
        {"board version", [](SystemInfo& s) { return s.motherBoard()->boardVersion(); }, "N/A", "N/A"},
        {"serial", [](SystemInfo& s) { return s.motherBoard()->serialNumber(); }, "WS7-000123", "N/A"},
        {"power", [](SystemInfo& s) { return s.power()->powerSource(); }, "AC powered", "AC powered"},
        {"battery", [](SystemInfo& s) { return s.power()->batteryStatus(); }, "N/A", "N/A"},
        {"architecture", [](SystemInfo& s) { return s.processor()->architecture(); }, "EM64T", "N/A"},
        {"identifier", [](SystemInfo& s) { return s.processor()->identifier(); },
            "Family 6 Model 158 Stepping 10", "Family 0 Model 0 Stepping 0"},
        {"family", [](SystemInfo& s) { return s.processor()->family(); }, "6", "0"},
        {"cpu name", [](SystemInfo& s) { return s.processor()->name(); },
            "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", "N/A"},
        {"cpu vendor", [](SystemInfo& s) { return s.processor()->vendor(); }, "GenuineIntel", "N/A"},
        {"display 0", [](SystemInfo& s) { return s.monitor()->displayName(0); }, "eDP-1", "N/A"},
        {"display 1", [](SystemInfo& s) { return s.monitor()->displayDescription(1); }, "QP Monitor 27",
            "N/A"},
        {"display 1 device", [](SystemInfo& s) { return s.monitor()->displayDeviceName(1); }, "QP Monitor 27",
            "N/A"},
        {"height 0", [](SystemInfo& s) { return s.monitor()->displayHeight(0); }, "1200", "N/A"},
        {"width 1", [](SystemInfo& s) { return s.monitor()->displayWidth(1); }, "2560", "N/A"},
        {"display -1", [](SystemInfo& s) { return s.monitor()->displayName(-1); }, "N/A", "N/A"},
        {"height 2", [](SystemInfo& s) { return s.monitor()->displayHeight(2); }, "N/A", "N/A"},
        {"manufacturer of displays", [](SystemInfo& s) { return s.monitor()->displayManufacturer(); }, "N/A",
            "N/A"},
        {"adapter 0", [](SystemInfo& s) { return s.video()->adapterName(0); }, "1002:73bf (amdgpu)", ""},
        {"adapter 1", [](SystemInfo& s) { return s.video()->adapterName(1); }, "8086:3e92 (i915)", ""},
        {"adapter 5", [](SystemInfo& s) { return s.video()->adapterName(5); }, "1002:73bf (amdgpu)", ""},
        {"vram text", [](SystemInfo& s) { return s.video()->adapter(0).vramText; }, "1536 MB", ""},
        {"usb", [](SystemInfo& s) { return s.usb()->controllerName(); }, "N/A", "N/A"},
    };
}

// Only turns the path into a QString and doesn't check that the folder is empty; the single
// adapter test passes a folder it has filled itself.
QString emptyRoot(const testsupport::TempDir& dir)
{
    return QString::fromStdString(dir.path().string());
}

// Calls every query once; what matters is that none throws or crashes.
void askEverything(SystemInfo& info)
{
    for (const TextCase& c : textCases())
        c.query(info);
    // The table has no rows for the queries from here on, so they are called one by one.
    info.os()->availableMemory();
    info.os()->availableMemoryRatio();
    info.os()->machineUuid();
    info.os()->hostName();
    info.monitor()->queryDisplays();
    info.processor()->hasSse3();
    info.processor()->maxClockMhz();
    info.processor()->physicalCores();
    info.video()->adapters();
    info.video()->adapterKind();
    info.video()->memoryInfo();
    QStringList lines;
    info.runtime()->processTable(lines);
}

} // namespace

TEST(SystemInfo, TextFiguresOfTheFixtureMachine)
{
    SystemInfo info(kMachine);
    for (const TextCase& c : textCases())
        EXPECT_EQ(c.query(info), QString::fromUtf8(c.machine)) << c.what;
}

TEST(SystemInfo, TextFiguresWithoutSystemFiles)
{
    testsupport::TempDir empty;
    SystemInfo info(emptyRoot(empty));
    for (const TextCase& c : textCases())
        EXPECT_EQ(c.query(info), QString::fromUtf8(c.none)) << c.what;
}

TEST(SystemInfo, NumbersAndFlagsOfTheFixtureMachine)
{
    SystemInfo info(kMachine);
    EXPECT_EQ(info.os()->physicalMemory(), 8589934592ull);
    // Free plus inactive (reclaimable) memory: 1 GiB + 2 GiB.
    EXPECT_EQ(info.os()->availableMemory(), 3221225472ull);
    // 3 GiB of 8 GiB is 0.375; the comparison allows for float rounding.
    EXPECT_FLOAT_EQ(info.os()->availableMemoryRatio(), 0.375f);
    EXPECT_EQ(info.processor()->maxClockMhz(), 4200u);
    EXPECT_EQ(info.processor()->physicalCores(), 2);
    EXPECT_EQ(info.processor()->logicalCores(), 4);
    EXPECT_TRUE(info.processor()->hasMmx());
    EXPECT_TRUE(info.processor()->hasSse());
    EXPECT_TRUE(info.processor()->hasSse2());
    EXPECT_TRUE(info.processor()->hasSse3());
    EXPECT_TRUE(info.processor()->is64BitCapable());
    EXPECT_EQ(info.monitor()->queryDisplays(), 2u);
    EXPECT_EQ(info.usb()->controllerCount(), 0);
    EXPECT_FALSE(info.usb()->isAvailable());
    // The components are different classes and a braced list needs one element type, so each
    // pointer is cast to the common base. USB is left out because it has just answered that it is
    // unavailable.
    for (const System::SystemInfoCommons* component : {static_cast<System::SystemInfoCommons*>(info.os()),
             static_cast<System::SystemInfoCommons*>(info.monitor()),
             static_cast<System::SystemInfoCommons*>(info.video()),
             static_cast<System::SystemInfoCommons*>(info.runtime()),
             static_cast<System::SystemInfoCommons*>(info.network())})
        EXPECT_TRUE(component->isAvailable());
}

TEST(SystemInfo, NumbersAndFlagsAreZeroWithoutSystemFiles)
{
    testsupport::TempDir empty;
    SystemInfo info(emptyRoot(empty));
    EXPECT_EQ(info.os()->physicalMemory(), 0u);
    EXPECT_EQ(info.os()->availableMemory(), 0u);
    EXPECT_EQ(info.os()->availableMemoryRatio(), 0.0f); // not a division by zero
    EXPECT_EQ(info.processor()->maxClockMhz(), 0u);
    EXPECT_EQ(info.processor()->logicalCores(), 0);
    EXPECT_FALSE(info.processor()->hasSse2());
    EXPECT_FALSE(info.processor()->is64BitCapable());
    EXPECT_EQ(info.monitor()->queryDisplays(), 0u);
    EXPECT_EQ(info.os()->machineUuid(), "N/A");
}

TEST(SystemInfo, GraphicsAdaptersAndMemory)
{
    SystemInfo info(kMachine);
    const std::vector<System::GPUInfo> adapters = info.video()->adapters();
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[0].vram, 1610612736u);
    EXPECT_EQ(adapters[0].model, adapters[0].name);
    // An adapter without a memory figure has 0 bytes and an empty text, not "0 MB".
    EXPECT_EQ(adapters[1].vram, 0u);
    EXPECT_TRUE(adapters[1].vramText.isEmpty());
    EXPECT_EQ(info.video()->allAdapters().size(), 2u);
    // Two adapters: the machine has one of its own whatever their buses.
    EXPECT_EQ(info.video()->adapterKind(), 1);

    // Starts as false, so the check below proves that memoryInfo() set it.
    bool ok = false;
    const System::MemoryInfo memory = info.video()->memoryInfo(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(memory.dedicateVideoMemory, 1610612736);
    // 1.5 GiB less 0.5 GiB leaves 1 GiB, or 1073741824 bytes.
    EXPECT_EQ(memory.availableTextureMemory, 1610612736 - 536870912);
    EXPECT_EQ(memory.totalAvailableVideoMemory, -1);
    EXPECT_EQ(memory.physicalMemory, 8589934592);
    EXPECT_EQ(memory.availablePhysicalMemory, 3221225472);
}

TEST(SystemInfo, NoGraphicsAdapterGivesEmptyRecordAndUndeterminedKind)
{
    testsupport::TempDir empty;
    SystemInfo info(emptyRoot(empty));
    EXPECT_TRUE(info.video()->adapters().empty());
    const System::GPUInfo none = info.video()->adapter(0);
    EXPECT_EQ(none.vram, 0u);
    EXPECT_TRUE(none.name.isEmpty());
    EXPECT_EQ(info.video()->adapterKind(), 2);
    bool ok = false;
    // Success is reported even though the figures are missing, so a caller has to look for -1 in
    // the fields. The same missing physical memory is 0 when asked through os().
    const System::MemoryInfo memory = info.video()->memoryInfo(&ok);
    EXPECT_TRUE(ok);
    for (std::int64_t figure : {memory.availableTextureMemory, memory.dedicateVideoMemory,
             memory.physicalMemory, memory.availablePhysicalMemory})
        EXPECT_EQ(figure, -1);
}

TEST(SystemInfo, ProcessTableHasHeaderRowsAndEmptyLastLine)
{
    SystemInfo info(kMachine);
    QStringList lines;
    ASSERT_TRUE(info.runtime()->processTable(lines));
    // One header, four processes and the empty last line; the count must hold before the rows are
    // indexed.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), "%CPU RUSER    COMMAND");
    EXPECT_EQ(lines.last(), "");
    // The processor share takes four characters and the user name is padded to eight, which lines
    // the rows up with the header.
    EXPECT_EQ(lines[1], " 0.1 root     /sbin/init splash");
    EXPECT_TRUE(lines[3].contains(" quill    quillpad --tray")) << lines[3].toStdString();
    // The user column can hold a bare number instead of a name. The %2 in the command must come
    // out unchanged; filling in the fields with chained QString::arg() calls could take it for a
    // placeholder.
    EXPECT_EQ(lines[4], " 0.0 4242     orphan --title=%2");

    testsupport::TempDir empty;
    SystemInfo none(emptyRoot(empty));
    // Old content must go even when the call fails: the list ends as one empty line.
    lines = QStringList{"stale"};
    EXPECT_FALSE(none.runtime()->processTable(lines));
    EXPECT_EQ(lines, QStringList{QString()});
}

TEST(SystemInfo, MachineUuidIsStableAndHostNameFallsBackToTheKernel)
{
    SystemInfo first(kMachine);
    SystemInfo second(kMachine);
    EXPECT_NE(first.os()->machineUuid(), "N/A");
    EXPECT_EQ(first.os()->machineUuid(), second.os()->machineUuid());

    // Removed first because the environment of the test run may already have it. The same object
    // answers differently once the variable is set, so the name is looked up again on a later call
    // and the environment wins over the kernel.
    qunsetenv("HOSTNAME");
    EXPECT_EQ(first.os()->hostName(), "scanbench");
    qputenv("HOSTNAME", "from-environment");
    EXPECT_EQ(first.os()->hostName(), "from-environment");
    qputenv("USER", "quill");
    EXPECT_EQ(first.os()->userName(), "quill");
}

TEST(SystemInfo, OddFilesNeverThrow)
{
    SystemInfo odd(kOdd);
    EXPECT_NO_THROW(askEverything(odd));
    EXPECT_EQ(odd.processor()->architecture(), "N/A");
    EXPECT_EQ(odd.os()->physicalMemory(), 0u);
    EXPECT_EQ(odd.os()->machineUuid(), "N/A");
    SystemInfo live;
    EXPECT_NO_THROW(askEverything(live));
    EXPECT_GT(live.os()->physicalMemory(), 0u);
}

TEST(SystemInfo, TimeZoneOffsetInHalfHours)
{
    struct Case {
        const char* zone;
        const char* offset;
    };
    // POSIX zone rules count west of Greenwich as positive.
    const Case cases[] = {
        {"UTC0", "0"},
        {"CET-1", "1"},
        {"IST-5:30", "5.5"},
        {"NPT-5:45", "6"},
        {"NST+3:30", "-3.5"},
    };
    // One object serves all zones, so an offset remembered from the first row would fail the
    // second.
    SystemInfo info;
    for (const Case& c : cases) {
        qputenv("TZ", c.zone);
        // Makes the C library reread TZ; setting the variable alone need not change the zone in
        // use. NPT, at 5 hours 45 minutes, is 11.5 half hours, which rounds to 12 and prints as 6.
        tzset();
        EXPECT_EQ(info.os()->timeZoneOffset(), c.offset) << c.zone;
    }
}

TEST(SystemInfo, TimeZoneOffsetRoundsHalvesUpwards)
{
    struct Case {
        int seconds;
        const char* text;
    };
    // In units of 1800 seconds, a half goes towards plus infinity. 20700 is 11.5 units and becomes
    // 12, so "6"; -11700 is -6.5 and becomes -6, so "-3"; -13500 is -7.5 and becomes -7, so
    // "-3.5". Rounding away from zero would give "-3.5" and "-4" for the last two.
    const Case cases[] = {
        {0, "0"},
        {3600, "1"},
        {19800, "5.5"},
        {20700, "6"},
        {-12600, "-3.5"},
        {-11700, "-3"},
        {-13500, "-3.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(System::timeZoneOffsetText(c.seconds), c.text) << c.seconds;
}

TEST(SystemInfo, LocalTimesAreIsoTexts)
{
    SystemInfo info;
    const QDateTime utc = QDateTime::fromString(info.os()->localTimeUtc(), Qt::ISODate);
    ASSERT_TRUE(utc.isValid());
    // Holds only if the text carries a UTC mark; Qt reads an ISO text without one as local time.
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_LE(std::abs(utc.secsTo(QDateTime::currentDateTimeUtc())), 5);
    EXPECT_TRUE(QDateTime::fromString(info.os()->localTime(), Qt::ISODate).isValid());
    EXPECT_FALSE(info.os()->language().isEmpty());
    EXPECT_FALSE(info.os()->osLanguage().isEmpty());
}

TEST(SystemInfo, KindOfASingleAdapterFollowsItsBus)
{
    struct Case {
        const char* uevent;
        int kind;
    };
    // Bus 00 in the slot name gives kind 0 and bus 01 gives kind 1. A device without a slot name
    // gives 2, the same answer as a machine without adapters.
    const Case cases[] = {
        {"DRIVER=i915\nPCI_SLOT_NAME=0000:00:02.0\n", 0}, // on the root bus: built in
        {"DRIVER=amdgpu\nPCI_SLOT_NAME=0000:01:00.0\n", 1}, // behind a bridge: dedicated
        {"DRIVER=vc4-drm\n", 2}, // not on PCI
    };
    for (const Case& c : cases) {
        testsupport::TempDir root;
        const std::filesystem::path device = root / "sys/class/drm/card0/device";
        std::filesystem::create_directories(device);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before SystemInfo reads it.
        std::ofstream(device / "uevent") << c.uevent;
        SystemInfo info(emptyRoot(root));
        EXPECT_EQ(info.video()->adapterKind(), c.kind) << c.uevent;
        EXPECT_EQ(info.video()->adapters().size(), 1u);
    }
}
