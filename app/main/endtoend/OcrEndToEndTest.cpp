// Text recognition as a user meets it in the program: the format strip after
// a scan, a file dragged out of it, Copy Text, the text formats of the save
// dialog, and a German page read with the German language data. Driven
// through the windows by QTest input only, judged against the page the
// simulator drew.

// Mouse input through the windows, so that a move with the button held is
// one (the drag out of the strip).
#define QTEST_QPA_MOUSE_HANDLING

#include "DialogDriver.h"
#include "PageWords.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "WindowInput.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"
#include "shell/previews/FileView.h"

#include "scans/output/ConfigIO.h"
#include "scans/viewer/ScanViewer.h"

#include "testsupport/TestOutput.h"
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

// Rows of the strip by format: row r presents format code r + 1.
enum StripRow { RowJpeg = 0, RowDoc = 1, RowPdf = 2, RowText = 3, RowExcel = 4, RowXml = 5, RowPng = 6 };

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

void savePicture(QWidget* widget, const char* name)
{
    const auto path = testsupport::testOutputFolder("OcrEndToEnd") / name;
    EXPECT_TRUE(widget->grab().save(QString::fromStdString(path.string()))) << path;
}

QString outputPath(const char* name)
{
    return QString::fromStdString((testsupport::testOutputFolder("OcrEndToEnd") / name).string());
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The words of an ALTO file: the CONTENT of its String elements.
QString altoText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    QStringList words;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("String"))
            words << xml.attributes().value(QLatin1String("CONTENT")).toString();
    }
    return xml.hasError() ? QString() : words.join(QLatin1Char(' '));
}

// The text an HTML file shows.
QString htmlText(const QString& path)
{
    QTextDocument document;
    document.setHtml(readText(path));
    return document.toPlainText();
}

