// Text recognition as a user meets it in the program: the format strip after
// a scan, a file dragged out of it, Copy Text, the text formats of the save
// dialog, and a German page read with the German language data. Driven
// through the windows by QTest input only, judged against the page the
// simulator drew.

// Mouse input through the windows, so that a move with the button held is
// one (the drag out of the strip).
#define QTEST_QPA_MOUSE_HANDLING

#include "DialogDriver.h"
#include "OcrProgramTest.h"
#include "WindowInput.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/previews/FileView.h"

#include "scans/output/ConfigIO.h"
#include "scans/viewer/ScanViewer.h"

#include "testsupport/OfficeFiles.h"
#include "testsupport/TestMain.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/PageFile.h>
#include <scannersim/PageTruth.h>
#include <scannersim/ScannerSimulator.h>
#include <scannersim/SweepPath.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

constexpr int kGermanPageDpi = 300;

// The lines of the German page; every word of three letters or more is
// expected back, the umlauts and the sharp s right.
const char* const kGermanLines[] = {
    "Sehr geehrte Frau Müller, herzlichen Dank für Ihren Brief.",
    "Die Prüfung der Unterlagen ergab keine größeren Mängel.",
    "Über die Änderungen sprechen wir übermorgen in München.",
    "Bitte schicken Sie uns die Bestätigung bis zum Freitag.",
    "Die Straße vor dem Büro wird im März erneuert.",
    "Wir freuen uns auf die Zusammenarbeit mit Ihrem Team.",
    "Für Rückfragen stehen wir Ihnen gern zur Verfügung.",
    "Die Gebühren für das nächste Jahr bleiben unverändert.",
    "Unsere Öffnungszeiten finden Sie auf der Rückseite.",
    "Mit freundlichen Grüßen aus dem schönen Köln.",
};

// The German letter as a page picture, drawn here with the desktop's font
// before the program (and its application object) starts: the fonts come
// through an application object of the picture's own.
QImage germanPage()
{
    const testsupport::ApplicationWithArguments<QGuiApplication> fonts(
        {"german-page", "-platform", "offscreen"});
    QImage page(2000, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(qRound(kGermanPageDpi / 0.0254));
    page.setDotsPerMeterY(qRound(kGermanPageDpi / 0.0254));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(page.rect().adjusted(20, 20, -21, -21));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(46);
    painter.setFont(font);
    int y = 110;
    for (const char* line : kGermanLines) {
        painter.drawText(QPoint(100, y), QString::fromUtf8(line));
        y += 86;
    }
    return page;
}

QStringList germanWords()
{
    QStringList words;
    for (const char* line : kGermanLines)
        words << wordsOfAnyLetters(QString::fromUtf8(line));
    return words;
}

// The user's language preference while it lives; the earlier one after.
class SystemLanguage {
public:
    explicit SystemLanguage(const char* language)
    {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
            const char* value = std::getenv(name);
            m_saved.push_back({name, value != nullptr, value ? value : ""});
            unsetenv(name);
        }
        setenv("LANGUAGE", language, 1);
    }
    ~SystemLanguage()
    {
        for (const Saved& saved : m_saved) {
            if (saved.had)
                setenv(saved.name.c_str(), saved.value.c_str(), 1);
            else
                unsetenv(saved.name.c_str());
        }
    }
    SystemLanguage(const SystemLanguage&) = delete;
    SystemLanguage& operator=(const SystemLanguage&) = delete;

private:
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    std::vector<Saved> m_saved;
};

class OcrEndToEnd : public OcrProgramTest {
protected:
    OcrEndToEnd()
        : OcrProgramTest("OcrEndToEnd")
    {
    }

    // A drag from the row offers its file: a private copy of it, the path
    // of which comes back (empty when no drag started).
    QString dragOutOf(int r)
    {
        const QPoint at = m_strip->visualRect(row(r)).center();
        QList<QUrl> offered;
        bool dragged = false;
        QTimer watcher;
        int ticks = 0;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            ++ticks;
            if (auto* drag = m_strip->findChild<QDrag*>(); drag && drag->mimeData() && !dragged) {
                dragged = true;
                offered = drag->mimeData()->urls();
            }
            // The user lets go with Escape once the drag shows (or gives up).
            if (dragged || ticks > 200) {
                QTest::keyClick(m_strip, Qt::Key_Escape);
                watcher.stop();
            }
        });
        watcher.start(20);
        QTest::mousePress(m_strip->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(m_strip->viewport(), at + QPoint(30, -20));
        EXPECT_TRUE(pump([&] { return !watcher.isActive(); }, std::chrono::seconds(20)));
        QTest::mouseRelease(m_strip->viewport(), Qt::LeftButton, {}, at + QPoint(30, -20));
        EXPECT_TRUE(dragged) << "no drag started from row " << r;
        EXPECT_EQ(offered.size(), 1);
        return offered.size() == 1 ? offered.first().toLocalFile() : QString();
    }
};

} // namespace

