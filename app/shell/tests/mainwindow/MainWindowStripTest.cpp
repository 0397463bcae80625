#include "mainwindow/MainWindowFixture.h"

#include "shell/controller/FileControllerOutput.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/ocr/OcrGateParts.h"
#include "shell/previews/FileView.h"

#include "ocrgate/ScriptedOcrDispatcher.h"
#include "veneer/ConfigKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("recognised words\n")) << "by its shortcut";
}

} // namespace
} // namespace mainwindowtest
