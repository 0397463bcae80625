#include "updater/UpdateTool.h"

#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QUrl>

#include <utility>
#include <vector>

using System::UpdateTool;

namespace {

// The query as a server reads it: split at "&" and "=" and then decoded,
// without Qt's query classes.
std::vector<std::pair<QString, QString>> serverItems(const QUrl& url)
{
    std::vector<std::pair<QString, QString>> items;
    const QByteArray query
        = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemovePath).mid(1); // past "?"
    for (const QByteArray& item : query.split('&')) {
        // An item without "=" is a key with an empty value.
        const int eq = item.contains('=') ? item.indexOf('=') : item.size();
        items.emplace_back(QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(eq))),
            QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(eq + 1))));
    }
    return items;
}

QStringList keys(const std::vector<std::pair<QString, QString>>& items)
{
    QStringList list;
    for (const auto& item : items)
        list << item.first;
    return list;
}

UpdateTool::Machine machine()
{
    UpdateTool::Machine m;
    m.physicalCores = 4;
    m.processorBrand = "Example CPU @ 3.1GHz\nsecond line";
    m.maxClockMhz = 3100;
    m.is64Bit = true;
    m.videoAvailable = true;
    m.vramBytes = 2048ull * 1048576;
    m.videoModel = "llvmpipe & co";
    m.physicalMemoryBytes = 8192ll * 1048576;
    m.utcOffsetSeconds = 3600;
    m.machineUuid = "4c4c4544-0042-3510-8052-b4c04f384d32";
    return m;
}

TEST(UpdateTool, TimeZoneIsTheOffsetInWholeHoursTruncated)
{
    const std::vector<std::pair<int, QString>> zones = {{0, "UTC-0"}, {1800, "UTC-0"}, {-1800, "UTC-0"},
        {19800, "UTC+5"}, {3600, "UTC+1"}, {-12600, "UTC-3"}, {-18000, "UTC-5"}, {50400, "UTC+14"}};
    for (const auto& [offset, text] : zones) {
        UpdateTool::Machine m = machine();
        m.utcOffsetSeconds = offset;
        EXPECT_EQ(UpdateTool::getComputerInfo(m).value("tz"), text) << offset;
    }
}

TEST(UpdateTool, HardwareAndComputerMaps)
{
    const UpdateTool::Attributes hardware = UpdateTool::getHardwareInfo(machine());
    EXPECT_EQ(hardware.keys(), (QStringList{"c64", "cn", "cs", "ct"}));
    EXPECT_EQ(hardware.value("ct"), "Example CPU @ 3.1GHz");
    EXPECT_EQ(hardware.value("cn"), "4");
    EXPECT_EQ(hardware.value("cs"), "3100");
    EXPECT_EQ(hardware.value("c64"), "1");

    const UpdateTool::Attributes computer = UpdateTool::getComputerInfo(machine());
    EXPECT_EQ(computer.keys(), (QStringList{"qp", "r", "tz", "vmodel", "vram"}));
    EXPECT_EQ(computer.value("vram"), "2048");
    EXPECT_EQ(computer.value("r"), "8192");
    EXPECT_EQ(computer.value("vmodel"), "llvmpipe & co");
    // The machine is named by the updater's hash, never by its identifier.
    EXPECT_EQ(computer.value("qp").size(), 64);
    EXPECT_FALSE(computer.value("qp").contains("4c4c4544"));

    UpdateTool::Machine withoutVideo = machine();
    withoutVideo.videoAvailable = false;
    EXPECT_EQ(UpdateTool::getComputerInfo(withoutVideo).keys(), (QStringList{"qp", "tz"}));
}

