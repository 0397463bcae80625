#pragma once

#include "shell/controller/ControlWindow.h"

#include "scans/output/SupportedFileFormat.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PrintDialog;
class QDialog;
class SaveDialog;
class QUrl;
class QWidget;

// What the main window needs of the subsystems around it: the skin, the OCR
// library, the updater, the desktop and the dialogs. Each is a small
// interface or function with the program's own default, so that tests put
// recorders in their place. What a part reports back arrives through a small
// QObject of the window's own with typed signals (the reports classes), so
// an optional part simply never emits them.
namespace shell {

class MainWindowSkin {
public:
    virtual ~MainWindowSkin() = default;
    virtual QString windowTitle() const = 0;
    virtual QString styleSheet() const = 0;
    virtual QString manualsLink() const = 0;
    virtual QString errorsLink() const = 0;
    // The skin's id and what the About window says of it; a skin without
    // them has none.
    virtual QString skinId() const { return QString(); }
    virtual QString aboutText() const { return QString(); }
    virtual QString disclaimer() const { return QString(); }
    virtual QString moreInfoLink() const { return QString(); }
    virtual QString supportedHardwareLink() const { return QString(); }
    // Installs and applies a skin package; false when it was refused.
    virtual bool installSkin(const QString& path) = 0;
    // Calls `handler` (in `receiver`'s thread, until `receiver` is gone)
    // after each skin change; false for a skin that never announces one.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the overrides keep it
    virtual bool onSkinChanged(QObject* receiver, std::function<void()> handler)
    {
        (void)receiver;
        (void)handler;
        return false;
    }
};

// Bits of the OCR library's output formats.
enum OcrFormatBit {
    OcrText = 1,
    OcrWord = 2,
    OcrHtml = 4,
    OcrPdf = 8,
    OcrExcel = 16,
    OcrXml = 32,
    OcrWorkbook = 0x100000
};

// What the OCR library reports to the window, on the window's thread.
class MainWindowOcrReports : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A recognition task finished (any task).
    void taskFinished();
    // The library finished initialising (again, after a restart).
    void ocrInitialized(bool available, const QString& ocrPath);
};

class MainWindowOcr {
public:
    virtual ~MainWindowOcr() = default;
    // A bit set of OcrFormatBit values.
    virtual int supportedFormats() const = 0;
    virtual QStringList supportedLanguages() const = 0;
    virtual void setLanguages(const QStringList& languages) = 0;
    virtual void startOcrThread() = 0;
    // Where the library's reports arrive; may be null.
    virtual MainWindowOcrReports* reports() { return nullptr; }
};

class MainWindowDialogReports;

// What the updater reports to the window.
class MainWindowUpdaterReports : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void showMessage(const QString& message);
    void showDialog();
    // The update dialog is about to open: the edit view closes.
    void openingDialog();
    void escapeKeyPressed();
};

class MainWindowUpdater {
public:
    virtual ~MainWindowUpdater() = default;
    // The updater's dialog; null while there is none.
    virtual QWidget* dialog() = 0;
    virtual void trigger() = 0;
    virtual void connectDialog(bool own) = 0;
    virtual void initialize(bool startedHidden) = 0;
    virtual void initMissingOcr() = 0;
    virtual void updateInstalledComponents() = 0;
    virtual void setScanMode(bool scanning) = 0;
    // Where the updater's reports arrive; may be null.
    virtual MainWindowUpdaterReports* reports() { return nullptr; }
    // Starts the beta programme as the window's child, told of each scanner
    // that finishes its initialisation and of the settings' beta choice;
    // none by default.
    virtual void startBetaProgramme(
        QWidget* /*mainWindow*/, ControlWindow& /*controller*/, MainWindowDialogReports& /*dialogs*/)
    {
    }
};

// The desktop services the window calls.
struct MainWindowDesktop {
    std::function<void()> hideDockIcon;
    std::function<void()> showDockIconAndActivate;
    std::function<void(QWidget* window, bool on)> setStaysOnTop;
    // Opens an address in the user's browser.
    std::function<void(const QUrl& url)> openUrl;
    std::function<int()> verticalScreenOffset;
    std::function<bool()> isHighDpi;

    static MainWindowDesktop system();
};

// What the settings and About dialogs report to the window. A dialog's maker
// connects the dialog's own signals to these; a dialog that reports nothing
// leaves them alone.
class MainWindowDialogReports : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void ocrLanguageChanged();
    void initialWindowPositionChanged();
    void uiLanguageChanged();
    void updateBetaFlagChanged();
    void notificationsChanged(bool enabled);
    // The About dialog asks for a web page.
    void showWebView(const QString& url);
    // Saved with the beta features offered: the user's beta choice.
    void betaFeaturesEnabled(bool enabled);
    // The other way, from the window: a new skin is in force, and the
    // dialogs take its title and looks.
    void skinChanged(const QString& windowTitle, const QString& styleSheet);
};

// The dialogs the window creates once, as its children (the save dialog
// reports through its own saveDocumentAs(QString)).
struct MainWindowDialogs {
    using Maker = std::function<QDialog*(QWidget* mainWindow, MainWindowDialogReports& reports)>;
    Maker makeSettings;
    Maker makeAbout;
    std::function<SaveDialog*(QWidget* mainWindow)> makeSave;
    std::function<PrintDialog*(QWidget* mainWindow)> makePrint;

    // The program's save and print dialogs; plain titled dialogs for the
    // settings and About (the program's own: programDialogs).
    static MainWindowDialogs placeholders();
};

// The built-in looks: `windowTitle` and the program's own style sheet, no links.
std::unique_ptr<MainWindowSkin> builtInSkin(const QString& windowTitle);

struct MainWindowParts {
    ControllerParts controller;
    std::unique_ptr<MainWindowSkin> skin;
    std::unique_ptr<MainWindowOcr> ocr;
    std::unique_ptr<MainWindowUpdater> updater;
    MainWindowDesktop desktop = MainWindowDesktop::system();
    MainWindowDialogs dialogs = MainWindowDialogs::placeholders();
    // The formats of the format strip; empty: the images and the PDF, plus
    // what the OCR library offers.
    std::function<SupportedFileFormats()> supportedFileFormats;
    // The device-connection state the status display follows; empty: the
    // controller's.
    std::function<int()> deviceState;
    // The port of the help page's reachability test; 0: the link's own, else 80.
    quint16 helpPort = 0;
    // Whether a tray host shows the status icon; empty: QSystemTrayIcon's answer.
    std::function<bool()> trayAvailable;

    // The program's own parts: the skin's title, the OCR library, no updater.
    static MainWindowParts defaults(const QString& windowTitle);
};

} // namespace shell
