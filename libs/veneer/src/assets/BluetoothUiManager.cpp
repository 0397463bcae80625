/*
 * Builds the resource paths of the Bluetooth images, all under kFolder. The state methods write a
 * pattern into their out parameter and leave its "%1" unfilled for the caller, while the button
 * methods return finished paths. Patterns that differ by platform take m_platform into the name,
 * the others go through image().
 */
#include "veneer/assets/BluetoothUiManager.h"

#include "veneer/Enums.h"

namespace {

const QLatin1String kFolder(":/images/wirelessUi/");

QString image(const char* name)
{
    return kFolder + QLatin1String(name);
}

} // namespace

void BluetoothUiManager::getStartStateDetails(QString& pattern) const
{
    // With m_platform "mac" this gives ":/images/wirelessUi/start_bt_mac_%1.png". Plain
    // concatenation keeps the "%1" intact.
    pattern = kFolder + QLatin1String("start_bt_") + m_platform + QLatin1String("_%1.png");
}

void BluetoothUiManager::getNoInterfaceStateDetails(QString& pattern) const
{
    pattern = kFolder + QLatin1String("no_interface_bt_") + m_platform + QLatin1String("_%1.png");
}

void BluetoothUiManager::getSearchingDeviceStateDetails(QString& pattern) const
{
    // Searching shows the same images as connecting, so a change to that pattern changes both
    // states.
    getConnectingStateDetails(pattern);
}

void BluetoothUiManager::getPairingStateDetails(QString& pattern) const
{
    pattern = image("pairing_device_bt_%1.png");
}

void BluetoothUiManager::getConnectingStateDetails(QString& pattern) const
{
    pattern = kFolder + QLatin1String("connecting_bt_") + m_platform + QLatin1String("_%1.png");
}

void BluetoothUiManager::getReadyToScanStateDetails(QString& pattern) const
{
    pattern = image("ready_to_scan_bt_%1.png");
}

void BluetoothUiManager::getScanningStateDetails(QString& pattern) const
{
    pattern = image("scanning_%1.png");
}

QString BluetoothUiManager::getConnectedButtonIconPath() const
{
    return image("icon_bt_connected.png");
}

QString BluetoothUiManager::getDisabledButtonIconPath() const
{
    return image("icon_bt_disabled.png");
}

QString BluetoothUiManager::getEnabledButtonIconPath() const
{
    return image("icon_bt_enabled.png");
}

int BluetoothUiManager::getConnectionType() const
{
    return pb_utilities::Enums::EScannerType_bluetooth;
}
