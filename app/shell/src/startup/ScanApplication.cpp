/*
 * Runs the program from construction to shutdown, using the services handed over in StartupParts.
 * The constructor prepares what the rest relies on: file permissions, logging, the remembered
 * start folder and the current folder. initialize() then parses the arguments, sets up skin,
 * settings and updater, and builds the extension host before the main window that refers to it.
 * finish() takes these down again. Paths and messages from the desktop or from later starts come
 * in through signals, so their handlers must cope with a window that does not exist yet.
 */
#include "shell/startup/ScanApplication.h"

#include "shell/firstrun/OcrLanguages.h"
#include "shell/instance/InstanceMessage.h"
#include "shell/splash/SplashScreen.h"
#include "shell/splash/StartupBanner.h"
#include "shell/startup/PrivateFiles.h"

#include "services/usage/UtilizationLogger.h"
#include "services/workspace/ManageScreen.h"
#include "services/workspace/Workspace.h"

#include "logbook/PathsPool.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"
#include "veneer/Logger.h"

#include <log4cplus/loggingmacros.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QSplashScreen>
#include <QWidget>

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo");
    return instance;
}

const char* const kConstructorSignature
    = "ScanApplication::ScanApplication(const QString &, int &, char **, System::CrashHandler *)";
const char* const kInitializeSignature = "bool ScanApplication::initialize()";
const char* const kFinishSignature = "void ScanApplication::finish()";

void traceEntering(const char* signature)
{
    LOG4CPLUS_INFO(logger(), "Entering " << signature << "().");
}

void traceLeaving(const char* signature)
{
    LOG4CPLUS_INFO(logger(), "Leaving " << signature << "().");
}

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

// The folder the program was started in, taken before the application
// object moves to the program's folder: relative package paths on the
// command line are meant against it.
QString startFolder()
{
    // Evaluated on the first call; later calls return the same folder even after the current
    // folder has changed.
    static const QString folder = QDir::currentPath();
    return folder;
}

} // namespace

ScanApplication::ScanApplication(
    const QString& key, int& argc, char** argv, System::CrashHandler* crashHandler, shell::StartupParts parts)
    : System::CustomApplication(key, argc, argv, crashHandler)
    , m_parts(std::move(parts))
{
    // Comes before logging is configured, so that log files are created with the private mode too.
    shell::keepNewFilesPrivate();
    // A package opened from the desktop may arrive before the start-up
    // sequence runs.
    connect(this, &System::CustomApplication::signalFileOpen, this, &ScanApplication::slotSetXpakPath);
    Logging::Secret::configureProperties(paths().logDir(), paths().logPropertyPath());
    traceEntering(kConstructorSignature);
    // Called just to fix the folder before setCurrent() below. Started in /work with the argument
    // a.xpak, the program would otherwise look for the package beside its own binary.
    startFolder();
    // The path registry's program folder is the current folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (Utilities::ManageScreen::instance()->isRetina())
        setAttribute(Qt::AA_UseHighDpiPixmaps);
    setWindowIcon(shell::programIcon());
}

ScanApplication::~ScanApplication()
{
    // finish() normally ran; a test may drop the object without it.
    finish();
}

