#pragma once

#include "updater/InstalledComponents.h"
#include "updater/Updater.h"
#include "updater/UpdaterEnums.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace updater {

class AbstractDownloader;
class AbstractInstaller;
class AbstractRequester;
class StandardInstaller;
class UpdaterModel;

// How the front is made; the program's own by default.
struct UpdaterManagerOptions {
    // The clock of the due test; empty: the system's UTC clock.
    std::function<QDateTime()> now;
    // Registers the module installers by file suffix; empty: the
    // program's own ("pkg", "zip", "xpak", "xskn").
    std::function<void(StandardInstaller&)> addModuleInstallers;
    // How long a start-up operation waits without a word from the core
    // (a state report or a progress step) before the start-up goes on
    // without it; longer than the requester's and the downloader's own
    // time-outs, so that a slow server still ends in its own answer.
    int startupSilenceMs = 90000;
};

// The application's entry to the updater. It owns the updater core with its
// production workers (HTTPS requester, resumable downloader, verifying
// installer), describes the installed components and the system, runs the
// start-up sequences (installing a complete download of an earlier run,
// self-repair), decides when an automatic check is due and records when
// one was made. Everything runs on the main thread; the core's workers run
// on threads of their own.
class UpdaterManager : public QObject {
    Q_OBJECT
public:
    using Options = UpdaterManagerOptions;

    static UpdaterManager* instance();

    explicit UpdaterManager(QWidget* parent = nullptr, Options options = {});
    ~UpdaterManager() override;

    // False for a null worker or while the core's machine runs.
    bool setRequester(AbstractRequester* requester);
    bool setDownloader(AbstractDownloader* downloader);
    bool setInstaller(AbstractInstaller* installer);

    // The update dialog; null in a program without windows.
    QWidget* dialog() const;
    UpdaterModel* model() const;
    void connectDialog(bool own) { m_ownDialog = own; }
    void setWindowTitle(const QString& title);
    // The program's own module installers, registered by file suffix.
    static void addStandardModuleInstallers(StandardInstaller& installer);
    void setUpdaterUrl(const QString& url) { m_updaterUrl = url; }
    QString updaterUrl() const { return m_updaterUrl; }
    Enums::EUpdateMode updateMode() const { return m_updateMode; }
    Enums::EAutoUpdateFrequency autoUpdateFrequency() const { return m_autoUpdateFrequency; }
    bool startupCompleted() const { return m_startupCompleted; }
    bool pendingCheck() const { return m_pendingCheck; }
    Updater& core() { return *m_updater; }

    // The start-up operations; each returns true when its checks failed
    // (ended in an error, or gave up after the core had been silent for
    // startupSilenceMs).
    bool installCompletelyDownloadedUpdates(bool startedHidden);
    bool doSelfRepairing(const QList<InstalledModule>& failedModules, const InstalledSkin* failedSkin);
    void initialize(const QList<InstalledModule>& modules, const InstalledSkin* skin, bool startedHidden);
    void initMissingOcr(const QList<InstalledModule>& modules, const InstalledSkin* skin, bool showDialog);
    void updateInstalledComponents(const QList<InstalledModule>& modules, const InstalledSkin* skin);

    bool isAutoCheckDue();
    void recordAutoUpdateTime();
    // Runs kickOff, then waits until the core settles (installed, up to
    // date, failed, or asking the user), or until it has said nothing for
    // `silenceMs` (0: no limit). True when it failed or the wait gave up.
    bool waitForUpdater(int silenceMs, const std::function<void()>& kickOff = {});

    // The component records of the installed system.
    static ComponentInfo mainProgramRecord();
    static ComponentInfo extensionRecord(const InstalledModule& module, bool repair);
    static ComponentInfo skinRecord(const InstalledSkin& skin, bool repair);
    static ComponentInfo ocrEngineRecord();
    static ComponentInfoList installedComponents(
        const QList<InstalledModule>& modules, const InstalledSkin* skin);

signals:
    void triggerCheckForUpdate();
    void showMessage(const QString& message);
    void showDialog();
    void hideDialog();
    void dialogClosed();
    void dialogOpened();
    void openingDialog();
    void fakeUpdate(const QString& brandIdentifier, bool send);
    void changedState(const updater::StateInfo& info);
    void normalStartup();
    void foundCompleteDownload();
    void escapeKeyPressed();

public slots:
    void setParent(QWidget* parent);
    void setScanMode(bool inScanMode);
    void setUpdateMode(updater::Enums::EUpdateMode mode);
    void setAutoUpdateFrequency(updater::Enums::EAutoUpdateFrequency frequency);
    void start();
    void show();
    void trigger();
    void sendFakeUpdate(const QString& brandIdentifier);

private slots:
    void stateChanged(const updater::StateInfo& newStateInfo);
    void error();

private:
    void setAskFlagsFromMode(bool orWith);
    void createModel();
    void prepareCore(const ComponentInfoList& components, bool startUpInstall, bool forceUpdate);
    QDateTime now() const;

    Updater* m_updater;
    // Once the main window is its parent, the window deletes it.
    QPointer<UpdaterModel> m_model;
    // The main window of the run; it deletes the model and the dialog with it.
    QPointer<QWidget> m_parentWidget;
    Enums::EUpdateMode m_updateMode = Enums::EUpdate_silent;
    Enums::EAutoUpdateFrequency m_autoUpdateFrequency = Enums::EAutoUpdate_weekly;
    QString m_updaterUrl;
    bool m_startupCompleted = false;
    bool m_pendingCheck = false;
    bool m_ownDialog = true;
    bool m_scanMode = false;
    QString m_windowTitle;
    Enums::UpdaterState m_lastState = Enums::Undefined;
    Options m_options;
};

} // namespace updater
