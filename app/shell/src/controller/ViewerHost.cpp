/*
 * Owns the viewer and replaces, closes or refreshes it; without one, the calls that need it do
 * nothing.
 */
#include "ViewerHost.h"

#include "ControllerHelpers.h"
#include "ControllerLog.h"

namespace shell {

ViewerHost::ViewerHost(Parts parts)
    : m_parts(std::move(parts))
{
}

void ViewerHost::rebuild()
{
    traceEntering("void ControlWindow::initScanViewer()");
    // The old viewer's views report nothing more while it goes.
    if (m_viewer)
        m_viewer->setReports({});
    // The old viewer is destroyed before the new one is made, so the two do not exist side by
    // side; if none can be made, the host stays empty.
    m_viewer.reset();
    if (!m_parts.make)
        return;
    m_viewer = m_parts.make();
    if (!m_viewer)
        return;
    m_viewer->setReports(m_parts.reports);
    if (m_parts.onNewViewer)
        m_parts.onNewViewer(*m_viewer);
    m_viewer->applyFullscreen(fullscreenSetting());
}

void ViewerHost::close()
{
    if (!m_viewer)
        return;
    // Emptied first, so that closing does not report back.
    m_viewer->setReports({});
    m_viewer->close();
    m_viewer.reset();
}

void ViewerHost::retranslate()
{
    if (!m_viewer)
        return;
    m_viewer->editView().retranslateUi();
    m_viewer->scanView().retranslateUi();
}

void ViewerHost::reInitUi()
{
    if (!m_viewer)
        return;
    m_viewer->scanView().initUi();
    m_viewer->editView().refreshView();
}

} // namespace shell
