/*
 * Takes a page from the engine or from an opened file into the scan store and leads it on to
 * output. A scanned page goes from scanArrived() through embed() to the edit view, and
 * editClosed() then returns to the preview or hands the selection on with accepted(). An opened
 * image skips the editor and goes straight to editClosed(). Update messages and dialogs that come
 * at a bad moment are held in flags until a page is embedded or the editor closes.
 */
#include "ScanIntake.h"

#include "ControllerHelpers.h"
#include "ControllerLog.h"
#include "shell/controller/ControllerTables.h"
#include "shell/controller/ScanRecordings.h"
#include "shell/controller/UpdaterManager.h"

#include "scans/store/OpenedImage.h"
#include "scans/store/ScanManager.h"
#include "services/text/FileNames.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigKeys.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace shell {

namespace {

// Turns dots per inch into the dots per metre that QImage expects: 300 dpi gives 11811.02, which
// the cast in scanArrived() cuts to 11811.
constexpr double kDotsPerMetrePerInch = 39.3700787;

} // namespace

ScanIntake::ScanIntake(Parts parts, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
{
}

ViewerMode ScanIntake::viewerMode() const
{
    return m_parts.viewer ? m_parts.viewer->currentMode() : ViewerMode::None;
}

void ScanIntake::scanArrived(const velmor::Image& image)
{
    // The engine saved what it recorded before it handed over the page.
    m_parts.recordings.scanEnded();
    ScanManager& store = m_parts.store;
    store.readFileFormatSetting();
    // This constructor does not copy the pixels, so the engine's buffer must stay valid while the
    // image uses it. No stride is given, so rows are taken to lie width * 4 bytes apart.
    const QImage wrapped(image.getData(), image.getWidth(), image.getHeight(), QImage::Format_ARGB32);
    QImage page = wrapped; // shares the engine's buffer until the store copies it
    const int dotsPerMetre = static_cast<int>(image.getDpi() * kDotsPerMetrePerInch);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    const velmor::Rect selection = image.getSelection();
    LOG_MEASUREMENT("Scan",
        QStringLiteral("New image: %1x%2px, %3MB")
            .arg(image.getWidth())
            .arg(image.getHeight())
            .arg(static_cast<float>(page.sizeInBytes()) / 1024.0F / 1024.0F, 0, 'f', 2));
    LOG_MEASUREMENT("Scan", "Auto-rotation:", image.getRotation());
    LOG_MEASUREMENT("Scan", "Auto-selection:",
        QStringLiteral("(%1, %2, %3, %4)")
            .arg(selection.x)
            .arg(selection.y)
            .arg(selection.width)
            .arg(selection.height));
    const QRect rectangle(selection.x, selection.y, selection.width, selection.height);
    // The store gets the rotation with its sign turned, while m_autoRotation keeps the engine's: a
    // reported 2 is passed on as -2 and remembered as 2.
    store.addScan(page, rectangle, -image.getRotation());
    m_autoRotation = image.getRotation();
    m_autoSelection = rectangle;
    // Checked after the page was added, as that is what may exhaust the memory. On a shortage the
    // editor is not opened, yet scanHandled() still follows.
    if (store.isMemoryOk())
        embed(false);
    else
        emit outOfMemory();
    emit scanHandled();
}

void ScanIntake::embed(bool keepSelection)
{
    traceEntering("void ControlWindow::embedImageInED(bool)");
    if (Viewer* viewer = m_parts.viewer.get()) {
        EditView& edit = viewer->editView();
        edit.setNewScan();
        // QRect::right() is left + width - 1, so the + 1 restores the full size: x 10 and width
        // 100 give right 109, and 109 - 10 + 1 = 100.
        if (!keepSelection)
            edit.setActiveSelectionVisualizer(QRectF(m_autoSelection.left(), m_autoSelection.top(),
                m_autoSelection.right() - m_autoSelection.left() + 1,
                m_autoSelection.bottom() - m_autoSelection.top() + 1));
        viewer->setMode(ViewerMode::Edit);
        // In both update cases the page is accepted at once instead of being left open for the
        // user. The waiting updater is checked first, so a dialog that is pending as well stays
        // pending.
        if (m_updaterWaitsForScan) {
            LOG4CPLUS_INFO(controllerLogger(), "autoupdate");
            edit.closeWithAccept();
            m_updaterWaitsForScan = false;
            emit inScanMode(false);
        } else if (m_pendingUpdateDialog) {
            edit.closeWithAccept();
            m_pendingUpdateDialog = false;
            showUpdaterDialog();
        } else {
            LOG4CPLUS_INFO(controllerLogger(), "normal mode");
            viewer->showWindow(fullscreenSetting());
        }
    }
    LOG4CPLUS_INFO(controllerLogger(), "reset mode");
}

// Reason 1 goes back to the preview if the store still has an original image; 0 and 2 accept the
// selection, and 2 also copies it to the clipboard. Other values just report the closing. Running
// out of memory returns early, so editModeClosed() is not emitted and a held update message stays
// held.
void ScanIntake::editClosed(int closeReason)
{
    const Trace trace("void ControlWindow::editModeClosed(Ui::BaseMode::ECloseReason)");
    ScanManager& store = m_parts.store;
    if (closeReason == 1) {
        const Scan::Pointer active = store.getImageOriginalPtr();
        if (active && !active->getImage().isNull()) {
            // Goes back to the values of the last accepted page, since scanArrived() overwrites
            // the current ones with each new page.
            m_autoSelection = m_savedSelection;
            m_autoRotation = m_savedRotation;
            emit switchToScanPreview();
        }
    } else if (closeReason == 0 || closeReason == 2) {
        store.reduceMemoryConsumption(true, false);
        const QImage selection = store.getImageSelection();
        // Checked once the selection has been fetched, so that a shortage while making it is
        // noticed before anything is passed on.
        if (!store.isMemoryOk()) {
            emit outOfMemory();
            return;
        }
        if (closeReason == 2) {
            LOG_MEASUREMENT("Application", "Pressed Ctrl+C in EditMode");
            // Deferred to the event loop, so that newScanImage() and accepted() below normally go
            // out before the copy.
            QTimer::singleShot(20, this, [this] { emit copyToClipboard(); });
        }
        emit newScanImage();
        m_savedSelection = m_autoSelection;
        m_savedRotation = m_autoRotation;
        emit accepted(selection);
    }
    emit editModeClosed();
    if (m_pendingUpdateMessage) {
        m_pendingUpdateMessage = false;
        emit showMessage(m_updateMessage);
    }
}

void ScanIntake::openEditMode()
{
    if (m_parts.fileOutput)
        m_parts.fileOutput->waitForAllRunningTasks();
    traceEntering("void ControlWindow::openEditMode()");
    ScanManager& store = m_parts.store;
    Viewer* viewer = m_parts.viewer.get();
    // Needs a stored scan as well as a viewer; with either missing, the viewer's mode stays as it
    // is.
    if (!store.isScanAvailable() || !viewer) {
        LOG4CPLUS_WARN(controllerLogger(), "Why does sombody want to open EM when it is already there?");
        return;
    }
    store.reduceMemoryConsumption(false, true);
    viewer->editView().initPixmapItem();
    viewer->setMode(ViewerMode::Edit);
    LOG_MEASUREMENT("Application", "Show EditMode");
    viewer->showWindow(fullscreenSetting());
}

void ScanIntake::closeEditMode()
{
    const Trace trace("void ControlWindow::closeEditMode()");
    Viewer* viewer = m_parts.viewer.get();
    if (!viewer || !viewer->isVisible() || m_updaterWaitsForScan)
        return;
    if (viewer->currentMode() == ViewerMode::Scan) {
        // There is no finished page to accept yet. The flag makes embed() accept the page when it
        // arrives, and until then further calls return early; closeScanMode() also ends the wait.
        m_updaterWaitsForScan = true;
        emit inScanMode(true);
    } else if (viewer->currentMode() == ViewerMode::Edit) {
        viewer->editView().closeWithAccept();
    }
}

void ScanIntake::closeScanMode()
{
    const Trace trace("void ControlWindow::closeScanMode()");
    if (m_parts.viewer)
        m_parts.viewer->scanView().dismissScanMode();
    m_updaterWaitsForScan = false;
    emit inScanMode(false);
}

void ScanIntake::cleanImage()
{
    m_parts.store.cleanLastScan();
    // Emitted after the cleaning, so that a receiver asking the store no longer finds the old
    // scan.
    emit newScanImage();
    emit clearPreview(Utilities::safeFileName(pb_utilities::ConfigUi().filenamePrefix()));
    emit signalReInitUi();
}

void ScanIntake::openImage(const QString& path)
{
    // An empty path leaves the store untouched, but the cursor is still restored and scanHandled()
    // still emitted.
    if (!path.isEmpty()) {
        const scans::OpenedImage opened = scans::readOpenedImage(path, scans::largestScanPixels());
        // A damaged file (a cut-off PNG, text named .png) decodes to nothing:
        // it is refused like a too large one, the scan before it kept.
        if (opened.refused || opened.image.isNull()) {
            const QString name = QFileInfo(path).fileName();
            // The reader's own text is preferred to the general one. The hint about damage is
            // added only for a file that decoded to nothing without being refused.
            QString text = opened.error.isEmpty()
                ? QCoreApplication::translate("shell::ControlWindow", "%1 cannot be opened.").arg(name)
                : opened.error;
            if (!opened.refused)
                text += QLatin1Char(' ')
                    + QCoreApplication::translate(
                        "shell::ControlWindow", "The file may be damaged: open another image.");
            LOG4CPLUS_WARN(controllerLogger(), "An opened image was refused: " << opened.error.toStdString());
            emit showIntegratedMessage(text, false, false);
            restoreOverrideCursors();
            emit scanHandled();
            return;
        }
        ScanManager& store = m_parts.store;
        // The opened image did not come from the scanner, so an earlier scan's recording must not
        // be taken for its own.
        m_parts.recordings.forget();
        store.addScan(opened.image);
        if (store.isMemoryOk()) {
            if (m_parts.viewer)
                m_parts.viewer->editView().setNewScan();
            // The opened image as a whole is what goes to output.
            store.updateImageSelectionSimple();
            // Treated like an edit closed with reason 0: the selection set above goes out through
            // accepted() without the editor being shown.
            editClosed(0);
        } else {
            emit outOfMemory();
        }
    }
    restoreOverrideCursors();
    emit scanHandled();
}

void ScanIntake::openFile(const QString& file, bool rememberFolder)
{
    if (!QFileInfo::exists(file)) {
        emit scanHandled();
        return;
    }
    // This comes before the kind of file is looked at, so the folder is remembered for packages
    // too, and even if the image is refused later.
    if (rememberFolder)
        pb_utilities::ConfigUi().set(configUi::savePath, QFileInfo(file).absolutePath());
    switch (openFileAction(file)) {
    case OpenFileAction::InstallXpak:
        emit installXpak(file);
        break;
    case OpenFileAction::InstallXskn:
        emit installXskn(file);
        break;
    case OpenFileAction::Image:
        openImage(file);
        break;
    }
}

void ScanIntake::updateNotification(const QString& message)
{
    // Only one text is kept: a newer message replaces a held one, and editClosed() shows just the
    // latest.
    m_updateMessage = message;
    const ViewerMode mode = viewerMode();
    if (mode != ViewerMode::Scan && mode != ViewerMode::Edit)
        emit showMessage(message);
    else
        m_pendingUpdateMessage = true;
}

// During a scan the dialog waits for embed(). During editing, closeEditMode() is asked to accept
// the page first, and the dialog follows; in other modes it is requested at once.
void ScanIntake::updateDialogRequested()
{
    const ViewerMode mode = viewerMode();
    if (mode == ViewerMode::Scan) {
        m_pendingUpdateDialog = true;
        return;
    }
    if (mode == ViewerMode::Edit)
        closeEditMode();
    showUpdaterDialog();
}

void ScanIntake::showUpdaterDialog()
{
    // Without an updater there is no dialog to show, and the request is dropped.
    if (m_parts.updater)
        emit showUpdateDialog(m_parts.updater->dialog());
}

} // namespace shell
