/*
 * Checks which image path BluetoothUiManager gives for each connection state and button, then that
 * such paths load once a skin provides the files. State getters hand back a pattern with %1 still
 * in it, and the caller fills in the frame number. The button icons are complete paths.
 */
#include "veneer/assets/BluetoothUiManager.h"
#include "../SkinResources.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <memory>

namespace {

using Getter = void (WirelessUiManager::*)(QString&) const;

// The string starts with other text, so a getter that appends to it or leaves it alone fails the
// comparison.
QString patternOf(const WirelessUiManager& manager, Getter getter)
{
    QString pattern = QStringLiteral("left over");
    (manager.*getter)(pattern);
    return pattern;
}

} // namespace

TEST(BluetoothUiManager, EachConnectionStateHasItsImagePattern)
{
    // Calls go through the base class, so the Bluetooth answers have to come from virtual
    // overrides.
    const std::unique_ptr<WirelessUiManager> manager = std::make_unique<BluetoothUiManager>();
    manager->init();
    // Searching and connecting share one pattern, so swapping those two getters would go unnoticed
    // here.
    const struct {
        Getter getter;
        const char* pattern;
    } cases[] = {
        {&WirelessUiManager::getStartStateDetails, ":/images/wirelessUi/start_bt_mac_%1.png"},
        {&WirelessUiManager::getNoInterfaceStateDetails, ":/images/wirelessUi/no_interface_bt_mac_%1.png"},
        {&WirelessUiManager::getSearchingDeviceStateDetails, ":/images/wirelessUi/connecting_bt_mac_%1.png"},
        {&WirelessUiManager::getConnectingStateDetails, ":/images/wirelessUi/connecting_bt_mac_%1.png"},
        {&WirelessUiManager::getPairingStateDetails, ":/images/wirelessUi/pairing_device_bt_%1.png"},
        {&WirelessUiManager::getReadyToScanStateDetails, ":/images/wirelessUi/ready_to_scan_bt_%1.png"},
        {&WirelessUiManager::getScanningStateDetails, ":/images/wirelessUi/scanning_%1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(patternOf(*manager, c.getter), QString::fromLatin1(c.pattern));
    }
    EXPECT_EQ(
        manager->getConnectedButtonIconPath(), QStringLiteral(":/images/wirelessUi/icon_bt_connected.png"));
    EXPECT_EQ(
        manager->getDisabledButtonIconPath(), QStringLiteral(":/images/wirelessUi/icon_bt_disabled.png"));
    EXPECT_EQ(manager->getEnabledButtonIconPath(), QStringLiteral(":/images/wirelessUi/icon_bt_enabled.png"));
    EXPECT_EQ(manager->getConnectionType(), 3);
}

TEST(BluetoothUiManager, TheImagesLoadFromTheSkin)
{
    // The skin holds frame 3 of the start images and one icon, nothing else.
    SkinResources skin({QStringLiteral("images/wirelessUi/start_bt_mac_3.png"),
        QStringLiteral("images/wirelessUi/icon_bt_enabled.png")});
    BluetoothUiManager manager;
    QString start;
    manager.getStartStateDetails(start);
    // arg(3) turns the pattern into start_bt_mac_3.png, which the skin has.
    EXPECT_FALSE(QPixmap(start.arg(3)).isNull());
    EXPECT_TRUE(QPixmap(start.arg(4)).isNull()); // a frame the skin lacks shows nothing
    EXPECT_FALSE(QPixmap(manager.getEnabledButtonIconPath()).isNull());
}
