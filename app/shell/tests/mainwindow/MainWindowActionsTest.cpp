#include "mainwindow/MainWindowFixture.h"

#include "shell/previews/ImagePreview.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace mainwindowtest {
namespace {

// The flags are bits, and each set bit can hold one action off while the extension is enabled. The
// title is derived from the id: "ext.share" becomes "ext.share title".
shell::ExtensionUiInfo extension(const QString& id, int type, unsigned flags)
{
    shell::ExtensionUiInfo info;
    info.id = id;
    info.title = id + QStringLiteral(" title");
    info.type = type;
    info.uiDisableFlags = flags;
    return info;
}

// The tables fill this by position, so changing the order of the fields silently changes the
// meaning of every row.
struct ScanActions {
    bool save, print, edit, share, copy, apps;
};

// Copy has two actions on the form. They are checked against each other here, so the one copy
// field can speak for both.
ScanActions actionsOf(const shell::MainWindow& window)
{
    const shell::Ui_MainWindow& ui = window.form();
    EXPECT_EQ(ui.actionCopy->isEnabled(), ui.actionCopyImage->isEnabled());
    return {ui.actionSave->isEnabled(), ui.actionPrint->isEnabled(), ui.actionEdit->isEnabled(),
        window.shareMenu()->isEnabled(), ui.actionCopyImage->isEnabled(), window.appsMenu()->isEnabled()};
}

// Comparing texts instead of structs makes a failure name the action that differs, as in "save 0
// print 1 edit 1".
std::string describe(const ScanActions& a)
{
    return "save " + std::to_string(a.save) + " print " + std::to_string(a.print) + " edit "
        + std::to_string(a.edit) + " share " + std::to_string(a.share) + " copy " + std::to_string(a.copy)
        + " apps " + std::to_string(a.apps);
}

using MainWindowActions = MainWindowFixture;

TEST_F(MainWindowActions, ANewScanTurnsOnEveryScanActionThatNoEnabledExtensionTurnsOff)
{
    struct Row {
        unsigned flags;
        ScanActions afterScan;
    };
    // Bit 1 holds off save, 2 print, 4 edit, 16 share and 32 copy, while 8 and 64 touch none of
    // these six. Bits add up: 1 | 2 | 16 | 32 leaves only edit and apps on.
    const Row rows[] = {
        {0, {true, true, true, true, true, true}},
        {1, {false, true, true, true, true, true}},
        {2, {true, false, true, true, true, true}},
        {4, {true, true, false, true, true, true}},
        {8, {true, true, true, true, true, true}},
        {16, {true, true, true, false, true, true}},
        {32, {true, true, true, true, false, true}},
        {64, {true, true, true, true, true, true}},
        {1 | 2 | 16 | 32, {false, false, true, false, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("flags " + std::to_string(row.flags));
        host.enabled = {extension(QStringLiteral("ext.paste"), shell::ExtensionUiInfo::Paste, row.flags)};
        makeWindow();
        const shell::Ui_MainWindow& ui = window->form();
        // Without a scan everything is off whatever the flags, so the states after newScan() come
        // from the scan and not from the start.
        EXPECT_EQ(describe(actionsOf(*window)), describe({false, false, false, false, false, false}));
        EXPECT_FALSE(ui.actionCopyOcrText->isEnabled());

        newScan();
        EXPECT_EQ(describe(actionsOf(*window)), describe(row.afterScan));
        // Copy Text waits for the recognised text.
        EXPECT_FALSE(ui.actionCopyOcrText->isEnabled());
        // makeWindow() builds the new window before it lets go of the old one. Without this reset
        // two windows would share the engine and the host for a moment.
        window.reset();
    }
}

TEST_F(MainWindowActions, AnExtensionAnnouncedTwiceGivesItsCommandsBackWhenDisabledOnce)
{
    // The flags hold off save, print and copy. Share stays on, so the extension's own menu can
    // still be used.
    const shell::ExtensionUiInfo share
        = extension(QStringLiteral("ext.share"), shell::ExtensionUiInfo::Share, 1 | 2 | 32);
    host.enabled = {share};
    makeWindow();
    // This is the second announcement, as setting up the window already caused one. A window that
    // counted announcements would show two menu entries and keep the actions off after a single
    // disable.
    host.announceEnabledExtensions();
    newScan();
    EXPECT_EQ(describe(actionsOf(*window)), describe({false, false, true, true, false, true}));
    EXPECT_EQ(window->shareMenu()->actions().size(), 1);

    host.listener->disableExtensionInUi(share);
    EXPECT_EQ(describe(actionsOf(*window)), describe({true, true, true, true, true, true}));
    EXPECT_TRUE(window->shareMenu()->actions().isEmpty());

    // Back again: its entry is appended at the end of the menu.
    host.listener->enableExtensionInUi(
        extension(QStringLiteral("ext.other"), shell::ExtensionUiInfo::Share, 0));
    // ext.other went in just before, so finding ext.share last shows that it was appended and did
    // not return to its old place.
    host.listener->enableExtensionInUi(share);
    ASSERT_EQ(window->shareMenu()->actions().size(), 2);
    EXPECT_EQ(window->shareMenu()->actions().last()->data().toString(), QStringLiteral("ext.share"));
}

TEST_F(MainWindowActions, ChoosingAnAppFromTheToolbarRunsItOnTheShownScan)
{
    host.enabled = {extension(QStringLiteral("ext.apps"), shell::ExtensionUiInfo::Custom, 0),
        extension(QStringLiteral("ext.ocr"), shell::ExtensionUiInfo::Ocr, 0)};
    makeWindow();
    // Only the custom extension gets an entry.
    ASSERT_EQ(window->appsMenu()->actions().size(), 1);
    // The clicks below need real geometry, so the window has to be on screen first.
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    newScan();

    auto* button
        = qobject_cast<QToolButton*>(window->form().toolBar->widgetForAction(window->form().actionApps));
    ASSERT_NE(button, nullptr);
    bool chose = false;
    // The drop-down runs its own loop: the entry is clicked from inside it.
    QTimer chooser;
    // Fires every 20 ms and does nothing until a popup menu with entries is open.
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().isEmpty())
            return;
        // Stopped before the click, so that a timeout handled during the click cannot choose an
        // entry a second time.
        chooser.stop();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        chose = true;
    });
    // Has to run before the button is clicked, because that click does not return until the menu
    // has closed.
    chooser.start(20);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return chose && !host.executed.isEmpty(); }));
    EXPECT_EQ(host.executed, QStringList{QStringLiteral("ext.apps")});
    // The size is that of the page newScan() saves, so the extension received the whole scan.
    EXPECT_EQ(host.executedImages.first().size(), QSize(400, 560));
}

} // namespace
} // namespace mainwindowtest

