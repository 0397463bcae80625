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

#include <boost/logic/tribool.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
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
// the two engine threads runs on the main thread.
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
    int deviceState() const { return m_deviceState.load(); }
    bool isWifiOn();
    const QString& lastErrorMessage() const { return m_lastErrorMessage; }
    const QString& previewBasePath() const { return m_previewBasePath; }
    const QString& ocrText() const { return m_ocrText; }
    // The device-connection machine now in use (replaced at each activation).
    const pb_statemachine::Machine* machine() const { return m_machine.get(); }
    QRect autoSelection() const { return m_autoSelection; }
    float autoRotation() const { return m_autoRotation; }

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
    void initializingQuillpad();
    void shutdownQuillpad();
    void deviceStateChanged(EDeviceState state);
    void newMachine();
    void stopMachine();
    // Stops the engine reporting into, and forwarding log lines to, this object.
    void detachFromEngine();
    void requestPackage(MessageAction action, const QString& path);
    void activateUser();
    void deactivateUser();
    void handleDisplayChange();
    void embedImageInED(bool keepSelection);
    void preparePreviewBasePath();
    void handOff(const QImage& selection);
    // Saves as the file, by copying the preview's output `candidate` when it
    // is current, else anew.
    void finishSaveAs(const QString& fileName, const QString& candidate);
    // The preview's output exists and was made with the settings now in
    // force, so a save may copy it.
    bool isCurrentOutput(const QString& candidate) const;
    // The saves that waited for recognition, once their output is there or
    // recognition has ended; with `all`, every one of them now.
    void saveWaitingFiles(bool all);
    void logOcrStatistics();
    void connectUpdater();
    void showUpdaterDialog();
    QString previewRoot() const;
    // Where a save renders the file before it is copied over the user's.
    QString saveWorkFolder() const;
    void postToMachine(velmor::ECoreState state);
    void restoreCursors();
    void removeTempFiles();
    QString windowTitle() const;
    bool fullscreen() const;

    ControllerParts m_parts;
    velmor::Quillpad& m_engine;
    QWidget* m_mainWidget;
    std::unique_ptr<Viewer> m_scanViewer;
    std::unique_ptr<pb_utilities::ConfigUi> m_config;
    // Which of the engine's recordings is the last scan's.
    std::unique_ptr<ScanRecordings> m_recordings;
    QString m_lastErrorMessage;
    QString m_previewBasePath;
    QString m_ocrText;
    // Saves asked for while recognition ran: the user's file and the
    // preview's output it is to be copied from.
    QList<QPair<QString, QString>> m_waitingSaves;
    // The JPEG and PNG qualities the preview's images were made with.
    QPair<int, int> m_previewQualities{-1, -1};
    QString m_updateMessage;
    bool m_pendingUpdateMessage = false;
    bool m_pendingUpdateDialog = false;
    System::CrashHandlerAbstract* m_crashHandler = nullptr;
    std::unique_ptr<ExtActionComponent> m_extActionComponent;
    SingleSwipeComponent* m_singleSwipeComponent = nullptr; // a Qt child
    boost::logic::tribool m_scanAllowed = boost::logic::indeterminate;
    bool m_updaterWaitsForScan = false;
    bool m_closePending = false;
    bool m_cancellingEdit = false;
    float m_autoRotation = 0.0F;
    float m_savedRotation = 0.0F;
    QRect m_autoSelection;
    QRect m_savedSelection;
    int m_userIsActive = 0;
    // Set by the engine's report that a scan runs, so that a start request
    // it ignored can be told apart.
    std::atomic<bool> m_runningReported{false};
    // Written from the presence monitor's thread, read on the main thread.
    std::atomic<int> m_deviceState{EDeviceState_NetworkOff};
    std::unique_ptr<pb_statemachine::SharedData> m_sharedData;
    boost::shared_ptr<pb_statemachine::Machine> m_machine;
    // Last member: destroyed first, so no engine thread outlives the rest.
    EngineThreads m_engineThreads;
};

} // namespace shell
