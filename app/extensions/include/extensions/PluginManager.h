#pragma once

#include "extensions/ExtensionComponents.h"

#include "hubline/PluginKeys.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <functional>
#include <memory>

class ExtensionPackageTools;
class PluginAbstract;
class PluginController;
class PluginManagerUi;
class PluginMetaInfo;
class QMainWindow;
class QThread;
class QWidget;

namespace pb_utilities {
class ConfigUi;
}

// The one host object of all extensions: a controller per installed module,
// keyed by module id, in three registries (this user's, all users', OCR
// modules); discovery of the installed modules, enabling and disabling with
// their checks, execution, settings, attribute broadcasts, package
// installation and removal, and the extension manager dialog. User-interface
// thread only.
class PluginManager : public QObject {
    Q_OBJECT
public:
    enum EUiState { UiClosed = 0, UiManagerShown = 1, UiSettingsShown = 2 };

    // The main window's window registry, reached through these calls.
    struct WindowRegistry {
        std::function<void(QWidget* window, const QString& debugName)> addWindow;
        std::function<void(QWidget* window)> removeWindow;
        std::function<void(QWidget* window)> show;
    };

    explicit PluginManager(std::shared_ptr<ExtensionPackageTools> packageTools);
    ~PluginManager() override;

    void unloadAll();
    bool enable(const TModuleId& id);
    bool disable(const TModuleId& id, bool userDisabled);
    void execute(const TModuleId& id, const QImage& image);
    bool hasSettings(const TModuleId& id);
    bool isIdle(const TModuleId& id);
    bool showSettings(const TModuleId& id, QWidget* parent);
    // This user's, then all users', then OCR modules, each by ascending id.
    // One list object, rebuilt by every call.
    QList<PluginMetaInfo*>& getInstalledModules();
    QList<PluginMetaInfo*>& getFailedModules() { return m_failedModules; }
    void registerController(PluginController* controller);
    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }
    void setWindowRegistry(WindowRegistry registry) { m_windows = std::move(registry); }
    void showPluginManagerUi();
    void announceEnabledExtensions();
    PluginController* findController(const TModuleId& id) const;
    void abort(const TModuleId& id);
    void removeController(const TModuleId& id);
    QDir moduleDir(const TModuleId& id) const;
    QString extensionId(PluginAbstract* extension) const;
    const QString& toolTipText(const TModuleId& id) const;
    int uiState() const { return m_uiState; }
    PluginManagerUi* managerUi() const { return m_pluginManagerUi; }

    // Discovery.
    void parseModules();
    void parseInstalledModules();
    // The package given at start (none when empty), then every pending
    // package of the all-users folder; before any manager exists.
    static void installXpaksDuringSplashScreen(const QString& xpakPath, ExtensionPackageTools& packageTools);
    QString getExtensionTitle(const TModuleId& id) const;
    PluginMetaInfo* getMetaInfo(const TModuleId& id) const;
    PluginController* getControllerByInstance(PluginAbstract* extension) const;
    QDir& getDirThisUserPlugins();
    QDir& getDirAllUserPlugins();
    // The extensions installed with the program; scanned after the users'
    // folders, so that a copy a user or the administrator installed wins.
    QDir& getDirPackagedPlugins();

    // Installation and removal.
    bool installXpak(const QString& xpakFile, QString& moduleId);
    bool installXpak(const QString& xpakFile);
    // Unloads the module and deletes its folders; false (and nothing
    // changed) when its all-users folder could not be removed or the id is
    // not one a folder may have.
    bool uninstall(const TModuleId& id);
    // Queues a package for the background install chain and starts the
    // chain when it is idle.
    void enqueuePackage(const QString& xpakFile);
    bool isInstallChainRunning() const { return m_unzipThread != nullptr; }
    bool checkModuleHash(const QString& moduleFolder);

public slots:
    void languageChanged(const QString& newLang);
    void setAlwaysOnTop(int alwaysOnTop);
    void setProposedImageQuality(int quality);
    void pasteImageSizeChanged(int pasteImageSize);
    void slotSettingsClosed();
    void ocrEngineIsLoaded(const QString& descriptionPath);
    void slotRegisterWidget(QMainWindow* window, const QString& debugInfo);

signals:
    void updateUi();
    void uiClosed();
    void uiOpened();
    void pluginParsingStart();
    void pluginParsingStop();
    void ocrModuleInstalled();
    void signalEnableExtensionInUi(PluginMetaInfo* metaInfo);
    void signalDisableExtensionInUi(PluginMetaInfo* metaInfo);
    void signalExecute(TModuleId pluginId);
    void signalExecuted(TModuleId pluginId);
    void signalShowMsg(QString title, bool link = false);

private slots:
    void slotDeletePluginManagerUi();
    void unzippingDone(const QString& fileName);

private:
    void addDisabled(const TModuleId& id);
    void removeDisabled(const TModuleId& id);
    void connectRelays(PluginController* controller);
    // Disables (not by the user), drops from every registry and deletes.
    void unloadController(const TModuleId& id);
    void broadcast(const QString& key, int value);
    void broadcast(const QString& key, const QString& value);
    void addFailed(const QFileInfo& description);
    // Deletes `folder` when it is a real folder directly inside `parent`,
    // following no links.
    static bool deleteModuleFolder(const QDir& parent, const QString& id);

    QMap<QString, PluginController*> m_thisUserPlugins;
    QMap<QString, PluginController*> m_allUserPlugins;
    QMap<QString, PluginController*> m_ocrPlugins;
    PluginManagerUi* m_pluginManagerUi = nullptr;
    QDir m_dirThisUserPlugins;
    QDir m_dirAllUserPlugins;
    QDir m_dirPackagedPlugins;
    std::unique_ptr<pb_utilities::ConfigUi> m_configUi;
    int m_uiState = UiClosed;
    QStringList m_unzipQueue;
    QThread* m_unzipThread = nullptr;
    ExtSettingsComponent m_extSettingsComponent;
    QList<PluginMetaInfo*> m_failedModules;
    QList<PluginMetaInfo*> m_installedModules;
    QPointer<QWidget> m_mainWindow;
    WindowRegistry m_windows;
    std::shared_ptr<ExtensionPackageTools> m_tools;
};

// Runs one package installation of the background install chain.
class UnzipModuleThread : public QThread {
    Q_OBJECT
public:
    UnzipModuleThread(const QString& xpakFile, std::shared_ptr<ExtensionPackageTools> packageTools);

signals:
    void unzipDone(QString fileName);

protected:
    void run() override;

private:
    QString m_xpakFile;
    std::shared_ptr<ExtensionPackageTools> m_tools;
};
