/*
 * Takes drawn pages through the dispatcher to finished office files, and drives OfficeConverter
 * alone where cell quoting or the time limit is the point. The dispatcher is one shared instance
 * that settles on its converter when it is built. Tests that need another converter, or none,
 * therefore destroy it, change PATH, and build it again before PATH is restored. Files go to the
 * fixture's own folder, and shell scripts take the converter's place where it has to fail or hang.
 */
#include "OfficeConverter.h"
#include "PrintedPage.h"

#include "ocrgate/OcrDispatcher.h"

#include "testsupport/OfficeFiles.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// These are 42 words in lines of 10, 12, 9 and 11. A score of 0.9 therefore needs 38 of them (38 /
// 42 = 0.905) and tolerates four misread words.
const QStringList kLetter{
    QStringLiteral("Dear neighbours, the garden party starts on Saturday at noon."),
    QStringLiteral("Please bring a chair, a salad or a cake, and good weather."),
    QStringLiteral("Children may play football behind the old chestnut tree."),
    QStringLiteral("Music stops at ten so that everybody can sleep in peace."),
};

// A shell script standing in for the converter.
void writeScript(const QString& path, const char* body)
{
    // An ASSERT in a helper leaves the helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(body);
    script.close();
    // The script is started as a program, which needs the execute bit.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class OfficeFormatsTest : public ::testing::Test {
protected:
    // The instance would otherwise outlive the test and carry its converter into the next one.
    // GoogleTest destroys the fixture's members after TearDown, so the dispatcher is gone before
    // m_folder is.
    void TearDown() override { OcrDispatcher::destroy(); }

    OcrDispatcher* dispatcher() { return OcrDispatcher::getInstance(); }
    QString path(const QString& name) const
    {
        return QString::fromStdString((m_folder / name.toStdString()).string());
    }

    testsupport::TempDir m_folder;
};

TEST_F(OfficeFormatsTest, WritesTheRecognisedPageAsFilesOfficeProgramsOpen)
{
    // Stops here when no converter is installed, since the checks below would then fail without
    // naming the cause.
    ASSERT_FALSE(ocrgate::OfficeConverter::findProgram().isEmpty())
        << "scripts/install-deps installs the converter";
    EXPECT_EQ(dispatcher()->getSupportedFormats(), Ocr::kAllFormats);

    struct Case {
        Ocr::EFormat format;
        const char* mimeType;
        QStringList (*rows)(const QString&, QChar); // a workbook's rows; none for the document
    };
    const Case cases[] = {
        {Ocr::Format_Doc, "application/msword", nullptr},
        {Ocr::Format_Xls, "application/vnd.ms-excel", testsupport::xlsRows},
        {Ocr::Format_Xlsx, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
            testsupport::xlsxRows},
        {Ocr::Format_Xml, "text/xml", testsupport::spreadsheetXmlRows},
    };
    // Text is requested along with the four office formats, so a single task has to deliver both
    // kinds of output.
    QMap<Ocr::EFormat, QString> outputs{{Ocr::Format_Text, path(QStringLiteral("page.txt"))}};
    for (const Case& c : cases)
        outputs.insert(c.format, path(QStringLiteral("page.") + Ocr::formatSuffix(c.format)));
    OcrTask task(printedPage(kLetter), outputs, Ocr::Priority_Normal);
    ASSERT_TRUE(dispatcher()->sendTask(task, false)) << task.getError().toStdString();
    dispatcher()->waitForResult(task);
    EXPECT_TRUE(task.getError().isEmpty()) << task.getError().toStdString();
    // QMap sorts by key, so the two lists agree whatever the order of insertion. A format that
    // could not be written has no entry in the results.
    EXPECT_EQ(task.getOcrResult().keys(), outputs.keys());

    for (const Case& c : cases) {
        const QString file = outputs.value(c.format);
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(testsupport::mimeTypeOf(file), QLatin1String(c.mimeType));
        if (!c.rows) {
            const QString text = testsupport::wordDocumentText(file);
            EXPECT_GE(wordsFound(kLetter, text), 0.9) << text.toStdString();
            continue;
        }
        // One row per line of the page, one cell per word.
        const QStringList rows = c.rows(file, QLatin1Char('\t'));
        // The page has four lines, so four rows are expected; lines that were merged or split
        // change the count.
        EXPECT_EQ(rows.size(), kLetter.size()) << rows.join(QLatin1Char('\n')).toStdString();
        EXPECT_GE(wordsFound(kLetter, rows.join(QLatin1Char(' '))), 0.9)
            << rows.join(QLatin1Char('\n')).toStdString();
        // EXPECT_EQ above does not end the test, and first() must not be called on an empty list.
        // The first line has 10 words, so 8 cells leave room for two wrong joins, while a line put
        // whole into one cell gives 1.
        if (!rows.isEmpty()) {
            EXPECT_GE(rows.first().split(QLatin1Char('\t')).size(), 8) << rows.first().toStdString();
        }
    }
}

TEST_F(OfficeFormatsTest, AWordThatLooksLikeAFormulaStaysAWord)
{
    ocrgate::OfficeConverter converter(ocrgate::OfficeConverter::findProgram());
    const QString source = path(QStringLiteral("cells.csv"));
    QFile csv(source);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // CSV quoting at work: the comma inside quotes stays in its cell, and each doubled quote
    // stands for one. A cell taken for a formula would come back as 2 instead of =1+1, and one
    // taken for a number as 42 instead of 0042.
    csv.write("\"=1+1\",\"a,b\",\"say \"\"hi\"\"\",\"0042\",\"Straße\"\n");
    // Closing flushes QFile's buffer, so the converter finds the whole line on disk.
    csv.close();
    const QString target = path(QStringLiteral("cells.xlsx"));
    const QString error = converter.convert(source, Ocr::Format_Xlsx, target);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(testsupport::xlsxRows(target, QLatin1Char('\t')),
        QStringList{QStringLiteral("=1+1\ta,b\tsay \"hi\"\t0042\tStraße")});
}

