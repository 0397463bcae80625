#include "shell/updater/UpdaterParts.h"

#include "shell/controller/ControlWindow.h"
#include "shell/controller/UpdaterManager.h"
#include "shell/mainwindow/MainWindowParts.h"
#include "shell/startup/StartupParts.h"

#include "updater/BetaUser.h"
#include "updater/UpdaterManager.h"

#include <QWidget>

namespace shell {

namespace {

updater::UpdaterManager& front()
{
    return *updater::UpdaterManager::instance();
}

class UpdaterServiceOverFront : public UpdaterService {
public:
    void setUpdateMode(int mode) override { front().setUpdateMode(updater::Enums::EUpdateMode(mode)); }
    void setAutoUpdateFrequency(int frequency) override
    {
        front().setAutoUpdateFrequency(updater::Enums::EAutoUpdateFrequency(frequency));
    }
    void connectDialog(bool own) override { front().connectDialog(own); }
    void setUpdaterUrl(const QString& url) override { front().setUpdaterUrl(url); }
    bool installCompletelyDownloadedUpdates(bool startHidden) override
    {
        return front().installCompletelyDownloadedUpdates(startHidden);
    }
    bool doSelfRepairing(const QStringList& failedModules, bool skinFailed) override
    {
        QList<updater::InstalledModule> modules;
        for (const QString& id : failedModules)
            modules.append({id, QString(), QString(), QStringLiteral("Unknown")});
        const updater::InstalledSkin skin;
        return front().doSelfRepairing(modules, skinFailed ? &skin : nullptr);
    }
    void setWindowTitle(const QString& title) override { front().setWindowTitle(title); }
    void setParent(QWidget* mainWindow) override { front().setParent(mainWindow); }
};

// The controller's view of the front: its requests to show things, and
// the scan mode and connected scanners it is told of.
class ControllerUpdater : public UpdaterManager {
public:
    ControllerUpdater()
    {
        connect(&front(), &updater::UpdaterManager::showMessage, this, &UpdaterManager::showMessage);
        // Until the update dialog exists there is nothing to show, and no
        // reason to close the edit view for it.
        connect(&front(), &updater::UpdaterManager::showDialog, this, [this] {
            if (front().dialog())
                emit showDialog();
        });
        connect(&front(), &updater::UpdaterManager::openingDialog, this, [this] {
            if (front().dialog())
                emit openingDialog();
        });
        connect(
            &front(), &updater::UpdaterManager::escapeKeyPressed, this, &UpdaterManager::escapeKeyPressed);
    }
    QObject* dialog() override { return front().dialog(); }
    void setScanMode(bool inScan) override { front().setScanMode(inScan); }
    void fakeUpdate(const QString& vendor) override { front().sendFakeUpdate(vendor); }
};

// The main window's view. The installed extensions and the skin are not
// known to the shell yet, so the front describes the main program alone.
class MainWindowUpdaterOverFront : public MainWindowUpdater {
public:
    QWidget* dialog() override { return front().dialog(); }
    void trigger() override { front().trigger(); }
    void connectDialog(bool own) override { front().connectDialog(own); }
    void initialize(bool startedHidden) override { front().initialize({}, nullptr, startedHidden); }
    void initMissingOcr() override { front().initMissingOcr({}, nullptr, false); }
    void updateInstalledComponents() override { front().updateInstalledComponents({}, nullptr); }
    void setScanMode(bool scanning) override { front().setScanMode(scanning); }
    // The controller's typed connections carry the front's requests: no reports here.

    // The beta programme lives as long as the main window: it checks the
    // questionnaire for each scanner that finishes initialising, follows
    // the settings' beta choice and uploads the usage logs whenever the
    // user asks for an update check.
    void startBetaProgramme(
        QWidget* mainWindow, ControlWindow& controller, MainWindowDialogReports& dialogs) override
    {
        auto* beta = new Ui::BetaUser(mainWindow);
        QObject::connect(
            &controller, &ControlWindow::deviceInitialized, beta, &Ui::BetaUser::checkQuestionnaire);
        QObject::connect(
            &dialogs, &MainWindowDialogReports::betaFeaturesEnabled, beta, &Ui::BetaUser::enable);
        QObject::connect(&front(), &updater::UpdaterManager::triggerCheckForUpdate, beta,
            &Ui::BetaUser::sendUtilizationData);
    }
};

} // namespace

std::unique_ptr<UpdaterService> makeUpdaterService()
{
    return std::make_unique<UpdaterServiceOverFront>();
}

std::unique_ptr<MainWindowUpdater> makeMainWindowUpdater()
{
    return std::make_unique<MainWindowUpdaterOverFront>();
}

UpdaterManager* controllerUpdater()
{
    static ControllerUpdater* updater = new ControllerUpdater;
    return updater;
}

} // namespace shell
