#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class QImage;
class QWidget;

// What the controller needs of the windows it drives: the viewer with its
// live scan view and edit view, file output and the firmware window. The
// windows themselves report back by calling the controller's slots
// (scanButtonPress, tryToCloseScan, handleScannerError, editModeClosed).
namespace shell {

class ScanView {
public:
    virtual ~ScanView() = default;
    // Chooses the painter (OpenGL or raster) for the next scan.
    virtual void readPainterType(bool openGl) = 0;
    // Prepares the viewport, starts the frame timer and repaints everything.
    virtual void start() = 0;
    // Stops the frame timer and the lift-off animation.
    virtual void stop() = 0;
    virtual void liftOff() = 0;
    virtual void touchDown() = 0;
    // The lift-off layer returns to scanning.
    virtual void resumeScanning() = 0;
    // Asks for the scan to end (the view's stop request).
    virtual void dismissScanMode() = 0;
    virtual void retranslateUi() = 0;
    virtual void initUi() = 0;
};

class EditView {
public:
    virtual ~EditView() = default;
    // Loads the scan store's active scan.
    virtual void setNewScan() = 0;
    virtual void initPixmapItem() = 0;
    virtual void setActiveSelectionVisualizer(const QRectF& selection) = 0;
    // Each reports its close reason to the controller's editModeClosed.
    virtual void closeWithAccept() = 0;
    virtual void closeWithCancel() = 0;
    // Whether the view's scene is active (the edit view is open).
    virtual bool isActive() const = 0;
    virtual void retranslateUi() = 0;
    virtual void refreshView() = 0;
};

enum class ViewerMode { None = 0, Edit = 2, Scan = 3 };

// What the viewer's views report back, on the main thread.
struct ViewerReports {
    // The live view asks for the scan to end (as the scanner's button would).
    std::function<void()> stopRequested;
    // The live view asks for the scan to be stopped a little later.
    std::function<void()> tryToCloseScan;
    // An error code of the live view or the edit view.
    std::function<void(int errorCode)> viewError;
    // The edit view closed, with its close reason.
    std::function<void(int closeReason)> editDone;
};

class Viewer {
public:
    virtual ~Viewer() = default;
    // Where the views report from now on; empty functions: nowhere.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the overrides keep them
    virtual void setReports(ViewerReports reports) { (void)reports; }
    // The viewer's window, for the window manager; null when it has none.
    virtual QWidget* window() { return nullptr; }
    virtual void setMode(ViewerMode mode) = 0;
    virtual ViewerMode currentMode() const = 0;
    virtual bool isVisible() const = 0;
    virtual void showWindow(bool fullscreen) = 0;
    virtual void applyFullscreen(bool fullscreen) = 0;
    virtual void hide() = 0;
    virtual void close() = 0;
    virtual ScanView& scanView() = 0;
    virtual EditView& editView() = 0;
};

// What file output reports back, on the main thread, as each file is done.
struct FileOutputReports {
    // A file of startProcessing, with its kind (SupportedFileFormat).
    std::function<void(const QString& path, int type)> processingDone;
    // A file of startProcessing that could not be written.
    std::function<void(const QString& path, int type)> processingFailed;
    // The file of a saveAs.
    std::function<void(const QString& path, int type)> imageSavingDone;
    std::function<void()> imageSavingFailed;
    // The writing of an output of startProcessing begins (its kind).
    std::function<void(int type)> startFileProgress;
};

class FileOutput {
public:
    virtual ~FileOutput() = default;
    // Where the reports go from now on; empty functions: nowhere.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the overrides keep them
    virtual void setReports(FileOutputReports reports) { (void)reports; }
    virtual void waitForAllRunningTasks() = 0;
    virtual bool isSaving() const = 0;
    // Writes every output format under the base path.
    virtual void startProcessing(const QImage& image, const QString& basePath) = 0;
    virtual void cancelOcrTasks() = 0;
    virtual void setJpegQuality(int quality) = 0;
    virtual void setPngQuality(int quality) = 0;
    // Writes one file whose kind follows the suffix of `path`; true only
    // when the file is complete at `path` on return.
    virtual bool saveAs(const QImage& image, const QString& path) = 0;
    // Recognition of startProcessing is still under way: the searchable
    // outputs are still to come.
    virtual bool isRecognising() const { return false; }
};

class FirmwareWindow {
public:
    virtual ~FirmwareWindow() = default;
    virtual void start() = 0;
    // 1 success, 0 failure.
    virtual void finish(int result) = 0;
    // May be called from any thread.
    virtual void setProgress(int percent) = 0;
};

} // namespace shell
