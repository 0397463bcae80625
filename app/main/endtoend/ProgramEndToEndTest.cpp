#include "DialogDriver.h"
#include "PageWords.h"
#include "WindowInput.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/previews/ImagePreview.h"
#include "shell/startup/ScanApplication.h"

#include "scans/edit/EditMode.h"
#include "scans/output/ConfigIO.h"
#include "scans/output/PrintDialog.h"
#include "scans/output/SaveDialog.h"
#include "scans/scanmode/ScanMode.h"
#include "scans/store/ScanManager.h"
#include "scans/tools/EditModeWidget.h"
#include "scans/viewer/ScanViewer.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "presence/testing/PresenceMocks.h"
#include "testsupport/Eventually.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/TestOutput.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGraphicsProxyWidget>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <log4cplus/consoleappender.h>
#include <log4cplus/logger.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

const QString kReadyInstruction = QStringLiteral("Press scan button to begin scanning.");
constexpr int kScanButton = 1;

bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s)
{
    return testsupport::eventually(done, limit);
}

template <typename Widget> Widget* shownTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

QString stripText(shell::MainWindow& window)
{
    auto* message = window.notificationStrip()->findChild<QLabel*>(QStringLiteral("message"));
    return message && window.notificationStrip()->isVisible() ? message->text() : QString();
}

// The tool button of the main window's toolbar that stands for the action.
QToolButton* toolButtonOf(shell::MainWindow& window, QAction* action)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->defaultAction() == action && button->isVisible())
            return button;
    return nullptr;
}

// Share of pixels whose grey value differs by more than a little.
double changedShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            changed += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 16;
    return double(changed) / double(a.width() * a.height());
}

void savePicture(QWidget* widget, const char* name)
{
    const auto path = testsupport::testOutputFolder("ProgramEndToEnd") / name;
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(path.string()))) << path;
}

QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Files under `folder`, except those under `except`.
QStringList filesUnder(const QString& folder, const QString& except)
{
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(except))
            files << path;
    }
    return files;
}

