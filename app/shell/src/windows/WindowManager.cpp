/*
 * Keeps track of the program's windows and derives one state from them: Active while a window or
 * dialog is up, Inactive otherwise. Registered widgets are watched through an event filter, whose
 * show and hide events lead to applyState(), and that tells the rest of the program to disable or
 * enable scanning. The save, print and plugin manager objects are not shown as widgets: show()
 * recognises them by their pointer and runs the function stored with them. Register a widget with
 * addWindow() before passing it to show(), or it is refused.
 */
#include "shell/windows/WindowManager.h"

#include "scans/store/ScanManager.h"
#include "services/usage/UtilizationLogger.h"
#include "services/workspace/Workspace.h"

#include "logbook/GenericLazySingleton.h"

#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace shell {

WindowManager::WindowManager(QObject* parent)
    : QObject(parent)
    , m_parent(parent)
{
}

// The windows are not owned here: the manager takes back its filter and connections, and neither
// closes nor deletes a window.
WindowManager::~WindowManager()
{
    const QList<QWidget*> windows = m_windows.values();
    for (QWidget* widget : windows) {
        disconnect(widget, nullptr, this, nullptr);
        widget->removeEventFilter(this);
    }
    m_windows.clear();
    m_windowNames.clear();
}

void WindowManager::addWindow(QWidget* widget, const QString& debugName)
{
    if (!widget)
        return;
    m_windows.insert(widget);
    m_windowNames.insert(widget, debugName);
    widget->installEventFilter(this);
    // The destroy event comes too late for a widget deleted through its
    // QObject base: forget it as soon as it starts going.
    connect(widget, &QObject::destroyed, this, [this, widget] {
        // The widget is already being destroyed, so its pointer serves only as a key. It has to
        // leave the set before visibleWindowCount() calls isVisible() on the members.
        m_windows.remove(widget);
        m_windowNames.remove(widget);
        applyState(visibleWindowCount() > 0 ? EState_Active : EState_Inactive);
    });
}

// Null and unregistered widgets are ignored, so a second call for the same widget does nothing.
// The state is worked out after the removal: taking out the last visible window turns it Inactive
// even though no hide event came.
void WindowManager::removeWindow(QWidget* widget)
{
    if (!widget || !m_windows.contains(widget))
        return;
    m_windows.remove(widget);
    m_windowNames.remove(widget);
    disconnect(widget, nullptr, this, nullptr);
    widget->removeEventFilter(this);
    applyState(visibleWindowCount() > 0 ? EState_Active : EState_Inactive);
}

// Only registered windows count. A minimised window counts too, since Qt still calls it visible.
int WindowManager::visibleWindowCount() const
{
    int count = 0;
    for (const QWidget* widget : m_windows)
        if (widget->isVisible())
            ++count;
    return count;
}

// The object serves as the key that show() compares with, and run does the work. An empty function
// is allowed and opens nothing.
void WindowManager::setSaveDialog(QObject* dialog, std::function<void()> run)
{
    m_saveDialog = dialog;
    m_runSaveDialog = std::move(run);
}

void WindowManager::setPrintDialog(QObject* dialog, std::function<void(const QImage&)> run)
{
    m_printDialog = dialog;
    m_runPrintDialog = std::move(run);
}

void WindowManager::setSelectionSource(std::function<QImage()> source)
{
    m_selectionSource = std::move(source);
}

void WindowManager::setPluginManagerObject(QObject* host, std::function<void()> showManagerUi)
{
    // A replaced host must no longer reach this manager with its signals.
    if (m_pluginManager)
        disconnect(m_pluginManager, nullptr, this, nullptr);
    m_pluginManager = host;
    m_showPluginManagerUi = std::move(showManagerUi);
}

void WindowManager::setSettingsDialog(QWidget* dialog, QWidget* mainWindow)
{
    m_settingsDialog = dialog;
    m_settingsMainWindow = mainWindow;
}

void WindowManager::setActivateApplication(std::function<void()> activate)
{
    m_activateApplication = std::move(activate);
}

// Signals go out only when the state changes, so repeated calls with the same state are harmless.
// The new state is stored before the signals, so a slot that calls back into the manager already
// finds it.
void WindowManager::applyState(EState state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == EState_Inactive) {
        qDebug() << "<<<< applyState: deactivate!";
        emit inactive();
        emit enableScan();
    } else {
        qDebug() << "<<<< applyState: activate!";
        emit active();
        emit disableScan();
    }
}

