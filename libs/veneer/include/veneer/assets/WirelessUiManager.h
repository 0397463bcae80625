#pragma once

#include "veneer/VeneerExport.h"

#include <QString>

// Which skin images show the states of the wireless scanner's connection.
// Each image pattern is a resource path with the place marker "%1" for the
// frame number of the animation; the skin supplies the images.
class VENEER_EXPORT WirelessUiManager {
public:
    WirelessUiManager();
    virtual ~WirelessUiManager();

    virtual void init();
    virtual void getStartStateDetails(QString& pattern) const = 0;
    virtual void getNoInterfaceStateDetails(QString& pattern) const = 0;
    virtual void getSearchingDeviceStateDetails(QString& pattern) const = 0;
    virtual void getPairingStateDetails(QString& pattern) const = 0;
    virtual void getConnectingStateDetails(QString& pattern) const = 0;
    virtual void getReadyToScanStateDetails(QString& pattern) const = 0;
    virtual void getScanningStateDetails(QString& pattern) const = 0;
    virtual QString getConnectedButtonIconPath() const = 0;
    virtual QString getDisabledButtonIconPath() const = 0;
    virtual QString getEnabledButtonIconPath() const = 0;
    // A value of the shared scanner-type enumeration.
    virtual int getConnectionType() const = 0;

protected:
    // The platform word some skin images are named with.
    QString m_platform;
};
