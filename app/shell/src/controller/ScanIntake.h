#pragma once

#include "shell/controller/ControllerViews.h"

#include "core/kit/Image.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class ScanManager;

namespace shell {

class ScanRecordings;
class UpdaterManager;

// A finished scan, or an opened image, on its way into the scan store and
// the edit view, and the edit view's close: accepted, the selection goes to
// output; cancelled, the previous scan's selection comes back. The updater's
// message and dialog wait meanwhile, and a scan or an edit it waits for is
// accepted for it. Main thread only.
class ScanIntake : public QObject {
    Q_OBJECT
public:
    struct Parts {
        // The controller's viewer, null while there is none.
        const std::unique_ptr<Viewer>& viewer;
        ScanManager& store;
        ScanRecordings& recordings;
        // May be null.
        FileOutput* fileOutput = nullptr;
        // May be null: no updater.
        UpdaterManager* updater = nullptr;
    };

    explicit ScanIntake(Parts parts, QObject* parent = nullptr);

    // The engine's page of a finished scan.
    void scanArrived(const velmor::Image& image);
    // The edit view closed: 0 accepted, 1 cancelled, 2 accepted with the
    // selection to the clipboard; other reasons only close the view.
    void editClosed(int closeReason);
    void openEditMode();
    // The updater needs the edit view closed (see ControlWindow::closeEditMode).
    void closeEditMode();
    // The updater asks for the scan to end (Escape).
    void closeScanMode();
    // Drops the last scan.
    void cleanImage();
    // An image file becomes the scan; a damaged or too large one is refused.
    void openImage(const QString& path);
    // A file the user opened: a package to install or an image; with
    // `rememberFolder` its folder becomes the one to save into.
    void openFile(const QString& file, bool rememberFolder);
    void updateNotification(const QString& message);
    void updateDialogRequested();

    QRect autoSelection() const { return m_autoSelection; }
    float autoRotation() const { return m_autoRotation; }

signals:
    void newScanImage();
    void switchToScanPreview();
    void editModeClosed();
    void inScanMode(bool inScan);
    void showMessage(const QString& message);
    void showUpdateDialog(QObject* dialog);
    void showIntegratedMessage(const QString& message, bool link, bool persistent);
    void clearPreview(const QString& prefix);
    void signalReInitUi();
    void installXpak(const QString& path);
    void installXskn(const QString& path);
    // The accepted selection, to be written as the scan's output.
    void accepted(const QImage& selection);
    // The accepted selection is wanted on the clipboard too.
    void copyToClipboard();
    // The scan store ran out of memory.
    void outOfMemory();
    // The scan's result is handled: the next scan may start.
    void scanHandled();

private:
    void embed(bool keepSelection);
    void showUpdaterDialog();
    ViewerMode viewerMode() const;

    Parts m_parts;
    QString m_updateMessage;
    bool m_pendingUpdateMessage = false;
    bool m_pendingUpdateDialog = false;
    bool m_updaterWaitsForScan = false;
    float m_autoRotation = 0.0F;
    float m_savedRotation = 0.0F;
    QRect m_autoSelection;
    QRect m_savedSelection;
};

} // namespace shell
