/*
 * Puts an icon with a menu into the system tray and links the menu's entries to the rest of the
 * program. The constructor makes the actions first, then the menu that lists them, then the icon
 * that carries the menu. The functions in m_parts can stand in for the platform's tray query,
 * window title and activation, each with a fallback when empty. Texts are fixed when an action is
 * made, so updateLanguage() has to set them again after a change of language.
 */
#include "shell/windows/TrayIcon.h"

#include "previews/PreviewResources.h"

#include "services/workspace/Workspace.h"
#include "veneer/ConfigUi.h"
#include "veneer/Logger.h"
#include "veneer/QLogger.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QWidget>

namespace shell {

namespace {

// The logger is looked up at the first call, not during static initialisation, and the same one is
// returned from then on.
log4cplus::Logger logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.TrayIcon");
    return instance;
}

// The context "TrayIcon" has to match the one in the QT_TRANSLATE_NOOP marks: the mark only makes
// the text known to the translation tools, and the lookup happens here at run time.
QString trayText(const char* text)
{
    return QCoreApplication::translate("TrayIcon", text);
}

// The leading ":/" makes this a path in Qt's resource system, not on disk.
const char kFrameIcon[] = ":/icon_frame_48x48.png";

} // namespace

TrayIcon::TrayIcon(QWidget* mainWindow, TrayIconParts parts)
    : m_mainWindow(mainWindow)
    , m_parts(std::move(parts))
{
    initPreviewResources();
    // The actions have to exist before createTrayIcon(), which adds them to the menu through
    // rebuildMenu().
    createActions();
    createTrayIcon();
    m_trayAvailable
        = m_parts.trayAvailable ? m_parts.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
    if (!m_trayAvailable)
        QLOG_WARN(logger()) << "No system tray is available: the main window stays the way into the program";
    // Shown even when no tray was found: Qt adds a visible icon by itself if a tray turns up
    // later.
    m_trayIcon->setVisible(true);
}

TrayIcon::~TrayIcon()
{
    // The menu, the actions and the icon are the main window's children;
    // the icon goes first so that the tray host lets go of the menu.
    delete m_trayIcon;
    // The actions are not deleted here. They stay with the main window, while their connections to
    // this object end with it.
    delete m_trayIconMenu;
}

