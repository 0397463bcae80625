/*
 * Supplies the Bluetooth side of the WirelessUiManager interface by overriding its pure virtual
 * lookups, so code holding a base pointer gets these images through virtual dispatch; init() is
 * inherited unchanged.
 */
#pragma once

#include "veneer/assets/WirelessUiManager.h"

// The connection-state images of the Bluetooth scanner.
class VENEER_EXPORT BluetoothUiManager : public WirelessUiManager {
public:
    void getStartStateDetails(QString& pattern) const override;
    void getNoInterfaceStateDetails(QString& pattern) const override;
    // Searching shows the connecting images.
    void getSearchingDeviceStateDetails(QString& pattern) const override;
    void getPairingStateDetails(QString& pattern) const override;
    void getConnectingStateDetails(QString& pattern) const override;
    void getReadyToScanStateDetails(QString& pattern) const override;
    void getScanningStateDetails(QString& pattern) const override;
    QString getConnectedButtonIconPath() const override;
    QString getDisabledButtonIconPath() const override;
    QString getEnabledButtonIconPath() const override;
    // Pure virtual in the base, like the getters above: dropping an override would leave this
    // class abstract.
    int getConnectionType() const override;
};
