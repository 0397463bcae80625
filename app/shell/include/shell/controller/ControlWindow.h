#pragma once

#include "shell/controller/ControllerTables.h"
#include "shell/controller/ControllerViews.h"
#include "shell/controller/EngineThreads.h"
#include "shell/controller/ExtensionComponents.h"
#include "shell/controller/ScanRecordings.h"
#include "shell/controller/UpdaterManager.h"
#include "shell/device/DeviceState.h"
#include "shell/device/SharedData.h"

#include "core/kit/CallbackListenerQuillpad.h"
#include "core/kit/Image.h"
#include "core/kit/Quillpad.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QWidget;

namespace System {
class CrashHandlerAbstract;
}
namespace pb_statemachine {
class Machine;
}
namespace pb_utilities {
class ConfigUi;
}
namespace shell {
struct ControllerAssembly;
} // namespace shell

Q_DECLARE_METATYPE(velmor::ENotif)
Q_DECLARE_METATYPE(velmor::ECoreState)
Q_DECLARE_METATYPE(velmor::Image)

namespace shell {

// What the controller is built from; the defaults are the program's own.
struct ControllerParts {
    // Null: the process's engine facade.
    velmor::Quillpad* engine = nullptr;
    // Builds the viewer with its scan and edit views; empty: no viewer.
    std::function<std::unique_ptr<Viewer>()> makeViewer;
    // Null: no file output. The program's is a FileControllerOutput.
    std::unique_ptr<FileOutput> fileOutput;
    // Not owned; may be null.
    FirmwareWindow* firmwareWindow = nullptr;
    // The Bluetooth stack, Wi-Fi switch and waits; nothing: the system's.
    std::optional<pb_statemachine::SharedData::Parts> deviceParts;
    // Empty: the path registry's engine, temporary and installed firmware
    // folders.
    QString engineDir;
    QString tempDir;
    QString firmwareDir;
    // The skin's product name, for messages.
    std::function<QString()> windowTitle;
    // Not owned; null: no updater.
    UpdaterManager* updater = nullptr;
    // The extension host's components; null: plain ones (no host).
    std::unique_ptr<ExtActionComponent> extActions;
    std::function<SingleSwipeComponent*(QObject* parent)> makeSingleSwipe;
    // Told of every new viewer (the window manager keeps the scan window).
    std::function<void(Viewer& viewer)> onNewViewer;
    // Shows "Application will be closed in a few seconds" while the
    // controller waits for running image saves at its end.
    std::function<void(const QString& notice)> showClosingNotice;
};

// The controller between the scanning engine and the windows: it starts and
// stops the engine on threads of its own, turns the engine's reports into
// actions of the views and of the device-connection machine, starts and
// stops scans from the scanner's button and hands each finished scan to the
// scan store and the edit view. Everything but the listener operations and
// the two engine threads runs on the main thread. The work itself is done by
// small parts behind this interface (src/controller/ControllerAssembly.h):
// the engine's life, the device connection, the engine bridge, scan control,
// the finished scan's intake, scanner errors, output, package requests, the
// session's activation and the viewer.
class ControlWindow : public QObject, public velmor::CallbackListenerQuillpad {
    Q_OBJECT
public:
    explicit ControlWindow(QWidget* parent, ControllerParts parts = ControllerParts());
    // Waits for the engine threads, then tears down views, output, the
    // device-connection machine, the scan store and the engine.
    ~ControlWindow() override;

    // Settings, viewer, engine initialisation and the device-connection machine.
    void init();

    // Set by the main window right after construction; may stay null.
    void setCrashHandler(System::CrashHandlerAbstract* crashHandler) { m_crashHandler = crashHandler; }
    // Handed to the settings dialog.
    SingleSwipeComponent& singleSwipeComponent() { return *m_singleSwipeComponent; }
    // The live preview option of the main window; nothing to do here.
    void showLiveScanChanged(bool) { }

    bool isReadyToScan() const;
    int deviceState() const;
    bool isWifiOn();
    const QString& lastErrorMessage() const;
    const QString& previewBasePath() const;
    const QString& ocrText() const;
    // The device-connection machine now in use (replaced at each activation).
    const pb_statemachine::Machine* machine() const;
    QRect autoSelection() const;
    float autoRotation() const;

