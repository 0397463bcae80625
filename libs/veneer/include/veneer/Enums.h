#pragma once

#include "veneer/DeviceEnumerations.h"
#include "veneer/VeneerExport.h"

#include <QObject>

namespace pb_utilities {

// The device, engine and rendering enumerations that the program and its
// settings share. Registered with Qt's meta-object system, so a value turns
// into its enumerator name and back through QMetaEnum:
//
//     const QMetaObject& mo = pb_utilities::Enums::staticMetaObject;
//     QMetaEnum e = mo.enumerator(mo.indexOfEnumerator("EProduct"));
//
// The enumerations and their rows are listed in veneer/DeviceEnumerations.h.
class VENEER_EXPORT Enums : public QObject {
    Q_OBJECT

public:
    QP_VENEER_DEVICE_ENUMERATIONS(QP_VENEER_PROGRAM_VENDORS, QP_VENEER_PROGRAM_SCANNER_TYPES)

    Enums();
    ~Enums() override;
};

// The user-interface enumerations, registered the same way.
class VENEER_EXPORT EnumsUi : public QObject {
    Q_OBJECT

public:
    enum ESoftwareUpdateFrequency {
        EAutoUpdate_daily = 0,
        EAutoUpdate_weekly = 1,
        EAutoUpdate_monthly = 2,
    };
    Q_ENUM(ESoftwareUpdateFrequency)

    enum ESoftwareUpdateType {
        EUpdate_silent = 0,
        EUpdate_automatic = 1,
        EUpdate_manual = 2,
    };
    Q_ENUM(ESoftwareUpdateType)

    enum EScanResolution {
        EScanResolution_default = 0,
        EScanResolution_full = 1,
        EScanResolution_high = 2,
        EScanResolution_medium = 3,
        EScanResolution_low = 4,
    };
    Q_ENUM(EScanResolution)

    enum EWindowPosition {
        EWindowPosition_left = 0,
        EWindowPosition_right = 1,
        EWindowPosition_remember_last = 2,
    };
    Q_ENUM(EWindowPosition)

    enum EImageToFileMethod {
        EImageToFileMethod_disabled = 0,
        EImageToFileMethod_binary = 1,
    };
    Q_ENUM(EImageToFileMethod)

    enum EProxyType {
        EProxyType_NoProxy = 0,
        EProxyType_ManualSettings = 1,
        EProxyType_UseSystemSettings = 2,
    };
    Q_ENUM(EProxyType)

    EnumsUi();
    ~EnumsUi() override;
};

} // namespace pb_utilities