TEST_F(OcrEndToEnd, TheStripShowsEachSavedFormatWhoseFileDragsOutAndTheRecognisedTextIsCopiedAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Before a scan the strip presents nothing.
    for (int r = RowJpeg; r <= RowPng; ++r)
        EXPECT_TRUE(producedFile(r).isEmpty()) << "row " << r;

    // A part of the test page, scanned and accepted.
    scanAndAccept([](std::uint32_t frames) { return frames >= 40; });
    ASSERT_FALSE(HasFatalFailure());

    // Every format the scan is saved in turns on once its file is there:
    // the images, the recognised text, searchable PDF, the Word document
    // and the workbooks.
    const int written[] = {RowJpeg, RowDoc, RowPdf, RowText, RowExcel, RowXml, RowPng};
    ASSERT_TRUE(pump(
        [&] {
            for (int r : written)
                if (!rowShowsItsFile(r))
                    return false;
            return true;
        },
        180s))
        << "rows: " << producedFile(RowJpeg).toStdString() << " " << producedFile(RowDoc).toStdString() << " "
        << producedFile(RowPdf).toStdString() << " " << producedFile(RowText).toStdString() << " "
        << producedFile(RowExcel).toStdString() << " " << producedFile(RowXml).toStdString() << " "
        << producedFile(RowPng).toStdString();
    // The workbooks share a row, which shows the one finished last.
    const QMap<int, QStringList> suffixesOfRow{{RowJpeg, {"jpg"}}, {RowDoc, {"doc"}}, {RowPdf, {"pdf"}},
        {RowText, {"txt"}}, {RowExcel, {"xls", "xlsx"}}, {RowXml, {"xml"}}, {RowPng, {"png"}}};
    for (int r : written) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_TRUE(suffixesOfRow.value(r).contains(QFileInfo(producedFile(r)).suffix()))
            << producedFile(r).toStdString();
        EXPECT_TRUE(m_strip->visualRect(row(r)).isValid());
    }
    EXPECT_FALSE(QImage(producedFile(RowPng)).isNull());
    int pdfinfoCode = -1;
    runTool(QStringLiteral("pdfinfo"), {producedFile(RowPdf)}, &pdfinfoCode);
    EXPECT_EQ(pdfinfoCode, 0);
    ASSERT_TRUE(testsupport::windowExposed(m_window));
    savePicture(m_window, "main-window-with-strip.png");

    // The recognised text, judged against the swept part of the page.
    const QStringList expected = sweptPageWords();
    ASSERT_GE(expected.size(), 20) << "the swept part of the page carries words";
    const auto judge = [&](const QString& what, const QString& text) {
        const QStringList found = wordsOf(text);
        EXPECT_GE(foundShare(expected, found), 0.9)
            << what.toStdString() << "\nexpected: " << expected.join(QLatin1Char(' ')).toStdString()
            << "\nfound: " << found.join(QLatin1Char(' ')).toStdString();
    };

    // The strip's PDF is the searchable one the recogniser wrote.
    judge(QStringLiteral("the strip's PDF"),
        runTool(QStringLiteral("pdftotext"), {producedFile(RowPdf), QStringLiteral("-")}));

    // A drag from the text row, and one from the Word document's, offers
    // that file: a private copy of it.
    for (int r : {RowText, RowDoc}) {
        SCOPED_TRACE("drag from row " + std::to_string(r));
        const QString copy = dragOutOf(r);
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(producedFile(r)).fileName());
        EXPECT_NE(QFileInfo(copy).absoluteFilePath(), QFileInfo(producedFile(r)).absoluteFilePath());
        EXPECT_EQ(readText(copy), readText(producedFile(r)));
    }
    judge(QStringLiteral("the dragged file"), readText(producedFile(RowText)));

    // Copy Text turns on once recognition ended, from the Edit menu and
    // from its shortcut.
    const shell::Ui_MainWindow& form = m_window->form();
    ASSERT_TRUE(pump([&] { return form.actionCopyOcrText->isEnabled(); }));
    QApplication::clipboard()->clear();
    chooseFromMenu(form.menubar, form.menuEdit, form.actionCopyOcrText);
    ASSERT_TRUE(pump([] { return !QApplication::clipboard()->text().isEmpty(); }));
    judge(QStringLiteral("the clipboard after Edit > Copy Text"), QApplication::clipboard()->text());
    const QString copied = QApplication::clipboard()->text();
    QApplication::clipboard()->clear();
    m_window->activateWindow();
    // Active for the application too, which the window's shortcuts follow.
    ASSERT_TRUE(pump([&] { return QApplication::activeWindow() == m_window; }, 10s));
    QTest::keyClick(m_window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(pump([] { return !QApplication::clipboard()->text().isEmpty(); }, 10s));
    EXPECT_EQ(QApplication::clipboard()->text(), copied);

    // The save dialog offers the text formats, and each file saved holds
    // the page's words, read back by readers of their own.
    const QString folder = QDir(QDir::homePath()).filePath(QStringLiteral("Scans"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(ConfigIO().setSavePath(folder));
    QStringList filters;
    const QString textFile = QDir(folder).filePath(QStringLiteral("recognised.txt"));
    saveThroughTheDialog(textFile, &filters);
    for (const char* offered : {"TXT (*.txt)", "HTML (*.html)", "Excel (*.xml)", "PDF (*.pdf)",
             "Word (*.doc)", "Excel (*.xls)", "Excel (*.xlsx)"})
        EXPECT_TRUE(filters.contains(QLatin1String(offered)))
            << offered << " in " << filters.join(", ").toStdString();
    judge(QStringLiteral("the saved text"), readText(textFile));
    const QString htmlFile = QDir(folder).filePath(QStringLiteral("webpage.html"));
    saveThroughTheDialog(htmlFile);
    judge(QStringLiteral("the saved HTML"), htmlText(htmlFile));
    // "Excel (*.xml)" is the Excel 2003 XML workbook its label names.
    const QString xmlFile = QDir(folder).filePath(QStringLiteral("workbook.xml"));
    saveThroughTheDialog(xmlFile);
    int xmllintCode = -1;
    runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xmlFile}, &xmllintCode);
    EXPECT_EQ(xmllintCode, 0) << "well-formed XML";
    judge(QStringLiteral("the saved XML workbook"),
        testsupport::spreadsheetXmlRows(xmlFile, QLatin1Char(' ')).join(QLatin1Char(' ')));
}