TEST_F(OfficeFormatsTest, WithoutTheConverterTheOtherFormatsStillSaveAndTheOfficeOnesAreNotOffered)
{
    testsupport::TempDir noPrograms;
    // getInstance() would hand back an existing dispatcher, so any earlier one has to go before
    // PATH changes.
    OcrDispatcher::destroy();
    OcrDispatcher* ocr = nullptr;
    {
        const testsupport::ScopedEnvironment hidden("PATH", noPrograms.path().string());
        ocr = dispatcher();
    }
    // What is offered is known at once; the language data loads on the
    // worker before its first task, however long a busy machine makes that.
    EXPECT_EQ(ocr->getSupportedFormats(), Ocr::Format_Text | Ocr::Format_Html | Ocr::Format_Pdf);

    for (Ocr::EFormat format : {Ocr::Format_Doc, Ocr::Format_Xls, Ocr::Format_Xlsx, Ocr::Format_Xml}) {
        const QString suffix = Ocr::formatSuffix(format);
        SCOPED_TRACE(suffix.toStdString());
        // Text could be written without a converter, but one format that is not offered makes
        // sendTask refuse the whole task. The error then names that format's suffix.
        OcrTask task(printedPage(kLetter),
            {{Ocr::Format_Text, path(QStringLiteral("t.txt"))},
                {format, path(QStringLiteral("t.") + suffix)}},
            Ocr::Priority_Normal);
        EXPECT_FALSE(ocr->sendTask(task, false));
        EXPECT_TRUE(task.getError().contains(suffix)) << task.getError().toStdString();
    }
    OcrTask text(
        printedPage(kLetter), {{Ocr::Format_Text, path(QStringLiteral("t.txt"))}}, Ocr::Priority_Normal);
    ASSERT_TRUE(ocr->sendTask(text, false));
    ocr->waitForResult(text);
    // The language data is loaded before the first task runs, so a finished task implies that
    // initialisation is over.
    EXPECT_TRUE(ocr->isOcrInitialized());
    EXPECT_TRUE(text.getError().isEmpty()) << text.getError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("t.txt"))));
}

TEST_F(OfficeFormatsTest, AFailingConverterFailsItsFormatAlone)
{
    // A converter that exits without writing anything, saying why as its last words.
    ASSERT_NO_FATAL_FAILURE(writeScript(path(QStringLiteral("soffice")),
        "#!/bin/sh\necho starting\necho 'user installation could not be completed' >&2\nexit 3\n"));
    OcrDispatcher::destroy();
    OcrDispatcher* ocr = nullptr;
    {
        // PATH is restored before the task runs, so the failing script is used because the
        // dispatcher found it while being built.
        const testsupport::ScopedEnvironment onlyFailing("PATH", m_folder.path().string());
        ocr = dispatcher();
    }
    // Formats are offered once a converter is found; that it does not work shows up when a task
    // runs.
    ASSERT_EQ(ocr->getSupportedFormats(), Ocr::kAllFormats);
    const QMap<Ocr::EFormat, QString> outputs{{Ocr::Format_Text, path(QStringLiteral("f.txt"))},
        {Ocr::Format_Doc, path(QStringLiteral("f.doc"))}, {Ocr::Format_Xlsx, path(QStringLiteral("f.xlsx"))}};
    OcrTask task(printedPage(kLetter), outputs, Ocr::Priority_Normal);
    ASSERT_TRUE(ocr->sendTask(task, false));
    ocr->waitForResult(task);
    EXPECT_EQ(task.getOcrResult().keys(), QList<Ocr::EFormat>{Ocr::Format_Text});
    EXPECT_TRUE(task.getError().contains(QStringLiteral("doc"))) << task.getError().toStdString();
    EXPECT_TRUE(task.getError().contains(QStringLiteral("xlsx"))) << task.getError().toStdString();
    // The script prints "starting" to standard output and the reason to standard error. The reason
    // has to follow the exit code directly, so the first line must not appear between them.
    EXPECT_TRUE(
        task.getError().contains(QStringLiteral("(exit code 3): user installation could not be completed")))
        << task.getError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(outputs.value(Ocr::Format_Text)));
    EXPECT_FALSE(QFileInfo::exists(outputs.value(Ocr::Format_Doc)));
}

TEST_F(OfficeFormatsTest, AConverterThatHangsIsStoppedAtItsTimeOut)
{
    const QString hanging = path(QStringLiteral("hanging-soffice"));
    // exec turns the shell itself into sleep, so stopping the started process leaves no sleeping
    // child behind.
    ASSERT_NO_FATAL_FAILURE(writeScript(hanging, "#!/bin/sh\nexec sleep 600\n"));
    // The second argument is the time limit, which spares the test the script's 600 seconds.
    ocrgate::OfficeConverter converter(hanging, 300);
    // any.html does not exist, which makes no difference to a script that ignores its arguments.
    const QString error
        = converter.convert(path(QStringLiteral("any.html")), Ocr::Format_Doc, path(QStringLiteral("x.doc")));
    EXPECT_TRUE(error.contains(QStringLiteral("did not finish"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.doc"))));
}

} // namespace