namespace mainwindowtest {
namespace {

// The folder and prefix settings are given values that climb upwards with "..", contain a slash or
// are absolute paths.
TEST_F(MainWindowActions, ScanFolderSettingsNeverLeadTheOutputFilesOutOfThePreviewFolder)
{
    const QString root = QDir(QString::fromStdString((dir / "temp").string()))
                             .absoluteFilePath(QStringLiteral("FilePreview_"));
    const char* hostile[][2]
        = {{"../../outside", "../SCAN0000"}, {"..", "a/b0000"}, {"/tmp/qp-elsewhere", "SCAN0000"}};
    for (const auto& values : hostile) {
        SCOPED_TRACE(std::string(values[0]) + " " + values[1]);
        pb_utilities::ConfigUi settings;
        settings.set(configUi::scansDirectory, QLatin1String(values[0]));
        settings.set(configUi::filenamePrefix, QLatin1String(values[1]));
        makeWindow();
        // The path is checked twice, once before any scan and once after the first, since it may
        // change from scan to scan.
        for (int scan = 0; scan < 2; ++scan) {
            const QFileInfo base(window->controlWindow()->previewBasePath());
            // Going up twice from the base path must end at the root: from root/folder/name the
            // first step gives root/folder and the second gives root. A path that is deeper,
            // shallower or elsewhere fails.
            EXPECT_EQ(QFileInfo(base.absolutePath()).absolutePath(), root) << base.filePath().toStdString();
            EXPECT_FALSE(base.fileName().contains(QLatin1Char('/')));
            newScan();
        }
        window.reset();
    }
    // From temp/FilePreview_ the value "../../outside" would lead to this folder beside temp.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString((dir / "outside").string())));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/qp-elsewhere")));
    // Settings outlive the window and the test, so the values are removed before other tests read
    // them.
    pb_utilities::ConfigUi settings;
    settings.resetProperty(configUi::scansDirectory);
    settings.resetProperty(configUi::filenamePrefix);
}

} // namespace
} // namespace mainwindowtest

namespace mainwindowtest {
namespace {

// Stands in for an OCR library of which only the set of output formats matters.
class FormatsOnlyOcr : public shell::MainWindowOcr {
public:
    explicit FormatsOnlyOcr(int formats)
        : m_formats(formats)
    {
    }
    int supportedFormats() const override { return m_formats; }
    QStringList supportedLanguages() const override { return {QStringLiteral("English")}; }
    void setLanguages(const QStringList&) override { }
    void startOcrThread() override { }

private:
    int m_formats;
};

TEST_F(MainWindowActions, TheSaveDialogOffersTheImagesAndPdfAndWhatTheOcrLibraryWrites)
{
    struct Row {
        int ocrFormats;
        QStringList offered;
    };
    // The three image types and .pdf come first in each row, then the OCR types in a fixed order
    // that does not depend on how the flags are written. OcrText | OcrExcel adds .xls and then
    // .txt. OcrPdf adds no second .pdf.
    const Row rows[] = {
        {0, {".png", ".jpg", ".bmp", ".pdf"}},
        {shell::OcrText | shell::OcrExcel, {".png", ".jpg", ".bmp", ".pdf", ".xls", ".txt"}},
        {shell::OcrText | shell::OcrWord | shell::OcrExcel | shell::OcrXml | shell::OcrWorkbook,
            {".png", ".jpg", ".bmp", ".pdf", ".xls", ".xlsx", ".xml", ".doc", ".txt"}},
        // What the program's recogniser writes.
        {shell::OcrText | shell::OcrHtml | shell::OcrPdf | shell::OcrXml,
            {".png", ".jpg", ".bmp", ".pdf", ".xml", ".txt", ".html"}},
    };
    for (const Row& row : rows) {
        shell::MainWindowParts made = parts();
        made.ocr = std::make_unique<FormatsOnlyOcr>(row.ocrFormats);
        makeWindow(std::move(made));
        window->ocrInitialized(true, QStringLiteral("/opt/ocr"));
        EXPECT_EQ(window->saveFormats(), row.offered) << "formats " << row.ocrFormats;
        window.reset();
    }
}

} // namespace
} // namespace mainwindowtest