// The German letter as a page picture, drawn here with the desktop's font
// before the program (and its application object) starts: the fonts come
// through an application object of the picture's own.
QImage germanPage()
{
    std::string name = "german-page";
    std::string option = "-platform";
    std::string platform = "offscreen";
    char* argv[] = {name.data(), option.data(), platform.data(), nullptr};
    int argc = 3;
    const QGuiApplication fonts(argc, argv);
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

// The program scanning the simulator's page, with the steps of these tests.
// Each test is a process of its own, as CTest runs them: a first start of
// the program with a throw-away user.
class OcrEndToEnd : public ProgramTest {
protected:
    // Started with the simulator's settings changed by `adjustScanner`
    // first, and ready to scan.
    void start(const std::function<void(scannersim::SimulatorConfig&)>& adjustScanner = {})
    {
        if (adjustScanner) {
            // The run made first puts its simulator's settings back before
            // the adjusted one takes its own.
            m_run.reset();
            m_run = std::make_unique<ProgramRun>(adjustScanner);
        }
        ASSERT_NO_FATAL_FAILURE(startReady());
        m_strip = m_window->findChild<shell::FileView*>();
        ASSERT_NE(m_strip, nullptr);
    }

    scannersim::ScannerSimulator& simulator() const { return m_run->scanner().simulator(); }

    // A scan from the scanner's button, ended once `enough` holds of the
    // frames sent since it started, and accepted in edit mode.
    void scanAndAccept(const std::function<bool(std::uint32_t framesSinceStart)>& enough)
    {
        m_scanFrames.first = simulator().framesSent();
        ASSERT_NE(m_run->startScan(), nullptr) << "the program never saw the press";
        const std::uint32_t atStart = simulator().framesSent();
        ASSERT_TRUE(pump([&] { return enough(simulator().framesSent() - atStart); }, 120s));
        m_scanFrames.second = simulator().framesSent();
        Ui::ScanViewer* editing = m_run->stopScan();
        ASSERT_NE(editing, nullptr) << "the scan did not end in edit mode";
        ASSERT_TRUE(m_run->acceptEdit(editing));
    }

    QModelIndex row(int r) const { return m_strip->model()->index(r, 0); }
    // The produced file a row presents; empty while it presents none.
    QString producedFile(int r) const
    {
        return row(r).data(Qt::DisplayRole).isValid() ? row(r).data(Qt::UserRole).toString() : QString();
    }
    bool rowShowsItsFile(int r) const
    {
        const QString file = producedFile(r);
        return !file.isEmpty() && QFileInfo(file).size() > 0;
    }

    // Words the recogniser finds on the part of the simulator's page the
    // scan swept, read from a picture of that part by the recogniser's own
    // command-line tool.
    QStringList sweptPageWords()
    {
        const QString truth = outputPath("swept-page.png");
        if (!writeSweptPage(simulator(), m_scanFrames, truth))
            return {};
        return wordsOf(runTool(QStringLiteral("tesseract"), {truth, QStringLiteral("-")}));
    }

    shell::FileView* m_strip = nullptr;
    std::pair<std::uint32_t, std::uint32_t> m_scanFrames{0, 0};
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
    // the images and the recognised text, searchable PDF and XML; the
    // recogniser writes no Word or Excel files, whose rows stay empty.
    const int written[] = {RowJpeg, RowPdf, RowText, RowXml, RowPng};
    ASSERT_TRUE(pump(
        [&] {
            for (int r : written)
                if (!rowShowsItsFile(r))
                    return false;
            return true;
        },
        120s))
        << "rows: " << producedFile(RowJpeg).toStdString() << " " << producedFile(RowPdf).toStdString() << " "
        << producedFile(RowText).toStdString() << " " << producedFile(RowXml).toStdString() << " "
        << producedFile(RowPng).toStdString();
    const QMap<int, QString> suffixOfRow{
        {RowJpeg, "jpg"}, {RowPdf, "pdf"}, {RowText, "txt"}, {RowXml, "xml"}, {RowPng, "png"}};
    for (int r : written) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(QFileInfo(producedFile(r)).suffix(), suffixOfRow.value(r));
        EXPECT_TRUE(m_strip->visualRect(row(r)).isValid());
    }
    for (int r : {RowDoc, RowExcel})
        EXPECT_TRUE(producedFile(r).isEmpty()) << "row " << r;
    EXPECT_FALSE(QImage(producedFile(RowPng)).isNull());
    int pdfinfoCode = -1;
    runTool(QStringLiteral("pdfinfo"), {producedFile(RowPdf)}, &pdfinfoCode);
    EXPECT_EQ(pdfinfoCode, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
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

    // A drag from the text row offers that file: a private copy of it.
    {
        const QModelIndex text = row(RowText);
        const QPoint at = m_strip->visualRect(text).center();
        QList<QUrl> offered;
        QString offeredText;
        bool dragged = false;
        QTimer watcher;
        int ticks = 0;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            ++ticks;
            if (auto* drag = m_strip->findChild<QDrag*>(); drag && drag->mimeData() && !dragged) {
                dragged = true;
                offered = drag->mimeData()->urls();
                offeredText = drag->mimeData()->text();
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
        EXPECT_TRUE(pump([&] { return !watcher.isActive(); }, 20s));
        QTest::mouseRelease(m_strip->viewport(), Qt::LeftButton, {}, at + QPoint(30, -20));
        ASSERT_TRUE(dragged) << "no drag started from the strip";
        ASSERT_EQ(offered.size(), 1);
        const QString copy = offered.first().toLocalFile();
        EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(producedFile(RowText)).fileName());
        EXPECT_NE(QFileInfo(copy).absoluteFilePath(), QFileInfo(producedFile(RowText)).absoluteFilePath());
        EXPECT_EQ(readText(copy), readText(producedFile(RowText)));
        judge(QStringLiteral("the dragged file"), readText(copy));
    }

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
    for (const char* offered : {"TXT (*.txt)", "HTML (*.html)", "Excel (*.xml)", "PDF (*.pdf)"})
        EXPECT_TRUE(filters.contains(QLatin1String(offered)))
            << offered << " in " << filters.join(", ").toStdString();
    judge(QStringLiteral("the saved text"), readText(textFile));
    const QString htmlFile = QDir(folder).filePath(QStringLiteral("webpage.html"));
    saveThroughTheDialog(htmlFile);
    judge(QStringLiteral("the saved HTML"), htmlText(htmlFile));
    const QString xmlFile = QDir(folder).filePath(QStringLiteral("layout.xml"));
    saveThroughTheDialog(xmlFile);
    int xmllintCode = -1;
    runTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xmlFile}, &xmllintCode);
    EXPECT_EQ(xmllintCode, 0) << "well-formed XML";
    judge(QStringLiteral("the saved XML"), altoText(xmlFile));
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
