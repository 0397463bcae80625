/*
 * Sends drawn pages through the dispatcher to Tesseract and compares what comes back with the text
 * that was drawn. A task is sent, waited for, and then asked for its results or its error; files
 * are also read from disk, and PDFs through the command-line tools pdftotext, pdfimages and
 * pdfinfo. The dispatcher is a shared instance destroyed after each test, so language settings do
 * not carry over. The last test builds one against an empty data folder, which needs the
 * environment changed before the instance is created.
 */
#include "PrintedPage.h"

#include "ocrgate/OcrDispatcher.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// These are 44 words as wordsFound counts them, with "o'clock" split in two. A score of 0.95 needs
// 42 of them (42 / 44 = 0.955), so two may be misread.
const QStringList kEnglish{
    QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank."),
    QStringLiteral("Scanning documents by hand takes patience and a steady table."),
    QStringLiteral("Every morning the baker opens his shop at seven o'clock sharp."),
    QStringLiteral("Seventeen yellow umbrellas were left behind at the station."),
};

QString readAll(const QString& path)
{
    QFile file(path);
    // A missing file reads as empty text, which scores 0 and fails the word check.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool,
    // a run of more than 60 seconds and a non-zero exit code give the same empty string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class TesseractDispatcherTest : public ::testing::Test {
protected:
    // Runs before m_folder is destroyed, so no dispatcher is left that could still write there.
    void TearDown() override { OcrDispatcher::destroy(); }

    OcrDispatcher* dispatcher() { return OcrDispatcher::getInstance(); }
    QString path(const char* name) const { return QString::fromStdString((m_folder / name).string()); }

    testsupport::TempDir m_folder;
};

TEST_F(TesseractDispatcherTest, WritesTextHtmlAndPdfOfAPrintedPage)
{
    const QImage page = printedPage(kEnglish);
    QMap<Ocr::EFormat, QString> outputs{{Ocr::Format_Text, path("page.txt")},
        {Ocr::Format_Html, path("page.html")}, {Ocr::Format_Pdf, path("page.pdf")}};
    OcrTask task(page, outputs, Ocr::Priority_Normal);
    ASSERT_TRUE(dispatcher()->sendTask(task, false)) << task.getError().toStdString();
    EXPECT_GT(task.getIdentifier(), 0);
    // The results appear in this same task object; no separate result is handed back.
    dispatcher()->waitForResult(task);

    ASSERT_TRUE(task.isFinished());
    EXPECT_TRUE(task.getError().isEmpty()) << task.getError().toStdString();
    const auto results = task.getOcrResult();
    EXPECT_EQ(results.keys(), outputs.keys());
    for (auto it = outputs.cbegin(); it != outputs.cend(); ++it) {
        EXPECT_EQ(results.value(it.key()).getPathToFile(), it.value());
        EXPECT_EQ(results.value(it.key()).getFormat(), it.key());
    }

    EXPECT_GE(wordsFound(kEnglish, readAll(path("page.txt"))), 0.95);
    // The recognised text is kept in the result as well as written to the file.
    EXPECT_GE(wordsFound(kEnglish, results.value(Ocr::Format_Text).getFirstText()), 0.95);
    EXPECT_GE(wordsFound(kEnglish, run(QStringLiteral("pdftotext"), {path("page.pdf"), QStringLiteral("-")})),
        0.95);

    // The PDF is the page picture with the text laid invisibly over it.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path("page.pdf")});
    // pdfimages -list prints two heading lines and then one per image, so 3 lines mean exactly one
    // picture. A failed run would give 0.
    EXPECT_EQ(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3) << images.toStdString();
    // The multiline option lets ^ and $ match at each line of pdfinfo's output, and the $ keeps a
    // count such as 10 from passing as 1.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {path("page.pdf")})
                    .contains(QRegularExpression(
                        QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)));

    // The HTML carries the words and shows the page through a relative
    // reference to an image written beside it.
    const QString html = readAll(path("page.html"));
    // remove() edits in place, so it works on a copy of the const html. Text left over from the
    // head does no harm, because extra words do not lower the score.
    EXPECT_GE(
        wordsFound(kEnglish, QString(html).remove(QRegularExpression(QStringLiteral("<[^>]*>")))), 0.95);
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"page_page.png\""))) << html.left(600).toStdString();
    // An absolute path into the temporary folder would break the picture as soon as the files were
    // moved.
    EXPECT_FALSE(html.contains(QDir::tempPath() + QStringLiteral("/")));
    const QImage shown(path("page_page.png"));
    // The picture must keep the page's full size. A missing file loads as a null image of size 0 ×
    // 0 and fails here too.
    EXPECT_EQ(shown.size(), page.size());
}

