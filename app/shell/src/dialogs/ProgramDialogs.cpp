#include "shell/dialogs/ProgramDialogs.h"

#include "shell/controller/ControlWindow.h"
#include "shell/launch/LaunchAtLoginHelper.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/windows/WindowManager.h"

#include "dialogs/DialogAbout.h"
#include "dialogs/DialogSettings.h"
#include "dialogs/ExtensionHostSettings.h"
#include "dialogs/FirmwareUpgrade.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"
#include "updater/UpdaterManager.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"

#include <QPointer>
#include <QWidget>

namespace shell {

namespace {

class LoginItemOverAutostart : public dialogs::LoginItem {
public:
    bool isEnabled() const override { return m_helper.isEnabled(); }
    bool enable() override { return m_helper.enable(); }
    bool disable() override { return m_helper.disable(); }

private:
    LaunchAtLoginHelper m_helper;
};

// The saved mode and frequency go to the updater front, which follows them
// from its next decision on.
class UpdaterSettingsOverFront : public dialogs::UpdaterSettings {
public:
    void setUpdateMode(int mode) override
    {
        updater::UpdaterManager::instance()->setUpdateMode(updater::Enums::EUpdateMode(mode));
    }
    void setAutoUpdateFrequency(int frequency) override
    {
        updater::UpdaterManager::instance()->setAutoUpdateFrequency(
            updater::Enums::EAutoUpdateFrequency(frequency));
    }
};

// The about texts of the modules the window's extension host has installed,
// in the host's order; none without a host.
QStringList moduleAboutTexts(QWidget* mainWindow)
{
    QStringList texts;
    auto* window = qobject_cast<MainWindow*>(mainWindow);
    PluginManager* manager
        = window && window->extensionHost() ? window->extensionHost()->pluginManager() : nullptr;
    if (!manager)
        return texts;
    for (const PluginMetaInfo* module : manager->getInstalledModules())
        texts << module->getAbout();
    return texts;
}

// Forwards to the process's firmware window; the start-up owns it.
class FirmwareWindowServiceForward : public FirmwareWindowService {
public:
    void setParentWidget(QWidget* parent) override
    {
        ProgramFirmwareWindow::instance().setParentWidget(parent);
    }
};

} // namespace

MainWindowDialogs programDialogs(
    MainWindowDialogs dialogs, const MainWindowSkin& skin, const MainWindowDesktop& desktop)
{
    const QString title = skin.windowTitle();
    const QString styleSheet = skin.styleSheet();
    const QString skinId = skin.skinId();
    dialogs.makeSettings
        = [title, skinId, desktop](QWidget* mainWindow, MainWindowDialogReports& reports) -> QDialog* {
        dialogs::SettingsEnvironment environment = dialogs::SettingsEnvironment::standalone();
        environment.loginItem = std::make_shared<LoginItemOverAutostart>();
        environment.updater = std::make_shared<UpdaterSettingsOverFront>();
        // Called more than once: each call returns a copy.
        environment.skinId = [skinId] { return skinId; }; // NOLINT(performance-no-automatic-move)
        environment.windowTitle = [title] { return title; }; // NOLINT(performance-no-automatic-move)
        if (desktop.setStaysOnTop)
            environment.setStaysOnTop = desktop.setStaysOnTop;
        // The extensions the host has loaded, and those registered for a single swipe.
        if (auto* window = qobject_cast<MainWindow*>(mainWindow); window && window->extensionHost())
            environment.extensions
                = std::make_shared<dialogs::ExtensionHostSettings>(window->extensionHost()->pluginManager(),
                    window->controlWindow() ? &window->controlWindow()->singleSwipeComponent() : nullptr);
        auto* dialog = new dialogs::DialogSettings(mainWindow, std::move(environment));
        using dialogs::DialogSettings;
        QObject::connect(dialog, &DialogSettings::ocrLanguageChanged, &reports,
            &MainWindowDialogReports::ocrLanguageChanged);
        QObject::connect(dialog, &DialogSettings::initialWindowPositionChanged, &reports,
            &MainWindowDialogReports::initialWindowPositionChanged);
        QObject::connect(dialog, &DialogSettings::uiLanguageChanged, &reports,
            &MainWindowDialogReports::uiLanguageChanged);
        QObject::connect(dialog, &DialogSettings::updateBetaFlagChanged, &reports,
            &MainWindowDialogReports::updateBetaFlagChanged);
        QObject::connect(dialog, &DialogSettings::signalNotificationsChanged, &reports,
            &MainWindowDialogReports::notificationsChanged);
        QObject::connect(dialog, &DialogSettings::betaFeaturesEnabled, &reports,
            &MainWindowDialogReports::betaFeaturesEnabled);
        return dialog;
    };
    dialogs::AboutContent about;
    about.windowTitle = title;
    about.styleSheet = styleSheet;
    about.aboutText = skin.aboutText();
    about.disclaimer = skin.disclaimer();
    about.moreInfoLink = skin.moreInfoLink();
    about.supportedHardwareLink = skin.supportedHardwareLink();
    about.openUrl = desktop.openUrl;
    dialogs.makeAbout = [about](QWidget* mainWindow, MainWindowDialogReports& reports) -> QDialog* {
        dialogs::AboutContent content = about;
        content.moduleAboutTexts = [mainWindow] { return moduleAboutTexts(mainWindow); };
        content.helpFolder = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->helpDir(
            pb_utilities::Paths::EScope_Global);
        auto* dialog = new dialogs::DialogAbout(std::move(content), mainWindow);
        QObject::connect(
            dialog, &dialogs::DialogAbout::showWebView, &reports, &MainWindowDialogReports::showWebView);
        QObject::connect(
            &reports, &MainWindowDialogReports::skinChanged, dialog, &dialogs::DialogAbout::applySkin);
        return dialog;
    };
    return dialogs;
}

ProgramFirmwareWindow& ProgramFirmwareWindow::instance()
{
    static ProgramFirmwareWindow window;
    return window;
}

void ProgramFirmwareWindow::setParentWidget(QWidget* parent)
{
    dialogs::FirmwareUpgrade::setParentWidget(parent);
    QPointer<MainWindow> window = qobject_cast<MainWindow*>(parent);
    dialogs::FirmwareUpgrade::setCloseOtherWindows([window] {
        if (window && window->windowManager())
            window->windowManager()->closeAll();
    });
}

void ProgramFirmwareWindow::start()
{
    dialogs::FirmwareUpgrade::start();
}

void ProgramFirmwareWindow::finish(int result)
{
    dialogs::FirmwareUpgrade::finish(result);
}

void ProgramFirmwareWindow::setProgress(int percent)
{
    dialogs::FirmwareUpgrade::setProgress(percent);
}

std::unique_ptr<FirmwareWindowService> programFirmwareWindowService()
{
    return std::make_unique<FirmwareWindowServiceForward>();
}

} // namespace shell