// The program as a user meets it: started through its own start-up parts,
// with the scanner simulator paired in a mocked BlueZ on a private system
// bus, and driven through its windows by mouse and keyboard input.
class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = testsupport::PrivateBus::missingTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs the run's X server";
    }

    void TearDown() override
    {
        // After a failed step: the program ends as it would, before the bus
        // and the simulator it talks to.
        if (m_app) {
            m_app->finish();
            m_window = nullptr;
            m_app.reset();
        }
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }

    // Starts the program.
    void start()
    {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
        m_argv = {m_program.data(), nullptr};
        m_app = std::make_unique<ScanApplication>(
            QStringLiteral("ProgramEndToEndKey"), m_argc, m_argv.data(), nullptr, shell::StartupParts::defaults());
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();

        ASSERT_TRUE(m_bus->start()) << m_bus->errorString().toStdString();
        platform::presence::mocks::BluezMock bluez(*m_bus);
        ASSERT_TRUE(bluez.start()) << m_bus->errorString().toStdString();
        platform::presence::mocks::NetworkManagerMock network(*m_bus);
        ASSERT_TRUE(network.start()) << m_bus->errorString().toStdString();
        bluez.addAdapter(QStringLiteral("hci0"));
        const QString address = QString::fromStdString(m_scanner->address());
        bluez.addDevice(QStringLiteral("hci0"), address, QStringLiteral("Quillpad Scanner"), true);
        bluez.setConnected(QStringLiteral("hci0"), address, true);
        // The program's system bus is the private one.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus->address().toUtf8().constData(), 1);

        ASSERT_TRUE(m_app->initialize());
        // A run by hand can watch the program's log on the terminal.
        if (std::getenv("QP_ENDTOEND_LOG"))
            log4cplus::Logger::getRoot().addAppender(
                log4cplus::SharedAppenderPtr(new log4cplus::ConsoleAppender(true)));
        m_window = dynamic_cast<shell::MainWindow*>(m_app->mainWindow());
        ASSERT_NE(m_window, nullptr);
    }

    // A press of the scanner's button, held until the program has seen it.
    // Without video the scanner reports its buttons in the last byte of a
    // raw message (a pressed button reads as a cleared bit); while video
    // runs the frames' side data carry them. An idle link that the program
    // is just connecting again misses a press: the user presses again.
    void pressScanButton(const std::function<bool()>& seen)
    {
        scannersim::ScannerSimulator& simulator = m_scanner->simulator();
        bool noticed = false;
        for (int attempt = 0; attempt < 3 && !noticed; ++attempt) {
            ASSERT_TRUE(pump([&] {
                return m_window->controlWindow()->deviceState() >= EDeviceState_ReadyToScan || seen();
            }));
            simulator.pressButton(kScanButton);
            noticed = pump(seen, 20s);
            simulator.releaseButton(kScanButton);
        }
        EXPECT_TRUE(noticed) << "the program never saw the press";
    }

    Ui::ScanViewer* viewerShowing(Ui::EMode mode) const
    {
        auto* viewer = shownTopLevel<Ui::ScanViewer>();
        return viewer && viewer->currentLabel() == mode ? viewer : nullptr;
    }

    void saveAs(const QString& path)
    {
        auto* dialog = m_window->findChild<SaveDialog*>();
        ASSERT_NE(dialog, nullptr);
        QToolButton* save = toolButtonOf(*m_window, m_window->form().actionSave);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(pump([&] { return save->isEnabled(); }));
        dialogdriver::whenShown([dialog] { return dialog->fileDialog(); },
            [path](QWidget* widget) {
                const QFileInfo file(path);
                saveInFolder(qobject_cast<QFileDialog*>(widget), file.absolutePath(), file.fileName());
            });
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(pump([&] { return QFileInfo(path).size() > 0 && dialog->fileDialog() == nullptr; }));
    }

    // Printed through the print dialog, opened from the File menu.
    void printTo(const QString& pdf)
    {
        auto* print = m_window->findChild<PrintDialog*>();
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(pump([&] { return m_window->form().actionPrint->isEnabled(); }));
        const shell::Ui_MainWindow& form = m_window->form();
        chooseFromMenu(form.menubar, form.menuFile, form.actionPrint, [print, pdf] {
            dialogdriver::whenShown([print] { return print->printDialog(); }, [pdf](QWidget* dialog) {
                dialogdriver::typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("filename")), pdf);
                EXPECT_TRUE(dialogdriver::clickButton(dialog, QStringLiteral("Print")));
            });
        });
        EXPECT_TRUE(pump([&] { return QFileInfo(pdf).size() > 0 && print->printDialog() == nullptr; }));
    }

    // Quits as the user does, from the File menu, in the event loop.
    int quit()
    {
        QTimer::singleShot(0, m_window, [this] {
            const shell::Ui_MainWindow& form = m_window->form();
            chooseFromMenu(form.menubar, form.menuFile, form.actionQuit);
        });
        // A safety net against a quit that never comes: a failing code.
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        safetyNet.start(120000);
        const int code = QApplication::exec();
        safetyNet.stop();
        m_app->finish();
        m_window = nullptr;
        m_app.reset();
        return code;
    }

    // Pointers: both go before the temporary folder is looked at.
    std::unique_ptr<recordsession::SimulatedScanner> m_scanner = std::make_unique<recordsession::SimulatedScanner>();
    std::unique_ptr<testsupport::PrivateBus> m_bus = std::make_unique<testsupport::PrivateBus>();
    std::string m_program = "quillpad";
    int m_argc = 1;
    std::vector<char*> m_argv;
    std::unique_ptr<ScanApplication> m_app;
    shell::MainWindow* m_window = nullptr;
    // The simulator's numbers of the frames sent while the scan ran.
    std::pair<std::uint32_t, std::uint32_t> m_scanFrames{0, 0};
};

} // namespace