    // Listener operations, called on engine threads.
    void errorNotification(velmor::EError error) override;
    void eventNotification(velmor::ENotif notification) override;
    void coreStateChanged(velmor::ECoreState state) override;
    void firmwareUpgradeProgress(std::uint8_t percent) override;
    void scanReady(const velmor::Image& image) override;
    void ocrTextReady(std::string text) override;
    void logRecievedString(std::string line) override;

signals:
    void installXpak(const QString& path);
    void installXskn(const QString& path);
    void showTrayMessage(const QString& title, const QString& message, QSystemTrayIcon::MessageIcon icon);
    void showMessage(const QString& message);
    void showIntegratedMessage(const QString& message, bool link, bool persistent);
    void clearPreview(const QString& prefix);
    void newFormatAvailable(const QString& filePath, int position);
    // The file controller began writing the output of this kind.
    void startFileProgress(int type);
    void newScanImage();
    void switchToScanPreview();
    void editModeClosed();
    void inScanMode(bool inScan);
    void signalReInitUi();
    void onDeviceStateChange();
    void quillpadConnected(const QString& vendor);
    // A scanner finished its device initialisation: its identifier. The
    // engine does not report one to the controller, so nothing here emits it.
    void deviceInitialized(const QString& scannerId);
    void showUpdateDialog(QObject* dialog);
    // The bridge to the main thread.
    void eventNotif(velmor::ENotif notification);
    void coreStateChangedNotif(velmor::ECoreState state);
    void signalScanReady(velmor::Image image);

public slots:
    void scanButtonPress();
    void tryToCloseScan();
    void closeScanMode();
    void enableScanning();
    void disableScanning();
    void initScanViewer();
    void processNotification(velmor::ENotif notification);
    void processCoreStateChanged(velmor::ECoreState state);
    void handleScannerError(int errorCode);
    void editModeClosed(int closeReason);
    void openEditMode();
    // The updater needs the edit view closed: an open edit is accepted; a
    // running scan is accepted as soon as it is finished.
    void closeEditMode();
    // Drops the last scan (an extension asked for it).
    void cleanImage();
    void messageAvailable(const QString& message);
    void slotFileOpen(const QString& path);
    void openFile(const QString& file);
    void openImage(const QString& path);
    void checkUpdateNotification(const QString& message);
    // The updater's dialog, once no scan or edit is in the way.
    void checkUpdateDialog();
    // The user asks to send feedback; not while a scan's result is open.
    void showSendFeedback();
    // Saves the engine's recording of the last scan (made while recording
    // is on) into the folder, every file checked; false when the last scan
    // has no recording or a copy failed.
    bool saveRecordedScan(const QString& pathToFolder);
    void slotAboutToQuit();
    void updateLanguage();
    void reInitUi();
    void saveDocumentAs(const QString& fileName);
    // Writes the output files of the current scan again (after the OCR
    // languages changed), under the next name.
    void reprocessCurrentScan();
    void onProcessingDone(const QString& path, int type);
    void onProcessingFailed(const QString& path, int type);
    void onImageSavingDone(const QString& path, int type);
    void onImageSavingFailed();
    void copySelectionToClipboard();
    void copyTxtToClipboard();

protected slots:
    void startScanning();
    void stopScanning();

private slots:
    void getImagesForEditMode(const velmor::Image& image);

protected:
    void customEvent(QEvent* event) override;

private:
    void connectUpdater();

    ControllerParts m_parts;
    velmor::Quillpad& m_engine;
    QWidget* m_mainWidget;
    std::unique_ptr<pb_utilities::ConfigUi> m_config;
    System::CrashHandlerAbstract* m_crashHandler = nullptr;
    std::unique_ptr<ExtActionComponent> m_extActionComponent;
    SingleSwipeComponent* m_singleSwipeComponent = nullptr; // a Qt child
    // The work behind the interface, one concern per part; last member, so
    // it goes first.
    std::unique_ptr<ControllerAssembly> m_assembly;
};

} // namespace shell