// The steps depend on their order, as noted below. Steps that report failure are logged and
// start-up continues, so the result is true whenever the end is reached.
bool ScanApplication::initialize()
{
    traceEntering(kInitializeSignature);
    // Connected before the main window exists, which is why the handler tests m_mainWindow.
    connect(this, &System::CustomApplication::signalMessageAvailable, this,
        &ScanApplication::handleInstanceMessage);

    parseArguments();
    QLOG_INFO(logger()) << "======Parse";

    if (const int removed = shell::removeLeftoverScanFiles(paths().tempDir()))
        QLOG_INFO(logger()) << "Removed" << removed << "scan files an earlier run left";
    if (const int removed = shell::removeLeftoverPackageFolders(paths().tempDir()))
        QLOG_INFO(logger()) << "Removed" << removed << "package folders an earlier run left";

    m_parts.skin->initSkin(false);
    QLOG_INFO(logger()) << "======InitSkin";

    m_parts.firstRun->initializeFirstRun();
    QLOG_INFO(logger()) << "======AppInit";

    // The setting can switch measurement on here but does not switch it off. event() reads the
    // resulting flag.
    if (pb_utilities::ConfigUi().betaUtilizationLogging())
        Logging::Secret::setMeasurementEnabled(true);
    QLOG_INFO(logger()) << "======Beta";

    loadLanguage();
    QLOG_INFO(logger()) << "======Lang";

    QCoreApplication::addLibraryPath(paths().qtPluginsDir());
    QLOG_INFO(logger()) << "======LibPath";

    removePreviousMainLog();
    configureUpdater();
    // A true result is treated as failure, as with doSelfRepairing() further down. The argument is
    // the reverse of the request: showMainWindow false becomes startHidden true.
    if (m_parts.updater->installCompletelyDownloadedUpdates(!m_request.showMainWindow))
        QLOG_WARN(logger()) << "Failed complete the start up checks. Continuing.";

    m_systemNotifications = m_parts.makeSessionObserver();
    shell::logStartupBanner(logger());

    // Before anything can use the engine facade (the main window's
    // controller starts it).
    m_parts.registerEngine();

    m_parts.packages->installXpaksDuringSplashScreen(m_request.xpakPath);
    // With "/tray" no window is visible, and closing a lone dialog would otherwise end the
    // program. Quitting therefore has to be asked for, as PlainMainWindow::closeEvent() does.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    m_pluginManager = m_parts.makeExtensionHost();
    shell::MainWindowArgs args;
    args.crashHandler = crashHandler();
    // A bare pointer: the host stays owned here and has to outlive the window, which finish()
    // respects.
    args.extensionHost = m_pluginManager.get();
    args.startHidden = !m_request.showMainWindow;
    args.windowTitle = m_parts.skin->windowTitle();
    m_mainWindow = m_parts.makeMainWindow(args);
    m_pluginManager->setMainWindow(m_mainWindow->widget());
    m_pluginManager->parseModules();
    QLOG_INFO(logger()) << "Plugin Manager initialized";

    // Has to follow parseModules(), since it asks the host which modules failed to load.
    selfRepairIfNeeded();
    m_parts.updater->setWindowTitle(m_parts.skin->windowTitle());

    if (m_request.showMainWindow) {
        m_splashScreen = m_parts.makeSplashScreen();
        m_splashScreen->show();
    }
    m_mainWindow->init();
    // Needs the main window, which is told the result at once if the library is already
    // initialised.
    preloadOcrLanguages();

    QWidget* window = m_mainWindow->widget();
    // Changing the flags of a visible widget hides it, so this is done before showMainWindow().
    window->setWindowFlags(window->windowFlags() & ~Qt::WindowFullscreenButtonHint);
    showMainWindow();

    m_parts.updater->setParent(window);
    m_parts.firmwareWindow->setParentWidget(window);

    // The result is kept so that finish() unregisters just what was registered.
    m_powerRegistered = m_parts.power->registerForSleepAndWake();
    if (!m_powerRegistered)
        QLOG_INFO(logger()) << "Registration for sleep and wake failed";

    m_mainWindow->installXskn(m_request.xsknPath);
    traceLeaving(kInitializeSignature);
    return true;
}

void ScanApplication::finish()
{
    // Makes a second call harmless: after a normal finish() the destructor calls it again, finds
    // nothing left and returns without writing another pair of trace lines.
    if (!m_splashScreen && !m_mainWindow && !m_pluginManager && !m_systemNotifications && !m_powerRegistered)
        return;
    traceEntering(kFinishSignature);
    m_splashScreen.reset();
    // The window goes before the extension host, because it was given a bare pointer to the host.
    m_mainWindow.reset();
    m_pluginManager.reset();
    if (m_powerRegistered) {
        m_parts.power->unregister();
        m_powerRegistered = false;
    }
    m_systemNotifications.reset();
    traceLeaving(kFinishSignature);
}

void ScanApplication::parseArguments()
{
    const QString rule(80, QLatin1Char('='));
    const QStringList arguments = QCoreApplication::arguments();
    QLOG_INFO(logger()).noquote() << rule;
    for (int i = 0; i < arguments.size(); ++i)
        QLOG_INFO(logger()).nospace() << "qArg[" << i << "] = " << arguments.at(i);
    QLOG_INFO(logger()).noquote() << rule;
    // A package opened from the desktop before counts when the command line names none.
    const QString opened = m_request.xpakPath;
    // Replaces the whole request, including a path stored by slotSetXpakPath(), which is why that
    // path was copied first.
    m_request = shell::parseStartupArguments(arguments, startFolder());
    if (m_request.xpakPath.isEmpty())
        m_request.xpakPath = opened;
}

// The first path wins: if a.xpak is already stored, a later b.xpak is ignored.
void ScanApplication::slotSetXpakPath(const QString& path)
{
    if (m_request.xpakPath.isEmpty())
        m_request.xpakPath = path;
}