void TrayIcon::createActions()
{
    m_preferencesAction
        = new QAction(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Preferences...")), m_mainWindow);
    connect(m_preferencesAction, &QAction::triggered, this, &TrayIcon::showSettingsWindow);

    m_manageAppsAction = new QAction(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Manage Apps...")), m_mainWindow);
    connect(m_manageAppsAction, &QAction::triggered, this, &TrayIcon::showExtensionManager);

    m_quitAction = new QAction(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Quit")), m_mainWindow);
    connect(m_quitAction, &QAction::triggered, this, &TrayIcon::closeApplication);

    m_checkForUpdatesAction
        = new QAction(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Check for updates...")), m_mainWindow);
    connect(m_checkForUpdatesAction, &QAction::triggered, this, &TrayIcon::checkForUpdates);

    m_helpAction = new QAction(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Help")), m_mainWindow);
    connect(m_helpAction, &QAction::triggered, this, &TrayIcon::showHelp);

    m_showWindowAction = new QAction(showWindowText(), m_mainWindow);
    connect(m_showWindowAction, &QAction::triggered, this, &TrayIcon::showMainWindow);

    m_aboutAction = new QAction(trayText(QT_TRANSLATE_NOOP("TrayIcon", "About")), m_mainWindow);
    connect(m_aboutAction, &QAction::triggered, this, &TrayIcon::showAboutWindow);
}

void TrayIcon::createTrayIcon()
{
    m_trayIconMenu = new QMenu(m_mainWindow);
    rebuildMenu();
    m_trayIcon = new QSystemTrayIcon(m_mainWindow);
    m_trayIcon->setContextMenu(m_trayIconMenu);
    m_trayIcon->setIcon(QIcon(QString::fromLatin1(kFrameIcon)));
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &TrayIcon::trayIconActivated);
}

// Can be called again on a filled menu: clear() deletes the separators, which the menu owns, but
// only takes out the actions, whose parent is the main window.
void TrayIcon::rebuildMenu()
{
    m_trayIconMenu->clear();
    m_trayIconMenu->addAction(m_showWindowAction);
    m_trayIconMenu->addSeparator();
    m_trayIconMenu->addAction(m_aboutAction);
    m_trayIconMenu->addSeparator();
    m_trayIconMenu->addAction(m_preferencesAction);
    m_trayIconMenu->addSeparator();
    m_trayIconMenu->addAction(m_manageAppsAction);
    m_trayIconMenu->addAction(m_checkForUpdatesAction);
    m_trayIconMenu->addAction(m_helpAction);
    m_trayIconMenu->addSeparator();
    m_trayIconMenu->addAction(m_quitAction);
}

// The title is put in after the translation, so a translation may place %0 anywhere: the title
// "Viewer" gives "Show Viewer Window". With neither a title function nor a main window the title
// is empty and two spaces remain. The title is read at the time of the call, so a later change
// shows up only when the text is set again.
QString TrayIcon::showWindowText() const
{
    QString title;
    if (m_parts.windowTitle)
        title = m_parts.windowTitle();
    else if (m_mainWindow)
        title = m_mainWindow->windowTitle();
    return trayText(QT_TRANSLATE_NOOP("TrayIcon", "Show %0 Window")).replace(QLatin1String("%0"), title);
}

// The update window is asked for first, then the check is started. Without a trigger function only
// the signal goes out.
void TrayIcon::checkForUpdates()
{
    emit showUpdateWindow();
    if (m_parts.triggerCheckForUpdate)
        m_parts.triggerCheckForUpdate();
}

void TrayIcon::showMessage(
    const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon, int durationMs)
{
    m_trayIcon->showMessage(title, message, icon, durationMs);
}

void TrayIcon::setIcon(const QIcon& icon)
{
    m_trayIcon->setIcon(icon);
}

// Only the texts change. The actions stay the same objects, so their connections and places in the
// menu hold and no rebuildMenu() is needed.
void TrayIcon::updateLanguage()
{
    m_quitAction->setText(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Quit")));
    m_preferencesAction->setText(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Preferences...")));
    m_manageAppsAction->setText(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Manage Apps...")));
    m_checkForUpdatesAction->setText(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Check for updates")));
    m_helpAction->setText(trayText(QT_TRANSLATE_NOOP("TrayIcon", "Help")));
    m_showWindowAction->setText(showWindowText());
    m_aboutAction->setText(trayText(QT_TRANSLATE_NOOP("TrayIcon", "About")));
}

void TrayIcon::hideControlWindow()
{
    pb_utilities::ConfigUi settings;
    if (!settings.notifyOnCloseControlWindow())
        return;
    // Cleared before the box opens, since exec() runs its own event loop in which the control
    // window can be hidden again; the tip is meant to come once.
    settings.set(configUi::notifyOnCloseControlWindow, false);
    VMessageBox box(m_mainWindow, trayText(QT_TRANSLATE_NOOP("TrayIcon", "Information")),
        trayText(QT_TRANSLATE_NOOP("TrayIcon", "Tip: the scan button remains active!")),
        VMessageBox::EButt_Ok);
    box.exec();
}

void TrayIcon::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Here a click on the icon does not open its menu (the right button
    // does): the click brings the window back, as the first entry would.
    if (reason == QSystemTrayIcon::Trigger)
        showMainWindow();
}

void TrayIcon::showMainWindow()
{
    if (m_parts.activateApplication)
        m_parts.activateApplication();
    else
        mac::showDockIconAndActivate();
    // The application has been activated by now even when there is no main window to show.
    if (!m_mainWindow)
        return;
    // show() alone leaves a minimised window iconic.
    if (m_mainWindow->isMinimized())
        m_mainWindow->setWindowState((m_mainWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // The window has to be visible before activateWindow() can give it the focus, so show() comes
    // first.
    m_mainWindow->show();
    m_mainWindow->activateWindow();
    m_mainWindow->raise();
}

} // namespace shell
