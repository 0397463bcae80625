/*
 * Drives a FileController against a scripted OCR library and checks both what it signals and what
 * it leaves on disk. A test usually scripts m_ocr first (formats, refusals, failing outputs,
 * auto-finish), then starts a processing run or a single save, calls settle(), and reads what was
 * collected in m_progress, m_processed, m_processingFailed, m_saved and m_savingFailed. These
 * collectors keep growing during a test, so loops clear the ones they compare, while other tests
 * count on from the earlier value. With auto-finish off, the test itself decides when a task ends,
 * or cancels it.
 */
#include "FileControllerFixture.h"

#include "scans/output/SaveThreadManager.h"

#include "ocrgate/OcrDispatcher.h"

#include "testsupport/Eventually.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// A file that is missing or cannot be opened reads as an empty array, so comparing with non-empty
// bytes also proves that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so nothing of an earlier file survives. A short write gives
// false, which stops the calling test at its ASSERT_TRUE.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sorts its own copy, for comparing results whose order of arrival is not fixed.
QList<int> sorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

// The types and the files are checked separately because they do not match one to one: with all
// formats on, eight announcements (type 5 twice) stand for nine files. With no OCR format the run
// still makes the two images and a PDF.
TEST_F(FileControllerFixture, ProcessingAnnouncesAndProducesEveryOutputOfTheLibrary)
{
    struct Case {
        const char* name;
        int mask;
        // Output types in the exact order in which they are announced.
        QList<int> progress;
        QStringList files;
    };
    const Case cases[] = {
        {"all formats", Ocr::kAllFormats, {4, 2, 3, 5, 6, 5, 1, 7},
            {"scan.jpg", "scan.png", "scan.txt", "scan.doc", "scan.html", "scan.pdf", "scan.xls", "scan.xml",
                "scan.xlsx"}},
        {"none", 0, {1, 7, 3}, {"scan.jpg", "scan.png", "scan.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's set-up again by hand, so that the count of one sent task below holds
        // in the second case too. The folder behind path() has to outlive this, as files of both
        // cases are read after the loop.
        TearDown();
        SetUp();
        m_progress.clear();
        m_processed.clear();
        // A folder for each case, so that the file list below cannot pick up outputs of the other
        // one.
        const QString folder = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        m_ocr->setSupportedFormats(c.mask);

        controller().startProcessing(scan(), folder + QStringLiteral("/scan"));
        // Compared before settle(), so the announcements must all have been made by the time
        // startProcessing returns.
        EXPECT_EQ(m_progress, c.progress);
        settle();

        QList<int> done;
        for (const auto& processed : m_processed) {
            done << processed.second;
            EXPECT_TRUE(QFileInfo::exists(processed.first)) << processed.first.toStdString();
        }
        // Completions may come in any order, but each announced type has to be reported as often
        // as it was announced, so 5 must appear twice.
        EXPECT_EQ(sorted(done), sorted(c.progress));
        QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        QStringList expected = c.files;
        expected.sort();
        EXPECT_EQ(files, expected);
        // The OCR task is sent even with nothing to produce.
        ASSERT_EQ(m_ocr->sentTasks().size(), 1);
        // Seven of the nine files come from the OCR task; the JPEG and the PNG are not in its map.
        // With mask 0 the map is empty.
        EXPECT_EQ(m_ocr->sentTasks().first().task.getFormatPathMap().size(), c.mask == 0 ? 0 : 7);
        EXPECT_TRUE(m_processingFailed.isEmpty());
    }
    // With every format, the PDF comes from the library, not a saving thread.
    EXPECT_EQ(readAll(path("all formats/scan.pdf")), QByteArray("scripted pdf"));
    EXPECT_TRUE(pdfInfo(path("none/scan.pdf")).contains(QStringLiteral("A4")));
    // The HTML output's image references became absolute file URLs.
    const QString html = QString::fromUtf8(readAll(path("all formats/scan.html")));
    // The folder name holds a space, so the expected URL has "all%20formats" in it; a path pasted
    // in unencoded would not match.
    EXPECT_TRUE(
        html.contains(QStringLiteral("<img src=\"%1/page.png\"")
                          .arg(QUrl::fromLocalFile(path("all formats")).toString(QUrl::FullyEncoded))))
        << html.toStdString();
}

TEST_F(FileControllerFixture, AnEarlierReadOnlyTextOutputIsGoneBeforeTheTaskIsSent)
{
    // The task stays unfinished, so the library cannot have touched scan.txt when its absence is
    // checked. The check comes before settle() for the same reason: the file must be gone once
    // startProcessing returns.
    m_ocr->setAutoFinish(false);
    ASSERT_TRUE(writeFile(path("scan.txt"), "old text"));
    QFile::setPermissions(path("scan.txt"), QFile::ReadOwner);
    controller().startProcessing(scan(), path("scan"));
    EXPECT_FALSE(QFileInfo::exists(path("scan.txt")));
    settle();
}

TEST_F(FileControllerFixture, AFailedSaveIsReportedAndLeavesTheEarlierFileIntact)
{
    ASSERT_TRUE(writeFile(path("blocker"), "a regular file"));
    struct Case {
        const char* name;
        QString target;
        QImage image;
        bool earlierFile;
    };
    const Case cases[] = {
        // Root may write anywhere, but never below a regular file.
        {"folder below a regular file", path("blocker/scan.png"), scan(), false},
        {"pdf folder below a regular file", path("blocker/scan.pdf"), scan(), false},
        {"empty image over a file", path("earlier.png"), QImage(), true},
        {"no encoder for the suffix", path("earlier.nosuchformat"), scan(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_saved.clear();
        m_savingFailed = 0;
        if (c.earlierFile) {
            ASSERT_TRUE(writeFile(c.target, "earlier contents"));
        }

        // True means only that the save was started. The failure comes later, through
        // m_savingFailed.
        EXPECT_TRUE(controller().saveAs(c.image, c.target));
        settle();

        EXPECT_EQ(m_savingFailed, 1);
        EXPECT_TRUE(m_saved.isEmpty());
        if (c.earlierFile) {
            EXPECT_EQ(readAll(c.target), QByteArray("earlier contents"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(c.target));
        }
        // No temporary file of the failed write is left beside the target.
        EXPECT_EQ(QDir(path("")).entryList(QDir::Files).size(), c.earlierFile ? 2 : 1);
        // If earlier.png stayed, the next case would count three files instead of two.
        if (c.earlierFile)
            QFile::remove(c.target);
    }

    // A processing run reports the files it could not write.
    m_ocr->setSupportedFormats(0);
    // Without OCR formats the outputs are the types 1, 7 and 3, and all of them have to fail,
    // since their folder would lie below a regular file.
    controller().startProcessing(scan(), path("blocker/scan"));
    settle();
    QList<int> failed;
    for (const auto& f : m_processingFailed)
        failed << f.second;
    EXPECT_EQ(sorted(failed), sorted({1, 7, 3}));
}

TEST_F(FileControllerFixture, SaveAsWritesTheFormatOfTheSuffix)
{
    // PDF is left out of the mask on purpose: "copy.PDF" then has to be made from the image,
    // without an OCR task.
    m_ocr->setSupportedFormats(Ocr::Format_Text | Ocr::Format_Html);
    ASSERT_TRUE(writeFile(path("old.bmp"), "earlier"));
    QFile::setPermissions(path("old.bmp"), QFile::ReadOwner);
    struct Case {
        const char* name;
        // Direct saves report -1 and saves through OCR report 0.
        int type; // of imageSavingDone
        bool viaOcr;
    };
    const Case cases[] = {
        {"copy.png", -1, false},
        {"copy.JPG", -1, false},
        {"old.bmp", -1, false}, // a read-only earlier file is replaced
        {"copy.PDF", -1, false}, // the library makes no PDF here
        {"copy.txt", 0, true},
        {"copy.html", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_saved.clear();
        // Sent tasks add up over the loop, so each case compares with the count before it: one
        // more for text and HTML, no more for the others.
        const int sentBefore = m_ocr->sentTasks().size();
        const QString target = path(QString::fromLatin1(c.name));
        EXPECT_TRUE(controller().saveAs(scan(), target));
        settle();
        // Comparing the whole list also rules out a second signal for the same save. The path must
        // come back as it was given, upper-case suffix included.
        EXPECT_EQ(m_saved, (QList<QPair<QString, int>>{qMakePair(target, c.type)}));
        EXPECT_EQ(m_ocr->sentTasks().size(), sentBefore + (c.viaOcr ? 1 : 0));
    }
    // The bytes "earlier" do not decode as an image, so a matching size proves that the read-only
    // file was replaced.
    EXPECT_EQ(QImage(path("old.bmp")).size(), scan().size());
    EXPECT_TRUE(pdfInfo(path("copy.PDF")).contains(QStringLiteral("A4")));
    // Only processing runs rewrite image references.
    EXPECT_TRUE(readAll(path("copy.html")).contains("<img src=\"page.png\""));
    EXPECT_EQ(m_savingFailed, 0);
}

TEST_F(FileControllerFixture, SaveAsThroughOcrReportsRefusalAndMissingOutput)
{
    m_ocr->setAcceptTasks(false);
    EXPECT_FALSE(controller().saveAs(scan(), path("refused.txt")));
    m_ocr->setAcceptTasks(true);
    // The task is accepted but its document is not written, so saveAs returns true and the failure
    // shows only after settle().
    m_ocr->setFailing(Ocr::Format_Doc);
    EXPECT_TRUE(controller().saveAs(scan(), path("missing.doc")));
    settle();
    // One failure after two attempts: the refused save was reported by its return value alone and
    // did not raise the signal as well.
    EXPECT_EQ(m_savingFailed, 1);
    EXPECT_TRUE(m_saved.isEmpty());

    // A file left at the path by an earlier save is no proof of this one.
    {
        // The inner scope closes the file, and so flushes it, before the save starts.
        QFile earlier(path("earlier.doc"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier document");
    }
    EXPECT_TRUE(controller().saveAs(scan(), path("earlier.doc")));
    settle();
    // The counter was not reset, so 2 means one further failure.
    EXPECT_EQ(m_savingFailed, 2);
    EXPECT_TRUE(m_saved.isEmpty());
}

TEST_F(FileControllerFixture, TasksThatAreNotPendingChangeNothing)
{
    m_ocr->setAutoFinish(false);
    controller().startProcessing(scan(), path("scan"));
    // The image outputs have to be finished before m_processed is cleared; otherwise a late one
    // could land in the list that is expected to stay empty.
    controller().waitForAllRunningTasks();
    m_processed.clear();
    // Taken before the cancel, because the identifier is needed afterwards to try to finish the
    // dropped task.
    const int cancelled = m_ocr->sentTasks().last().task.getIdentifier();
    controller().cancelOcrTasks();

    // An extension's task finishing on the shared signals.
    OcrTask extension(scan(), {{Ocr::Format_Text, path("ext.txt")}}, Ocr::Priority_Normal);
    // Sent straight to the dispatcher, not through the controller, so its end must not be taken
    // for that of a controller task.
    ASSERT_TRUE(OcrDispatcher::getInstance()->sendTask(extension, true));
    m_ocr->finishTask(extension.getIdentifier());
    EXPECT_FALSE(m_ocr->finishTask(cancelled)); // dropped by the dispatcher

    EXPECT_TRUE(m_processed.isEmpty());
    EXPECT_TRUE(m_processingFailed.isEmpty());
}

TEST_F(FileControllerFixture, AMissingOcrOutputOfAProcessingRunIsReported)
{
    m_ocr->setSupportedFormats(Ocr::Format_Text | Ocr::Format_Xml);
    m_ocr->setFailing(Ocr::Format_Xml);
    controller().startProcessing(scan(), path("scan"));
    settle();
    // Only the XML is listed, with its type 6. The text output of the same task succeeded, so one
    // missing format does not fail the others.
    EXPECT_EQ(m_processingFailed, (QList<QPair<QString, int>>{qMakePair(path("scan.xml"), 6)}));
}

TEST_F(FileControllerFixture, SupportedFileFormatsFollowTheLibrary)
{
    struct Case {
        int mask;
        SupportedFileFormats kinds;
    };
    // XLSX alone adds no kind to the three that are always offered. With all formats on, Excel is
    // listed once and HTML has no kind of its own.
    const Case cases[] = {
        {0, {SupportedFileFormat_Jpeg, SupportedFileFormat_Png, SupportedFileFormat_Pdf}},
        {Ocr::Format_Xlsx, {SupportedFileFormat_Jpeg, SupportedFileFormat_Png, SupportedFileFormat_Pdf}},
        {Ocr::kAllFormats,
            {SupportedFileFormat_Jpeg, SupportedFileFormat_Png, SupportedFileFormat_Pdf,
                SupportedFileFormat_Doc, SupportedFileFormat_Text, SupportedFileFormat_Excel,
                SupportedFileFormat_Xml}},
    };
    for (const Case& c : cases) {
        // The extra bit must not come back: getOcrFormatMask has to return c.mask without it.
        m_ocr->setSupportedFormats(c.mask | 0x40000000);
        EXPECT_EQ(controller().getSupportedFileFormats(), c.kinds) << c.mask;
        EXPECT_EQ(controller().getOcrFormatMask(), c.mask);
    }
    // The suffix is matched without regard to case, and the dot in the folder name "a.b" must not
    // be taken for the start of one.
    EXPECT_EQ(controller().formatForSuffix(QStringLiteral("/a.b/scan.XLSX")), Ocr::Format_Xlsx);
    EXPECT_EQ(controller().formatForSuffix(QStringLiteral("/a.b/scan")), Ocr::Format_None);
}

TEST_F(FileControllerFixture, SavingAndWaitingIsTrueOnlyForAFileReallyWritten)
{
    ASSERT_TRUE(writeFile(path("blocker"), "a regular file"));
    // This file exists before the save that fails, so a mere check for a file at the target would
    // wrongly give true.
    ASSERT_TRUE(writeFile(path("earlier.doc"), "an earlier document"));
    m_ocr->setFailing(Ocr::Format_Doc);
    struct Case {
        const char* name;
        QString target;
        bool written;
    };
    const Case cases[] = {
        {"an image", path("scan.bmp"), true},
        {"an image-only PDF", path("scan.pdf"), true},
        {"a text through OCR", path("scan.txt"), true},
        {"an image below a regular file", path("blocker/scan.png"), false},
        {"an OCR output the library did not write", path("earlier.doc"), false},
    };
    m_ocr->setSupportedFormats(Ocr::Format_Text | Ocr::Format_Doc);
    for (const Case& c : cases) {
        EXPECT_EQ(controller().saveAsAndWait(scan(), c.target), c.written) << c.name;
        if (c.written) {
            EXPECT_GT(QFileInfo(c.target).size(), 0) << c.name;
        }
    }
    // A refused task never ends, so the call has to return false at once instead of waiting for
    // it.
    m_ocr->setAcceptTasks(false);
    EXPECT_FALSE(controller().saveAsAndWait(scan(), path("refused.txt")));
}

TEST_F(FileControllerFixture, ASaveAsThatACancelDropsIsReportedAsFailed)
{
    m_ocr->setAutoFinish(false);
    EXPECT_TRUE(controller().saveAs(scan(), path("dropped.txt")));
    controller().cancelOcrTasks();
    // Checked without settle(): the failure must have been reported when cancelOcrTasks returns.
    EXPECT_EQ(m_savingFailed, 1);
    EXPECT_TRUE(m_saved.isEmpty());

    // Waiting for a save that a new scan's processing cancels ends too.
    QTimer::singleShot(0, &controller(), [this] { controller().cancelOcrTasks(); });
    EXPECT_FALSE(controller().saveAsAndWait(scan(), path("waited.txt")));
    EXPECT_EQ(m_savingFailed, 2);
}