// Handles what a later start of the program sends to this running one. The text is classified
// first, and a refused message is logged without being acted on.
void ScanApplication::handleInstanceMessage(const QString& message)
{
    const shell::InstanceRequest request = shell::classifyInstanceMessage(message);
    switch (request.kind) {
    case shell::InstanceRequest::EKind_Show:
        if (m_mainWindow)
            m_mainWindow->showAndActivate();
        return;
    case shell::InstanceRequest::EKind_ExtensionPackage:
    case shell::InstanceRequest::EKind_SkinPackage:
        m_parts.packages->packageReceived(request.path);
        // The main window's installers take it, checked as above.
        if (m_mainWindow && request.kind == shell::InstanceRequest::EKind_ExtensionPackage)
            m_mainWindow->installXpak(request.path);
        else if (m_mainWindow)
            m_mainWindow->installXskn(request.path);
        return;
    case shell::InstanceRequest::EKind_Refused:
        QLOG_WARN(logger()) << "Refused a message of a later start:" << message << request.reason;
        return;
    }
}

void ScanApplication::removePreviousMainLog()
{
    const QString path = QDir(Logging::logDirectory()).filePath(QStringLiteral("DemoLog.log"));
    // The result is ignored, since on a first run there is no such file.
    QFile::remove(path);
    QLOG_INFO(logger()) << "Path to main log: " << path;
}

void ScanApplication::configureUpdater()
{
    const pb_utilities::ConfigUi settings;
    shell::UpdaterService& updater = *m_parts.updater;
    updater.setUpdateMode(settings.softwareUpdateType());
    updater.setAutoUpdateFrequency(settings.softwareUpdateFrequency());
    updater.connectDialog(true);
    // An empty setting leaves the updater with the address it already has.
    const QString url = settings.updaterUrl();
    if (!url.isEmpty())
        updater.setUpdaterUrl(url);
}

void ScanApplication::selfRepairIfNeeded()
{
    const QList<updater::InstalledModule> failed = m_pluginManager->failedModules();
    const std::optional<updater::InstalledSkin> failedSkin = m_parts.skin->failedSkin();
    // Either kind of failure is enough: with no failed modules but a failed skin the repair still
    // runs, provided the setting allows it.
    if ((failed.isEmpty() && !failedSkin) || !pb_utilities::ConfigUi().enableSelfRepairing())
        return;
    QLOG_DEBUG(logger()) << "#### ScanApplication::initialize(): SELF REPAIRING initialized ####";
    // The pointer refers to the local optional, so it is valid just for the duration of this call.
    if (m_parts.updater->doSelfRepairing(failed, failedSkin ? &*failedSkin : nullptr))
        QLOG_WARN(logger()) << "Self-Repairing failed. Continuing.";
    // The modules are unloaded and parsed again even when the repair reported failure.
    m_pluginManager->unloadAll();
    m_pluginManager->parseModules();
}

void ScanApplication::preloadOcrLanguages()
{
    shell::OcrService& ocr = *m_parts.ocr;
    // The setting is cut to what the library offers (and written only when
    // something was cut); a library that offers nothing leaves it alone.
    const QStringList languages
        = shell::keepOfferedOcrLanguages(shell::FixedOcrLanguages(ocr.supportedLanguages()));
    QLOG_INFO(logger()) << "Preloading OCR languages: " << languages;
    ocr.setLanguages(languages);

    // A finished library is asked directly and no callback is registered; otherwise the window
    // hears about it through the callback below.
    if (ocr.isOcrInitialized()) {
        m_mainWindow->ocrInitialized(ocr.isOcrAvailable(), ocr.ocrPath());
        return;
    }
    // The library may finish after the window is gone.
    ocr.onInitialized([this](bool available, const QString& path) {
        if (m_mainWindow)
            m_mainWindow->ocrInitialized(available, path);
    });
}

void ScanApplication::showMainWindow()
{
    QWidget* window = m_mainWindow->widget();
    if (!m_request.showMainWindow) {
        // Started with "/tray": the tray icon brings the window up later.
        mac::hideDockIcon();
        return;
    }
    // Set before show(), because changing window flags hides a widget that is already visible.
    if (pb_utilities::ConfigUi().alwaysOnTop())
        window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
    window->show();
    // The splash closes once the window it waits for is on the screen;
    // asked before the window is shown it would only wait in vain.
    if (m_splashScreen)
        m_splashScreen->finish(window);
    // The counterpart of hideDockIcon() in the tray case above.
    mac::showDockIconAndActivate();
    window->activateWindow();
    window->raise();
}

bool ScanApplication::event(QEvent* event)
{
    // Activation changes are recorded while measurement is on. The event is passed on afterwards
    // in every case, so recording does not consume it.
    if ((event->type() == QEvent::ApplicationActivate || event->type() == QEvent::ApplicationDeactivate)
        && Logging::Secret::measurementEnabled) {
        // The outer test admits just these two types, so anything that is not an activation here
        // is a deactivation.
        Logging::Secret::getMeasurementStream(QStringLiteral("Application"))
            << (event->type() == QEvent::ApplicationActivate ? "Activate" : "Deactivate");
    }
    return QApplication::event(event);
}