TEST_F(TesseractDispatcherTest, ReadsEachInstalledLanguage)
{
    struct Case {
        const char* language;
        QStringList lines;
    };
    // The accents make the language matter. The German lines split into 22 pieces, "Bäckerei" into
    // "b" and "ckerei"; read as "Backerei" it loses both, and 20 / 22 = 0.91 is below the limit.
    const Case cases[] = {
        {"English", kEnglish},
        {"German",
            {QStringLiteral("Die Bäckerei öffnet früh, und die Straße ist noch ruhig."),
                QStringLiteral("Größere Mengen Brötchen müssen vorbestellt werden.")}},
        {"French",
            {QStringLiteral("Le boulanger ouvre sa boutique très tôt le matin."),
                QStringLiteral("Les élèves préfèrent les crêpes au chocolat.")}},
    };
    EXPECT_TRUE(dispatcher()->getSupportedLanguages().contains(QStringLiteral("English")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        QString error;
        // The task is given no language, so the dispatcher's setting has to be in place before it
        // is sent.
        ASSERT_TRUE(dispatcher()->setLanguages({QString::fromLatin1(c.language)}, &error))
            << error.toStdString();
        // This constructor takes formats without paths, so the text is fetched from the result and
        // not from a file.
        OcrTask task(printedPage(c.lines), Ocr::Format_Text, Ocr::Priority_Normal);
        ASSERT_TRUE(dispatcher()->sendTask(task, true));
        dispatcher()->waitForResult(task);
        EXPECT_GE(wordsFound(c.lines, task.getOcrResult().value(Ocr::Format_Text).getFirstText()), 0.95)
            << task.getOcrResult().value(Ocr::Format_Text).getFirstText().toStdString();
    }
}

TEST_F(TesseractDispatcherTest, SignalsEachFinishedTaskOnItsOwnSignal)
{
    QList<int> main;
    QList<int> extensions;
    // As the context object, it has the lambdas run in the test's thread even when the signal
    // comes from the worker, so the lists need no lock. Being declared after the lists, it is
    // destroyed first, which ends the connections before the captured references dangle.
    QObject receiver;
    QObject::connect(dispatcher(), &OcrDispatcher::signalTaskFinishedMain, &receiver,
        [&](const OcrTask& task) { main << task.getIdentifier(); });
    QObject::connect(dispatcher(), &OcrDispatcher::signalTaskFinishedExtensions, &receiver,
        [&](const OcrTask& task) { extensions << task.getIdentifier(); });
    const QImage page = printedPage({QStringLiteral("Short line.")});
    OcrTask forMain(page, {{Ocr::Format_Text, path("a.txt")}}, Ocr::Priority_Normal);
    OcrTask forExtension(page, Ocr::Format_Text, Ocr::Priority_Normal);
    // The second argument picks the signal: false for the main one, true for the extensions' one.
    ASSERT_TRUE(dispatcher()->sendTask(forMain, false));
    ASSERT_TRUE(dispatcher()->sendTask(forExtension, true));
    EXPECT_NE(forMain.getIdentifier(), forExtension.getIdentifier());
    // Waits for the sum of both lists, so a task reported on the wrong signal still ends the wait
    // and is then caught by the comparisons below.
    EXPECT_TRUE(testsupport::eventually(
        [&] { return main.size() + extensions.size() == 2; }, std::chrono::seconds(60)));
    EXPECT_EQ(main, QList<int>{forMain.getIdentifier()});
    EXPECT_EQ(extensions, QList<int>{forExtension.getIdentifier()});
}

TEST_F(TesseractDispatcherTest, ReportsWhatItWritesAndRefusesUnknownFormatsAndLanguages)
{
    // The office formats are the converter's (OfficeFormatsTest).
    EXPECT_EQ(dispatcher()->getSupportedFormats() & ~Ocr::kAllFormats, 0);
    EXPECT_EQ(dispatcher()->getSupportedFormats() & (Ocr::Format_Text | Ocr::Format_Html | Ocr::Format_Pdf),
        Ocr::Format_Text | Ocr::Format_Html | Ocr::Format_Pdf);

    // A bit no format has is refused by its value.
    OcrTask unknown(printedPage(kEnglish), Ocr::Format_Text | (1 << 25), Ocr::Priority_Normal);
    EXPECT_FALSE(dispatcher()->sendTask(unknown, false));
    EXPECT_TRUE(unknown.getError().contains(QString::number(1 << 25))) << unknown.getError().toStdString();

    const QStringList before = dispatcher()->getLanguages();
    QString error;
    // One unknown name rejects the whole list, even though English is valid. An empty list is
    // refused as well, and the comparison at the end shows that neither attempt changed the
    // languages in use.
    EXPECT_FALSE(dispatcher()->setLanguages({QStringLiteral("English"), QStringLiteral("Klingon")}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Klingon"))) << error.toStdString();
    EXPECT_FALSE(dispatcher()->setLanguages({}, &error));
    EXPECT_EQ(dispatcher()->getLanguages(), before);
}

TEST_F(TesseractDispatcherTest, AnEmptyImageFinishesWithAnErrorAndWritesNothing)
{
    OcrTask task(QImage(), {{Ocr::Format_Pdf, path("empty.pdf")}}, Ocr::Priority_Normal);
    // An empty image does not stop the task from being accepted; the failure is reported in the
    // finished task.
    ASSERT_TRUE(dispatcher()->sendTask(task, false));
    dispatcher()->waitForResult(task);
    EXPECT_TRUE(task.getOcrResult().isEmpty());
    EXPECT_FALSE(task.getError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("empty.pdf")));
}

TEST_F(TesseractDispatcherTest, WithoutLanguageDataNothingIsOfferedAndTasksAreRefused)
{
    testsupport::TempDir emptyData;
    const char* previous = std::getenv("TESSDATA_PREFIX");
    // setenv may invalidate the pointer getenv returned, so the text is copied first. After that,
    // previous only tells whether the variable was set at all, because restoring an unset variable
    // as empty would not be the same.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TESSDATA_PREFIX", emptyData.path().c_str(), 1);
    OcrDispatcher::destroy();
    OcrDispatcher* ocr = dispatcher();
    if (previous != nullptr)
        setenv("TESSDATA_PREFIX", saved.c_str(), 1);
    else
        unsetenv("TESSDATA_PREFIX");

    // Initialised means that loading has ended, not that it found anything: this turns true while
    // isOcrAvailable() stays false.
    EXPECT_TRUE(testsupport::eventually([&] { return ocr->isOcrInitialized(); }));
    EXPECT_FALSE(ocr->isOcrAvailable());
    EXPECT_EQ(ocr->getSupportedFormats(), 0);
    EXPECT_TRUE(ocr->getSupportedLanguages().isEmpty());
    OcrTask task(printedPage(kEnglish), Ocr::Format_Text, Ocr::Priority_Normal);
    EXPECT_FALSE(ocr->sendTask(task, false));
    EXPECT_TRUE(task.getError().contains(QStringLiteral("not available"))) << task.getError().toStdString();
    // A task asking for nothing is still taken and finished.
    OcrTask empty(QImage(), QMap<Ocr::EFormat, QString>{}, Ocr::Priority_Normal);
    EXPECT_TRUE(ocr->sendTask(empty, false));
    ocr->waitForResult(empty);
    EXPECT_TRUE(empty.isFinished());
}

} // namespace
