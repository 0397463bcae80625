#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

namespace updater {

// The updater's states by the names the state machine reports, and the
// update mode and check frequency of the front (the values of the user
// settings "softwareUpdateType" and "softwareUpdateFrequency").
class Enums : public QObject {
    Q_OBJECT
public:
    enum UpdaterState {
        Start = 0,
        ShuttingDown = 1,
        CheckingForUpdate = 2,
        Error = 3,
        UpToDate = 4,
        UpdateAvailableForDownload = 5,
        Downloading = 6,
        DownloadPaused = 7,
        UpdateReadyToInstall = 8,
        Installing = 9,
        RestartNecessary = 10,
        Undefined = 65535
    };
    Q_ENUM(UpdaterState)

    enum EAutoUpdateFrequency { EAutoUpdate_daily = 0, EAutoUpdate_weekly = 1, EAutoUpdate_monthly = 2 };
    Q_ENUM(EAutoUpdateFrequency)

    enum EUpdateMode { EUpdate_silent = 0, EUpdate_automatic = 1, EUpdate_manual = 2 };
    Q_ENUM(EUpdateMode)

    // Undefined for a name that is no state.
    static UpdaterState stateFromName(const QString& name);
    // A null string for a value that is no state.
    static QString stateName(UpdaterState state);
};

} // namespace updater

Q_DECLARE_METATYPE(updater::Enums::UpdaterState)
