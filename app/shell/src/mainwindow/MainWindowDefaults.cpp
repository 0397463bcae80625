#include "shell/mainwindow/MainWindowParts.h"

#include "shell/controller/FileControllerOutput.h"
#include "shell/dialogs/ProgramDialogs.h"
#include "shell/ocr/OcrGateParts.h"
#include "shell/updater/UpdaterParts.h"
#include "shell/viewer/ViewerWindow.h"

#include "scans/output/PrintDialog.h"
#include "scans/output/SaveDialog.h"
#include "services/workspace/ManageScreen.h"
#include "services/workspace/Workspace.h"
#include "veneer/ConfigUi.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace shell {

namespace {

// The program's own looks until skins can be installed: the title the
// start-up gives and the built-in style sheet.
class BuiltInSkin : public MainWindowSkin {
public:
    explicit BuiltInSkin(QString title)
        : m_title(std::move(title))
    {
    }
    QString windowTitle() const override { return m_title; }
    QString styleSheet() const override
    {
        if (m_styleSheet.isNull()) {
            QFile file(QStringLiteral(":/styles/quillpad.qss"));
            m_styleSheet = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                          : QString(QLatin1String(""));
        }
        return m_styleSheet;
    }
    // The help page's address is the user's setting "manualsLink".
    QString manualsLink() const override { return pb_utilities::ConfigUi().manualsLink(); }
    QString errorsLink() const override { return QString(); }
    bool installSkin(const QString&) override { return false; }

private:
    QString m_title;
    mutable QString m_styleSheet;
};

QDialog* placeholderDialog(QWidget* parent, const QString& title, const QString& text)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(text, dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace

MainWindowDesktop MainWindowDesktop::system()
{
    MainWindowDesktop desktop;
    desktop.hideDockIcon = [] { mac::hideDockIcon(); };
    desktop.showDockIconAndActivate = [] { mac::showDockIconAndActivate(); };
    desktop.setStaysOnTop = [](QWidget* window, bool on) { mac::setAlwaysOnTop(window->winId(), on); };
    desktop.openUrl = [](const QUrl& url) {
        if (url.isValid() && !url.isEmpty())
            QDesktopServices::openUrl(url);
    };
    desktop.verticalScreenOffset
        = [] { return Utilities::ManageScreen::instance()->screenHeightMigration(); };
    desktop.isHighDpi = [] { return Utilities::ManageScreen::instance()->isRetina(); };
    return desktop;
}

MainWindowDialogs MainWindowDialogs::placeholders()
{
    MainWindowDialogs dialogs;
    dialogs.makeSettings = [](QWidget* parent, MainWindowDialogReports&) {
        return placeholderDialog(
            parent, QObject::tr("Settings"), QObject::tr("The settings are not available yet."));
    };
    dialogs.makeAbout = [](QWidget* parent, MainWindowDialogReports&) {
        return placeholderDialog(parent, QObject::tr("About"), parent ? parent->windowTitle() : QString());
    };
    dialogs.makeSave = [](QWidget* parent) { return new SaveDialog(parent); };
    dialogs.makePrint = [](QWidget* parent) { return new PrintDialog(parent); };
    return dialogs;
}

std::unique_ptr<MainWindowSkin> builtInSkin(const QString& windowTitle)
{
    return std::make_unique<BuiltInSkin>(windowTitle);
}

MainWindowParts MainWindowParts::defaults(const QString& windowTitle)
{
    MainWindowParts parts;
    parts.skin = builtInSkin(windowTitle);
    parts.ocr = ocrGateMainWindowPart();
    // The program saves and copies through the scan store's file controller.
    parts.controller.fileOutput = std::make_unique<FileControllerOutput>();
    parts.controller.makeViewer = [] { return std::make_unique<ViewerWindow>(); };
    parts.controller.updater = controllerUpdater();
    parts.updater = makeMainWindowUpdater();
    parts.dialogs = programDialogs(std::move(parts.dialogs), *parts.skin, parts.desktop);
    parts.controller.firmwareWindow = &ProgramFirmwareWindow::instance();
    return parts;
}

} // namespace shell
