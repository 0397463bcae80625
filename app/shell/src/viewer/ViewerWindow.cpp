/*
 * Builds one viewer that holds an edit scene and a scan scene, and stands between them and the
 * shell. Calls go down to the viewer, with its mode enumeration translated to and from ViewerMode,
 * while the scenes' signals come back up through the functions in m_reports. A report whose
 * function is empty is dropped.
 */
#include "shell/viewer/ViewerWindow.h"

#include "scans/edit/EditMode.h"
#include "scans/scanmode/ScanMode.h"
#include "scans/viewer/ScanViewer.h"
#include "veneer/ConfigUi.h"

#include <algorithm>

namespace shell {

namespace {

// Without an engine the scene is still built and usable as a mode; it just gets no setEngine()
// call.
Ui::ScanMode* makeScanMode(Ui::ScanViewer* viewer, velmor::Quillpad* engine)
{
    const pb_utilities::ConfigUi config;
    // A refresh rate below one frame a second is a broken setting: one a second.
    const int refreshRate = std::max(1, config.refreshRate());
    auto* mode = new Ui::ScanMode(
        refreshRate, config.scanModeEnableUserGuidance(), config.scanModeEnableDebugItems(), viewer);
    if (engine)
        mode->setEngine(engine);
    return mode;
}

} // namespace

// The initialisers depend on the declaration order of the members: both scenes are built on
// m_viewer.get(), and the two views bind to the finished scenes.
ViewerWindow::ViewerWindow(velmor::Quillpad* engine)
    : m_viewer(std::make_unique<Ui::ScanViewer>())
    , m_editMode(new Ui::EditMode(m_viewer.get()))
    , m_scanMode(makeScanMode(m_viewer.get(), engine))
    , m_editView(*m_editMode)
    , m_scanView(*m_scanMode)
{
    m_viewer->addMode(m_editMode);
    m_viewer->addMode(m_scanMode);
    connectReports();
}

ViewerWindow::~ViewerWindow()
{
    // Whatever the scenes say while the window goes reaches nobody.
    m_reports = {};
    // Reset here, while the emptied m_reports still exists, because the connected lambdas read it
    // if a scene emits during its destruction.
    m_viewer.reset();
}

void ViewerWindow::connectReports()
{
    // The viewer is the context object, so the connections end with it. The lambdas look into
    // m_reports at each signal, so a report function set or replaced later takes effect without
    // connecting again.
    Ui::ScanViewer* context = m_viewer.get();
    QObject::connect(m_scanMode, &Ui::ScanMode::stopRequested, context, [this] {
        if (m_reports.stopRequested)
            m_reports.stopRequested();
    });
    QObject::connect(m_scanMode, &Ui::ScanMode::tryToCloseScan, context, [this] {
        if (m_reports.tryToCloseScan)
            m_reports.tryToCloseScan();
    });
    QObject::connect(m_scanMode, &Ui::ScanMode::errorOccurred, context, [this](int code) {
        if (m_reports.viewError)
            m_reports.viewError(code);
    });
    QObject::connect(m_editMode, &Ui::EditMode::editDone, context, [this](Ui::BaseMode::ECloseReason reason) {
        if (m_reports.editDone)
            m_reports.editDone(static_cast<int>(reason));
    });
    // Queued: the edit scene reports from inside its own handlers.
    QObject::connect(
        m_editMode, &Ui::EditMode::errorOccurred, context,
        [this](int code) {
            if (m_reports.viewError)
                m_reports.viewError(code);
        },
        Qt::QueuedConnection);
}

QWidget* ViewerWindow::window()
{
    return m_viewer.get();
}

// ViewerMode::None is accepted and leaves the viewer in its present mode.
void ViewerWindow::setMode(ViewerMode mode)
{
    switch (mode) {
    case ViewerMode::Edit:
        m_viewer->setMode(Ui::EMode::EMode_Edit, true);
        break;
    case ViewerMode::Scan:
        m_viewer->setMode(Ui::EMode::EMode_Scan, true);
        break;
    case ViewerMode::None:
        break;
    }
}

// A viewer label other than edit or scan is told to the shell as None.
ViewerMode ViewerWindow::currentMode() const
{
    switch (m_viewer->currentLabel()) {
    case Ui::EMode::EMode_Edit:
        return ViewerMode::Edit;
    case Ui::EMode::EMode_Scan:
        return ViewerMode::Scan;
    default:
        return ViewerMode::None;
    }
}

bool ViewerWindow::isVisible() const
{
    return m_viewer->isVisible();
}

void ViewerWindow::showWindow(bool fullscreen)
{
    m_viewer->showWindow(fullscreen);
}

void ViewerWindow::applyFullscreen(bool fullscreen)
{
    m_viewer->applyFullscreen(fullscreen);
}

void ViewerWindow::hide()
{
    m_viewer->hide();
}

void ViewerWindow::close()
{
    m_viewer->close();
}

} // namespace shell