TEST_F(ProgramEndToEnd, AScanFromTheScannersButtonIsEditedSavedPrintedAndTheProgramQuitsClean)
{
    start();
    ASSERT_NE(m_window, nullptr);
    const QString home = QDir::homePath();
    const QString temporary = QDir::tempPath();

    // The connection states up to ready, as the main window shows them.
    QStringList shown;
    ASSERT_TRUE(pump([&] {
        const QString text = stripText(*m_window);
        if (!text.isEmpty() && (shown.isEmpty() || shown.constLast() != text))
            shown << text;
        return text.endsWith(kReadyInstruction);
    })) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GE(shown.size(), 2) << "a connecting state before ready: " << shown.join(QStringLiteral(" | ")).toStdString();
    savePicture(m_window, "main-window-ready.png");
    ASSERT_TRUE(pump([&] { return m_window->controlWindow()->deviceState() == EDeviceState_ReadyToScan; }));

    // The scanner's button starts the scan: the live view comes up and its
    // pixels change while frames arrive.
    m_scanFrames.first = m_scanner->simulator().framesSent();
    Ui::ScanViewer* live = nullptr;
    // Held until the scan's video runs, so its frames carry the press too.
    pressScanButton([&] {
        return (live = viewerShowing(Ui::EMode::EMode_Scan)) != nullptr && m_scanner->simulator().videoOn();
    });
    ASSERT_NE(live, nullptr) << "device state " << m_window->controlWindow()->deviceState() << ", strip "
                             << stripText(*m_window).toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(live));
    const std::uint32_t atStart = m_scanner->simulator().framesSent();
    ASSERT_TRUE(pump([&] { return m_scanner->simulator().framesSent() >= atStart + 10; }));
    const QImage early = live->grab().toImage();
    ASSERT_TRUE(pump([&] { return m_scanner->simulator().framesSent() >= atStart + 40; }));
    const QImage later = live->grab().toImage();
    ASSERT_EQ(viewerShowing(Ui::EMode::EMode_Scan), live) << "still scanning";
    savePicture(live, "live-view-mid-scan.png");
    EXPECT_GT(changedShare(early, later), 0.01) << "the live view follows the sweep";

    // A second press ends it; edit mode opens with the finished page.
    m_scanFrames.second = m_scanner->simulator().framesSent();
    pressScanButton([&] { return !m_scanner->simulator().videoOn() || viewerShowing(Ui::EMode::EMode_Edit); });
    Ui::ScanViewer* editing = nullptr;
    ASSERT_TRUE(pump([&] { return (editing = viewerShowing(Ui::EMode::EMode_Edit)) != nullptr; }, 120s));
    auto* edit = qobject_cast<Ui::EditMode*>(editing->findMode(Ui::EMode::EMode_Edit));
    ASSERT_NE(edit, nullptr);
    ScanManager& store = *pb_utilities::GenericLazySingleton<ScanManager>::instance();
    const Scan::Pointer scan = store.getImageOriginalPtr();
    ASSERT_TRUE(scan);
    const QImage page = scan->getImage();
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), 100);
    EXPECT_GT(page.height(), 100);
    ASSERT_NE(edit->previewItem(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editing));
    savePicture(editing, "edit-mode.png");

    // Accept with a click on the panel's OK button.
    QToolButton* accept = edit->acceptButton();
    ASSERT_NE(accept, nullptr);
    const QPointF onScene = edit->toolBarProxy()->mapToScene(
        QPointF(accept->mapTo(edit->toolBarProxy()->widget(), accept->rect().center())));
    QTest::mouseClick(editing->viewport(), Qt::LeftButton, {}, editing->mapFromScene(onScene));
    ASSERT_TRUE(pump([&] { return !editing->isVisible(); }));
    ASSERT_TRUE(pump([&] { return m_window->form().preview->state() == shell::ImagePreview::EPreviewState_Scan; }));
    savePicture(m_window, "main-window-with-scan.png");

    // Saved through the save dialog in each image kind, then as PDF.
    const QString folder = QDir(home).filePath(QStringLiteral("Scans"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder of an earlier save, where the dialog opens: the folder
    // completion of a typed path would race the keys typed after it.
    ASSERT_TRUE(ConfigIO().setSavePath(folder));
    // Names that share no beginning, so the dialog's completion of the
    // folder's earlier files stays out of the way.
    for (const char* name : {"image.png", "photo.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = QDir(folder).filePath(QLatin1String(name));
        saveAs(path);
        QImageReader reader(path);
        const QImage saved = reader.read();
        EXPECT_FALSE(saved.isNull()) << reader.errorString().toStdString();
        EXPECT_GT(saved.width(), 100);
    }
    const QString pdf = QDir(folder).filePath(QStringLiteral("document.pdf"));
    saveAs(pdf);
    int pdfinfoCode = -1;
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf}, &pdfinfoCode);
    EXPECT_EQ(pdfinfoCode, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QString rendered = QDir(temporary).filePath(QStringLiteral("saved-page"));
    int pdftoppmCode = -1;
    runTool(QStringLiteral("pdftoppm"), {"-r", "50", "-png", "-singlefile", pdf, rendered}, &pdftoppmCode);
    EXPECT_EQ(pdftoppmCode, 0);
    EXPECT_FALSE(QImage(rendered + QStringLiteral(".png")).isNull()) << "the PDF's page renders";
    QFile::remove(rendered + QStringLiteral(".png"));
    // The PDF carries the recognised text: most words of the part of the
    // simulator's page that the scan swept are found in it.
    const QString truthPicture = QDir(temporary).filePath(QStringLiteral("swept-page.png"));
    ASSERT_TRUE(writeSweptPage(m_scanner->simulator(), m_scanFrames, truthPicture));
    const QStringList expected = wordsOf(runTool(QStringLiteral("tesseract"), {truthPicture, QStringLiteral("-")}));
    QFile::remove(truthPicture);
    const QStringList found = wordsOf(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    ASSERT_GE(expected.size(), 20) << "the swept part of the page carries words";
    EXPECT_GE(foundShare(expected, found), 0.9)
        << "expected: " << expected.join(QLatin1Char(' ')).toStdString()
        << "\nfound: " << found.join(QLatin1Char(' ')).toStdString();

    // Printed to a PDF file through the print dialog.
    const QString printed = QDir(folder).filePath(QStringLiteral("printed.pdf"));
    printTo(printed);
    const QString printedInfo = runTool(QStringLiteral("pdfinfo"), {printed});
    EXPECT_TRUE(printedInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << printedInfo.toStdString();

    EXPECT_EQ(quit(), 0);
    m_scanner.reset();
    m_bus.reset();
    EXPECT_EQ(filesUnder(temporary, home), QStringList()) << "left in the temporary folder";
}