void WindowManager::show(QObject* object)
{
    if (!object)
        return;
    // The limit is checked before the kind of object is known, so it holds for the special dialogs
    // as well as for widgets.
    if (visibleWindowCount() >= m_maxWindows) {
        qDebug() << "Maximum number of windows is exceeded:" << m_maxWindows;
        return;
    }
    // The three special objects may be widgets themselves; they are left out here so that they
    // reach their own functions below.
    if (QWidget* widget = qobject_cast<QWidget*>(object);
        widget && object != m_saveDialog && object != m_printDialog && object != m_pluginManager) {
        if (widget == m_settingsDialog)
            bringSettingsForward();
        // The updater dialog is the one shown without exec(), so this call returns while it is
        // still open.
        showWidget(widget, widget != m_updaterDialog);
        return;
    }
    if (object == m_saveDialog) {
        runDialog("Show SaveDialog", m_runSaveDialog);
    } else if (object == m_printDialog) {
        runDialog("Show PrintDialog", [this] {
            if (!m_runPrintDialog)
                return;
            // The selection is fetched each time the print dialog opens, not when it was
            // registered, so it is the current one.
            QImage selection;
            if (m_selectionSource)
                selection = m_selectionSource();
            else
                selection = pb_utilities::GenericLazySingleton<ScanManager>::instance()->getImageSelection();
            m_runPrintDialog(selection);
        });
    } else if (object == m_pluginManager) {
        runDialog("Show ExtensionManager", m_showPluginManagerUi);
    } else {
        qDebug() << "This object is not supported yet.";
    }
}

// The state is Active just as long as run() takes, so run() has to block until its dialog is
// finished. An empty function still gives the change to Active and back.
void WindowManager::runDialog(const char* usageText, const std::function<void()>& run)
{
    applyState(EState_Active);
    LOG_MEASUREMENT("Application", usageText);
    if (run)
        run();
    applyState(EState_Inactive);
}

void WindowManager::bringSettingsForward()
{
    if (m_activateApplication)
        m_activateApplication();
    else
        mac::showDockIconAndActivate();
    if (QWidget* mainWindow = m_settingsMainWindow) {
        mainWindow->show();
        mainWindow->activateWindow();
        mainWindow->raise();
    }
}

void WindowManager::showWidget(QWidget* widget, bool modal)
{
    if (!widget)
        return;
    if (!m_windows.contains(widget)) {
        qDebug() << "This widget is not registered:" << widget->metaObject()->className();
        return;
    }
    LOG_MEASUREMENT("Application", "Show", m_windowNames.value(widget));
    QDialog* dialog = qobject_cast<QDialog*>(widget);
    // Minimised is tested first because such a window also counts as visible and would otherwise
    // only get the focus while staying iconic. For a modal dialog exec() returns only after it
    // closes; its show event has made the state Active by then.
    if (widget->isMinimized())
        widget->showNormal();
    else if (widget->isVisible())
        widget->setFocus(Qt::OtherFocusReason);
    else if (dialog && modal)
        dialog->exec();
    else
        widget->show();
}

void WindowManager::closeAll()
{
    // The loop runs over a copy, since closing a window can take it out of m_windows.
    const QList<QWidget*> windows = m_windows.values();
    for (QWidget* widget : windows)
        widget->close();
    applyState(EState_Inactive);
}

// Makes the state Active without any registered window being shown. The matching close turns it
// back only when no registered window is visible, so an open window keeps scanning disabled.
void WindowManager::pluginManagerExtraWurstOpen()
{
    applyState(EState_Active);
}

void WindowManager::pluginManagerExtraWurstClose()
{
    if (!hasVisibleWindows())
        applyState(EState_Inactive);
}

bool WindowManager::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (m_state == EState_Inactive)
            applyState(EState_Active);
        break;
    // With two windows open, hiding the first leaves a count of 1 and the state stays Active;
    // hiding the second gives 0 and allows scanning again.
    case QEvent::Hide:
        // A close that the window accepts always hides it; one that it
        // refuses leaves it open, so the close event itself changes nothing.
        if (m_state == EState_Active && visibleWindowCount() == 0)
            applyState(EState_Inactive);
        break;
    case QEvent::Destroy:
        qDebug() << "<<<< WIDGET IS DESTROYED:" << watched->metaObject()->className() << watched;
        removeWindow(qobject_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    // The base class returns false, so a watched event still reaches its window.
    return QObject::eventFilter(watched, event);
}

} // namespace shell
