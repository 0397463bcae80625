#include "DialogDriver.h"
#include "PageWords.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "WindowInput.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"

#include "scans/edit/EditMode.h"
#include "scans/output/ConfigIO.h"
#include "scans/output/PrintDialog.h"
#include "scans/scanmode/ScanMode.h"
#include "scans/store/ScanManager.h"
#include "scans/viewer/ScanViewer.h"

#include "logbook/GenericLazySingleton.h"
#include "testsupport/TestOutput.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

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

// The program as a user meets it (see ProgramRun), with the steps of this
// test's scenario.
class ProgramEndToEnd : public ProgramTest {
protected:
    Ui::ScanViewer* viewerShowing(Ui::EMode mode) const { return m_run->viewerShowing(mode); }
    QString stripText() const { return m_run->stripText(); }

    // Printed through the print dialog, opened from the File menu.
    void printTo(const QString& pdf)
    {
        auto* print = m_window->findChild<PrintDialog*>();
        ASSERT_NE(print, nullptr);
        ASSERT_TRUE(pump([&] { return m_window->form().actionPrint->isEnabled(); }));
        const shell::Ui_MainWindow& form = m_window->form();
        chooseFromMenu(form.menubar, form.menuFile, form.actionPrint, [print, pdf] {
            dialogdriver::whenShown([print] { return print->printDialog(); },
                [pdf](QWidget* dialog) {
                    dialogdriver::typeInto(dialog->findChild<QLineEdit*>(QStringLiteral("filename")), pdf);
                    EXPECT_TRUE(dialogdriver::clickButton(dialog, QStringLiteral("Print")));
                });
        });
        EXPECT_TRUE(pump([&] { return QFileInfo(pdf).size() > 0 && print->printDialog() == nullptr; }));
    }

    int quit()
    {
        const int code = m_run->quit();
        m_window = nullptr;
        return code;
    }

    recordsession::SimulatedScanner* m_scanner = &m_run->scanner();
    // The simulator's numbers of the frames sent while the scan ran.
    std::pair<std::uint32_t, std::uint32_t> m_scanFrames{0, 0};
};

} // namespace

TEST_F(ProgramEndToEnd, AScanFromTheScannersButtonIsEditedSavedPrintedAndTheProgramQuitsClean)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QString home = QDir::homePath();
    const QString temporary = QDir::tempPath();

    // The connection states up to ready, as the main window shows them.
    QStringList shown;
    ASSERT_TRUE(m_run->waitUntilReady(&shown)) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GE(shown.size(), 2) << "a connecting state before ready: "
                               << shown.join(QStringLiteral(" | ")).toStdString();
    savePicture(m_window, "main-window-ready.png");

    // The scanner's button starts the scan: the live view comes up and its
    // pixels change while frames arrive.
    m_scanFrames.first = m_scanner->simulator().framesSent();
    Ui::ScanViewer* live = m_run->startScan();
    ASSERT_NE(live, nullptr) << "device state " << m_window->controlWindow()->deviceState() << ", strip "
                             << stripText().toStdString();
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
    Ui::ScanViewer* editing = m_run->stopScan();
    ASSERT_NE(editing, nullptr) << "the scan did not end in edit mode";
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
    savePicture(editing, "edit-mode.png");

    // Accept with a click on the panel's OK button.
    ASSERT_NE(edit->acceptButton(), nullptr);
    ASSERT_TRUE(m_run->acceptEdit(editing));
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
        saveThroughTheDialog(path);
        QImageReader reader(path);
        const QImage saved = reader.read();
        EXPECT_FALSE(saved.isNull()) << reader.errorString().toStdString();
        EXPECT_GT(saved.width(), 100);
    }
    const QString pdf = QDir(folder).filePath(QStringLiteral("document.pdf"));
    saveThroughTheDialog(pdf);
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
    const QStringList expected
        = wordsOf(runTool(QStringLiteral("tesseract"), {truthPicture, QStringLiteral("-")}));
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
    m_scanner = nullptr;
    m_run.reset();
    EXPECT_EQ(filesUnder(temporary, home), QStringList()) << "left in the temporary folder";
}
