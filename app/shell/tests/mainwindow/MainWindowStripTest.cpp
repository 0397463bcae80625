#include "mainwindow/MainWindowFixture.h"

#include "shell/controller/FileControllerOutput.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/ocr/OcrGateParts.h"
#include "shell/previews/FilePreviewModel.h"
#include "shell/previews/FileView.h"
#include "shell/previews/NotificationItem.h"

#include "ocrgate/ScriptedOcrDispatcher.h"
#include "testsupport/FullDisk.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTest>

namespace mainwindowtest {
namespace {

using namespace std::chrono_literals;

// The format strip and Copy Text of a window over the program's file
// output and OCR parts, the OCR library scripted to write text, HTML,
// searchable PDF and XML, finishing a task when the test says so.
class MainWindowStrip : public MainWindowFixture {
protected:
    MainWindowStrip()
    {
        auto scripted = std::make_unique<ScriptedOcrDispatcher>();
        library = scripted.get();
        library->setSupportedFormats(Ocr::Format_Text | Ocr::Format_Html | Ocr::Format_Pdf | Ocr::Format_Xml);
        library->setAutoFinish(false);
        library->setOutput(Ocr::Format_Text, "recognised words\n");
        OcrDispatcher::install(std::move(scripted));
        pb_utilities::ConfigUi config;
        config.resetProperty(configUi::filenamePrefix);
        config.resetProperty(configUi::scansDirectory);
        shell::MainWindowParts made = parts();
        made.controller.fileOutput = std::make_unique<shell::FileControllerOutput>();
        made.ocr = shell::ocrGateMainWindowPart();
        makeWindow(std::move(made));
        view = window->findChild<shell::FileView*>();
    }
    ~MainWindowStrip() override
    {
        window.reset(); // ends the library with the file controller
        OcrDispatcher::destroy();
        pb_utilities::GenericLazySingleton<ScanManager>::instance()->clear();
    }

    QModelIndex row(int r) const { return view->model()->index(r, 0); }
    // What a row presents: its produced file, or "" while it shows a
    // placeholder, "-" when it presents nothing.
    QString shown(int r) const
    {
        if (!row(r).data(Qt::DisplayRole).isValid())
            return QStringLiteral("-");
        return row(r).data(Qt::UserRole).toString();
    }

    ScriptedOcrDispatcher* library = nullptr;
    shell::FileView* view = nullptr;
};

TEST_F(MainWindowStrip, EachFormatOfAScanTurnsOnWhenItsWritingStartsAndShowsItsFileOnceWritten)
{
    ASSERT_NE(view, nullptr);
    // Rows by format code - 1: jpg, doc, pdf, txt, xls, xml, png.
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(shown(r), QStringLiteral("-")) << "row " << r << " before a scan";

    newScan();
    // The images are written on their own; the recognised formats wait for
    // the library, with their rows on and turning.
    ASSERT_TRUE(testsupport::eventually([&] { return !shown(0).isEmpty() && !shown(6).isEmpty(); }, 20s));
    for (int r : {3, 5, 2}) {
        EXPECT_EQ(shown(r), QString()) << "row " << r << " in progress";
        EXPECT_EQ(row(r).data(Qt::DecorationRole).userType(), QMetaType::QPixmap)
            << "row " << r << " spinner";
    }
    EXPECT_FALSE(window->form().actionCopyOcrText->isEnabled());
    const auto folder = testsupport::testOutputFolder("MainWindowStrip");
    EXPECT_TRUE(window->grab().save(QString::fromStdString((folder / "strip-in-progress.png").string())));

    ASSERT_EQ(library->sentTasks().size(), 1);
    ASSERT_TRUE(library->finishTask(library->sentTasks().first().task.getIdentifier()));
    ASSERT_TRUE(testsupport::eventually([&] { return !shown(3).isEmpty() && !shown(5).isEmpty(); }, 20s));
    const QMap<int, QString> suffixOfRow{{0, "jpg"}, {2, "pdf"}, {3, "txt"}, {5, "xml"}, {6, "png"}};
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        if (!suffixOfRow.contains(r)) {
            EXPECT_EQ(shown(r), QStringLiteral("-"));
            continue;
        }
        const QFileInfo file(shown(r));
        EXPECT_TRUE(file.isFile());
        EXPECT_EQ(file.suffix(), suffixOfRow.value(r));
        EXPECT_EQ(row(r).data(Qt::DecorationRole).userType(), QMetaType::QIcon);
    }
    EXPECT_TRUE(window->grab().save(QString::fromStdString((folder / "strip-written.png").string())));

