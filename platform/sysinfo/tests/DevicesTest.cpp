/*
 * Checks the readers for displays, graphics adapters and power supplies against recorded device
 * files, along with two pure functions, edidProductName and isOnMainsPower, fed from tables of
 * cases. The tables build their input in memory, so a new case needs no fixture file. The last
 * test runs the readers on malformed files and on an empty root, where neutral values or empty
 * lists are expected.
 */
#include "Fixture.h"

#include "sysinfo/Displays.h"
#include "sysinfo/GraphicsAdapters.h"
#include "sysinfo/PowerSupply.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

using namespace platform::sysinfo;

namespace {

// Builds a 128-byte EDID block with the header and one display descriptor at offset 90: the tag
// lands in byte 93, the text from byte 95. A descriptor is 18 bytes long, so text may have up to
// 13 bytes (95 to 107). The checksum is not filled in, so the cases expect a name without a valid
// one.
QByteArray edidWithDescriptor(int tag, const QByteArray& text)
{
    QByteArray edid(128, '\0');
    // The length is given because the literal starts with a zero byte, at which a plain C string
    // would end.
    edid.replace(0, 8, QByteArray("\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00", 8));
    edid[90 + 3] = char(tag);
    edid.replace(90 + 5, text.size(), text);
    return edid;
}

} // namespace

TEST(Displays, ConnectedOutputsWithPreferredModeAndMonitorName)
{
    const std::vector<DisplayInfo> displays = readDrmDisplays(fixtureRoot("machine"));
    // An assertion and not an expectation: the indexing below needs both entries to exist.
    ASSERT_EQ(displays.size(), 2u);
    // An empty EDID leaves the connector's name.
    EXPECT_EQ(displays[0].name, "eDP-1");
    EXPECT_EQ(displays[0].width, 1920);
    EXPECT_EQ(displays[0].height, 1200);
    EXPECT_EQ(displays[1].name, "QP Monitor 27");
    EXPECT_EQ(displays[1].width, 2560);
    EXPECT_EQ(displays[1].height, 1440);
    // Without a GUI application the fixture is read the same way.
    EXPECT_EQ(readDisplays(fixtureRoot("machine")).size(), 2u);
}

TEST(Displays, EdidProductName)
{
    struct Case {
        QByteArray edid;
        QString name;
    };
    // "ThirteenChars" fills the text field, so no line end follows it to mark where the name
    // stops. The block cut to 100 bytes still holds "Name\n" whole in bytes 95 to 99; its empty
    // result shows that a short block is refused, not read as far as it goes.
    const Case cases[] = {
        {edidWithDescriptor(0xFC, "Panel 13\n   "), "Panel 13"},
        {edidWithDescriptor(0xFC, "ThirteenChars"), "ThirteenChars"},
        {edidWithDescriptor(0xFF, "SERIAL\n"), ""}, // serial number, not name
        {edidWithDescriptor(0xFC, "Name\n").left(100), ""}, // truncated block
        {QByteArray(128, '\x01'), ""}, // no EDID header
        {QByteArray(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edidProductName(c.edid), c.name) << c.edid.toHex().left(40).constData();
}

TEST(GraphicsAdapters, PrimaryAdapterFirstWithBusAndMemory)
{
    const std::vector<GraphicsAdapter> adapters = readGraphicsAdapters(fixtureRoot("machine"));
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_TRUE(adapters[0].primary);
    EXPECT_EQ(adapters[0].model, "1002:73bf (amdgpu)");
    EXPECT_EQ(adapters[0].bus, EAdapterBus_Expansion);
    // 1.5 GiB of memory, of which 512 MiB (536870912 bytes) are in use.
    EXPECT_EQ(adapters[0].vram, 1610612736u);
    EXPECT_EQ(adapters[0].vramUsed, std::optional<std::uint64_t>(536870912u));
    EXPECT_EQ(adapters[1].model, "8086:3e92 (i915)");
    EXPECT_EQ(adapters[1].driver, "i915");
    EXPECT_EQ(adapters[1].bus, EAdapterBus_BuiltIn);
    // For an adapter without memory figures the total is 0, while the used amount is absent.
    EXPECT_EQ(adapters[1].vram, 0u);
    EXPECT_FALSE(adapters[1].vramUsed);
}

TEST(PowerSupply, ReadsSupplies)
{
    const std::vector<PowerSupply> supplies = readPowerSupplies(fixtureRoot("machine"));
    ASSERT_EQ(supplies.size(), 2u);
    EXPECT_EQ(supplies[0].name, "AC");
    EXPECT_EQ(supplies[0].type, "Mains");
    EXPECT_TRUE(supplies[0].online);
    EXPECT_EQ(supplies[1].type, "Battery");
    EXPECT_FALSE(supplies[1].online);
}

TEST(PowerSupply, MainsPowerDecision)
{
    // The third value is the supply's scope: "Device" marks one that belongs to a peripheral, and
    // an empty scope counts for the computer itself.
    const PowerSupply mainsOn{"AC", "Mains", "", true};
    const PowerSupply mainsOff{"AC", "Mains", "", false};
    const PowerSupply usbOn{"ucsi", "USB", "", true};
    const PowerSupply battery{"BAT0", "Battery", "System", false};
    const PowerSupply mouse{"hid-mouse", "Battery", "Device", false};
    const PowerSupply mouseCharger{"hid-dock", "Mains", "Device", true};
    struct Case {
        const char* what;
        std::vector<PowerSupply> supplies;
        bool onMains;
    };
    // Supplies of scope "Device" have no say. The wireless mouse alone therefore leaves nothing to
    // judge by, which means mains power, and in the last case the mouse's charger is online but
    // the laptop's own is not, which gives false. One online charger is enough, as mainsOff with
    // usbOn shows.
    const Case cases[] = {
        {"desktop without supplies", {}, true},
        {"laptop on its charger", {mainsOn, battery}, true},
        {"laptop on a USB-C charger", {mainsOff, usbOn, battery}, true},
        {"laptop unplugged", {mainsOff, battery}, false},
        {"desktop with a wireless mouse", {mouse}, true},
        {"unplugged laptop with a charging mouse", {mainsOff, battery, mouseCharger}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOnMainsPower(c.supplies), c.onMains) << c.what;
}

TEST(Devices, OddFilesGiveNeutralValues)
{
    const SystemFiles odd = fixtureRoot("odd");
    const std::vector<DisplayInfo> displays = readDrmDisplays(odd);
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].name, "X");
    EXPECT_EQ(displays[0].width, 0);
    const std::vector<GraphicsAdapter> adapters = readGraphicsAdapters(odd);
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].bus, EAdapterBus_Unknown);
    EXPECT_EQ(adapters[0].vram, 0u);
    // Unreadable supplies must not make the computer look as if it ran on battery.
    EXPECT_TRUE(isOnMainsPower(readPowerSupplies(odd)));

    testsupport::TempDir empty;
    const SystemFiles none(QString::fromStdString(empty.path().string()));
    EXPECT_TRUE(readDrmDisplays(none).empty());
    EXPECT_TRUE(readGraphicsAdapters(none).empty());
    EXPECT_TRUE(readPowerSupplies(none).empty());
}