TEST(UpdateTool, UpdateAddressCarriesItsItemsInOrderAndEncoded)
{
    const QString caller = "scanner 7&beta=1#x";
    const QUrl url = UpdateTool::buildUpdateUrl("https://update.example.invalid/check", caller);
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.path(), "/check");
    EXPECT_TRUE(url.fragment().isEmpty());
    const auto items = serverItems(url);
    const QStringList head = keys(items).mid(0, 7);
    EXPECT_EQ(head, (QStringList{"inline", "a", "b", "ov", "o", "lang", "s"}));
    EXPECT_EQ(items[0].second, "1");
    EXPECT_EQ(items[1].second, "Quillpad-Master");
    EXPECT_EQ(items[2].second, "001.002.002.075");
    EXPECT_EQ(items[4].second, "mac");
    // A value with query delimiters arrives whole, and adds no item of its own.
    EXPECT_EQ(items[6].second, caller);
    EXPECT_EQ(keys(items).count("beta"), 1);

    QStringList rest = keys(items).mid(7);
    const QStringList video = {"r", "vmodel", "vram"};
    const bool withVideo = rest.contains("vram");
    QStringList expected = {"c64", "cn", "cs", "ct"};
    expected += withVideo ? QStringList{"qp", "r", "tz", "vmodel", "vram"} : QStringList{"qp", "tz"};
    expected += QStringList{"updateFreq", "updateType", "beta", "brand", "devel"};
    EXPECT_EQ(rest, expected);
}

TEST(UpdateTool, LegacyAddressHasItsOwnIdentityAndNoUpdateSettings)
{
    const QUrl url = UpdateTool::buildLegacyUpdateUrl();
    const auto items = serverItems(url);
    const QStringList names = keys(items);
    EXPECT_EQ(names.mid(0, 6), (QStringList{"inline", "a", "b", "ov", "o", "lang"}));
    EXPECT_NE(items[1].second, "Quillpad-Master");
    EXPECT_EQ(items[2].second, "001.000.000.001");
    EXPECT_FALSE(names.contains("s"));
    EXPECT_FALSE(names.contains("updateType"));
    EXPECT_TRUE(names.contains("brand"));
}

TEST(UpdateTool, SettingsAndExtraParametersFollowTheUserSettings)
{
    pb_utilities::ConfigUi settings;
    settings.set(configUi::softwareUpdateType, 2);
    settings.set(configUi::softwareUpdateFrequency, 0);
    settings.set(configUi::betaUpdates, true);
    EXPECT_EQ(UpdateTool::getUpdateSettings(),
        (UpdateTool::Attributes{{"updateType", "manual"}, {"updateFreq", "daily"}}));
    const UpdateTool::Attributes extra = UpdateTool::getExtraParameters();
    EXPECT_EQ(extra.value("beta"), "1");
    EXPECT_EQ(extra.value("devel"), "0");
    EXPECT_FALSE(extra.value("brand").isEmpty());
    settings.resetToFactoryDefaults();
    EXPECT_EQ(UpdateTool::getUpdateSettings().value("updateType"), "silent");
}

TEST(UpdateTool, ElementsCarryTheMapsAsAttributes)
{
    QDomDocument document;
    const QDomElement element
        = UpdateTool::createElement(document, "hardwareinfo", UpdateTool::getHardwareInfo(machine()));
    EXPECT_EQ(element.tagName(), "hardwareinfo");
    EXPECT_EQ(element.attribute("ct"), "Example CPU @ 3.1GHz");
    EXPECT_EQ(element.attributes().count(), 4);
    EXPECT_TRUE(document.documentElement().isNull()); // made, not inserted
    EXPECT_EQ(UpdateTool::createUpdateElement(document).tagName(), "update");
    EXPECT_EQ(UpdateTool::createComputerInfoElement(document).tagName(), "computerinfo");
    EXPECT_EQ(UpdateTool::createExtraParametersElement(document).attribute("devel"), "0");
}

TEST(UpdateTool, AddQueryItemsEncodesWhenAsked)
{
    QUrl url("https://update.example.invalid/");
    UpdateTool::addQueryItems(url, {{"k", "a&b=c"}}, true);
    const auto items = serverItems(url);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].second, "a&b=c");
}

} // namespace