    // Copy Text turns on with the finished task and copies the page's text.
    EXPECT_TRUE(window->form().actionCopyOcrText->isEnabled());
    QApplication::clipboard()->clear();
    window->form().actionCopyOcrText->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("recognised words\n"));
    QApplication::clipboard()->clear();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(testsupport::windowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("recognised words\n")) << "by its shortcut";
}

// Save As onto a disk with no room left: the strip says that the disk is
// full and what to do, and nothing of the copy is left there. The save runs
// in a process of its own (a fresh one, with a window of its own), where a
// small file system of the test's own fills the target folder.
TEST_F(MainWindowStrip, SavingOntoAFullDiskSaysSoInTheStrip)
{
    if (!testsupport::canMountPrivately())
        GTEST_SKIP() << "no right to mount a file system of the test's own here";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A page of noise: its picture is far larger than the room left.
    QImage page(900, 1200, QImage::Format_ARGB32);
    quint32 state = 11;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, 0xFF000000U | ((state = state * 1664525U + 1013904223U) >> 8));
    const QString pagePath = QString::fromStdString((dir / "noise.png").string());
    ASSERT_TRUE(page.save(pagePath));
    window->controlWindow()->openImage(pagePath);
    const QString produced = window->controlWindow()->previewBasePath() + QStringLiteral(".png");
    ASSERT_TRUE(testsupport::eventually([&] { return QFileInfo(produced).size() > 64 * 1024; }, 20s));
    const auto pictures = testsupport::testOutputFolder("MainWindowStrip");
    const testsupport::TempDir full{"qp-full-disk"};
    EXPECT_EXIT(
        {
            if (!testsupport::fillUpFolder(full.path()))
                std::_Exit(2);
            window->show();
            const QString folder = QString::fromStdString(full.path().string());
            window->controlWindow()->saveDocumentAs(folder + QStringLiteral("/page.png"));
            // The strip floats over the window as a widget of its own.
            const bool told = testsupport::eventually([] {
                for (QWidget* widget : QApplication::allWidgets()) {
                    const auto* strip = qobject_cast<shell::NotificationItem*>(widget);
                    if (strip && strip->isVisible()
                        && strip->messageText()
                            == QStringLiteral(
                                "Saving failed: the disk is full. Free some space or choose another folder."))
                        return true;
                }
                return false;
            });
            window->grab().save(QString::fromStdString((pictures / "save-onto-full-disk.png").string()));
            std::_Exit(told && QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A double-click on a strip file that no program of the desktop opens says
// so in the strip, with what the user can do instead.
TEST_F(MainWindowStrip, AFileNoProgramOpensIsNamedInTheStripWithWhatToDo)
{
    ASSERT_NE(view, nullptr);
    auto* model = window->findChild<shell::FilePreviewModel*>();
    ASSERT_NE(model, nullptr);
    QList<QUrl> asked;
    model->setUrlOpener([&asked](const QUrl& url) {
        asked << url;
        return false;
    });
    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    newScan();
    ASSERT_TRUE(testsupport::eventually([&] { return !shown(0).isEmpty(); }, 20s));
    ASSERT_TRUE(testsupport::eventually([&] { return view->isVisible(); }));
    const QString file = QFileInfo(shown(0)).fileName();
    const QPoint centre = view->visualRect(row(0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().toLocalFile(), shown(0));
    auto* strip = qobject_cast<shell::NotificationItem*>(window->notificationStrip());
    ASSERT_NE(strip, nullptr);
    const QString expected
        = QStringLiteral("No program opens %1. Install one, or drag the file into a program.").arg(file);
    EXPECT_TRUE(testsupport::eventually([&] {
        return strip->isVisible() && strip->messageText() == expected;
    })) << strip->messageText().toStdString();
    const auto folder = testsupport::testOutputFolder("MainWindowStrip");
    window->grab().save(QString::fromStdString((folder / "file-no-program-opens.png").string()));
}

} // namespace
} // namespace mainwindowtest
