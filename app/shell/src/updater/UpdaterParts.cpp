#include "shell/updater/UpdaterParts.h"

#include "shell/controller/ControlWindow.h"
#include "shell/controller/UpdaterManager.h"
#include "shell/mainwindow/MainWindowParts.h"
#include "shell/startup/StartupParts.h"
#include "shell/updater/InstalledComponents.h"

#include "updater/BetaUser.h"
#include "updater/UpdaterManager.h"
#include "veneer/skins/SkinManager.h"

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
    bool doSelfRepairing(const QList<updater::InstalledModule>& failedModules,
        const updater::InstalledSkin* failedSkin) override
    {
        return front().doSelfRepairing(failedModules, failedSkin);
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

// The main window's view: each time the front is told what is installed,
// the extensions and the skin are asked again.
class MainWindowUpdaterOverFront : public MainWindowUpdater {
public:
    explicit MainWindowUpdaterOverFront(std::function<InstalledComponents()> installed)
        : m_installed(std::move(installed))
    {
    }
    QWidget* dialog() override { return front().dialog(); }
    void trigger() override { front().trigger(); }
    void connectDialog(bool own) override { front().connectDialog(own); }
    void initialize(bool startedHidden) override
    {
        const InstalledComponents installed = installedNow();
        front().initialize(installed.modules, skinOf(installed), startedHidden);
    }
    void initMissingOcr() override
    {
        const InstalledComponents installed = installedNow();
        front().initMissingOcr(installed.modules, skinOf(installed), false);
    }
    void updateInstalledComponents() override
    {
        const InstalledComponents installed = installedNow();
        front().updateInstalledComponents(installed.modules, skinOf(installed));
    }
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

private:
    InstalledComponents installedNow() const { return m_installed ? m_installed() : InstalledComponents(); }
    static const updater::InstalledSkin* skinOf(const InstalledComponents& installed)
    {
        return installed.skin ? &*installed.skin : nullptr;
    }

    std::function<InstalledComponents()> m_installed;
};

} // namespace

std::unique_ptr<UpdaterService> makeUpdaterService()
{
    return std::make_unique<UpdaterServiceOverFront>();
}

std::unique_ptr<MainWindowUpdater> makeMainWindowUpdater(std::function<InstalledComponents()> installed)
{
    return std::make_unique<MainWindowUpdaterOverFront>(std::move(installed));
}

std::function<InstalledComponents()> installedComponentsOf(ExtensionHost* host)
{
    return [host] {
        InstalledComponents installed;
        if (host)
            installed.modules = host->installedModules();
        installed.skin = installedSkin(*SkinManager::instance()->metaInfo());
        return installed;
    };
}

UpdaterManager* controllerUpdater()
{
    static ControllerUpdater* updater = new ControllerUpdater;
    return updater;
}

} // namespace shell
