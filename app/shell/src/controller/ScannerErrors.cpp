/*
 * Handles an error code by giving the interface back first and looking up a text second, so even
 * an error whose message is suppressed restores the cursors and cancels an open edit view. The
 * text is stored for lastMessage to return.
 */
#include "ScannerErrors.h"

#include "ControllerHelpers.h"
#include "ControllerLog.h"
#include "shell/controller/ControllerTables.h"

#include "scans/store/ScanManager.h"

#include <optional>

namespace shell {

// The viewer is held as a reference to its owner's pointer, so a viewer replaced later is seen
// here too; that pointer must outlive this object.
ScannerErrors::ScannerErrors(const std::unique_ptr<Viewer>& viewer, ScanManager& store,
    std::function<QString()> title, QObject* parent)
    : QObject(parent)
    , m_viewer(viewer)
    , m_store(store)
    , m_title(std::move(title))
{
}

void ScannerErrors::handle(int errorCode)
{
    traceEntering("void ControlWindow::handleScannerError(int)");
    if (errorCode == 0)
        return;
    if (m_cancellingEdit) {
        // Raised while the edit view closes for an earlier error: handled
        // after that one has finished.
        QMetaObject::invokeMethod(
            this, [this, errorCode] { handle(errorCode); }, Qt::QueuedConnection);
        return;
    }
    restoreOverrideCursors();
    if (m_viewer && m_viewer->isVisible()) {
        if (m_viewer->editView().isActive()) {
            LOG4CPLUS_INFO(controllerLogger(), "HandleScannerError: Want to close edit mode");
            // Closing the view can raise another error and enter handle again; the flag makes that
            // call queue itself.
            m_cancellingEdit = true;
            m_viewer->editView().closeWithCancel();
            m_cancellingEdit = false;
        } else {
            LOG4CPLUS_INFO(controllerLogger(), "HandleScannerError: closing edit mode is failed");
        }
    }
    const std::optional<QString> message = scannerErrorMessage(errorCode, m_title());
    // No text means a suppressed code: the earlier m_lastMessage stays and the store's memory
    // errors are not reset.
    if (!message) {
        LOG4CPLUS_INFO(controllerLogger(), "Suppressed error message with code:" << errorCode);
        return;
    }
    if (errorCode == kUiMemoryError)
        m_store.resetMemoryErrors();
    LOG4CPLUS_ERROR(controllerLogger(), "Last error code: '" << errorCode << "'.");
    LOG4CPLUS_ERROR(controllerLogger(), "Last error message: '" << message->toStdString() << "'.");
    m_lastMessage = *message;
}

} // namespace shell