// A German page, drawn here and scanned whole, on a first start under a
// German system language: the program's OCR languages become German, then
// English, and the page is read with the German data, umlauts and all.
TEST_F(OcrEndToEnd, AGermanPageOnAGermanSystemIsReadWithTheGermanData)
{
    const QString pagePath = outputPath("german-page.png");
    ASSERT_TRUE(germanPage().save(pagePath));
    std::string why;
    const cv::Mat page = scannersim::readPagePicture(pagePath.toStdString(), &why);
    ASSERT_FALSE(page.empty()) << why;
    // The system's language: German, whatever this machine's is.
    const SystemLanguage german("de");

    ASSERT_NO_FATAL_FAILURE(start([&](scannersim::SimulatorConfig& config) {
        config.page = page;
        config.pageDotsPerInch = kGermanPageDpi;
    }));
    EXPECT_EQ(pb_utilities::ConfigUi().ocrLanguages(),
        (QStringList{QStringLiteral("German"), QStringLiteral("English")}));

    // The whole sweep over the page.
    const scannersim::WholePageSweep sweep(scannersim::WholePageSweep::forPage(
        page.cols, page.rows, scannersim::pagePixelsPerCameraPixel(kGermanPageDpi)));
    const auto sweepFrames = static_cast<std::uint32_t>(sweep.duration() * 30);
    scanAndAccept([&](std::uint32_t frames) { return frames >= sweepFrames; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pump([&] { return rowShowsItsFile(RowText); }, 120s));
    savePicture(m_window, "main-window-german-page.png");

    const QString text = readText(producedFile(RowText));
    QFile::copy(producedFile(RowText), outputPath("german-page-recognised.txt"));
    const QStringList found = wordsOfAnyLetters(text);
    const QStringList expected = germanWords();
    QStringList withUmlauts;
    for (const QString& word : expected)
        if (word.contains(QRegularExpression(QStringLiteral("[äöüß]"))))
            withUmlauts << word;
    ASSERT_GE(withUmlauts.size(), 20);
    EXPECT_GE(foundShare(expected, found), 0.9) << "found: " << text.toStdString();
    EXPECT_GE(foundShare(withUmlauts, found), 0.9)
        << "expected: " << withUmlauts.join(QLatin1Char(' ')).toStdString()
        << "\nfound: " << text.toStdString();
}
