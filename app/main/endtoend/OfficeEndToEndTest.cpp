// The recognised page saved as office documents and as a web page, as a
// user saves them through the save dialog after a scan of the simulator's
// page: each file read back by a reader of its own, and the saved web page
// still showing its own picture once the program's cache is gone.

#include "OcrProgramTest.h"

#include "logbook/PathsPool.h"
#include "scans/output/ConfigIO.h"
#include "testsupport/OfficeFiles.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

// The picture a saved page shows: its first image reference, resolved
// against the page's folder.
QImage shownPicture(const QString& page)
{
    const QRegularExpressionMatch src
        = QRegularExpression(QStringLiteral("<img src=\"([^\"]*)\"")).match(readText(page));
    if (!src.hasMatch())
        return QImage();
    const QUrl shown = QUrl::fromLocalFile(QFileInfo(page).absolutePath() + QLatin1Char('/'))
                           .resolved(QUrl(src.captured(1)));
    return shown.isLocalFile() ? QImage(shown.toLocalFile()) : QImage();
}

class OfficeEndToEnd : public OcrProgramTest {
protected:
    OfficeEndToEnd()
        : OcrProgramTest("OfficeEndToEnd")
    {
    }

    // A scan of part of the page, accepted, with every row of the strip on.
    void scanUntilEveryRowShows()
    {
        scanAndAccept([](std::uint32_t frames) { return frames >= 40; });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(pump(
            [&] {
                for (int r = RowJpeg; r <= RowPng; ++r)
                    if (!rowShowsItsFile(r))
                        return false;
                return true;
            },
            180s));
    }

    QString userFolder() const { return QDir(QDir::homePath()).filePath(QStringLiteral("Scans")); }
    QString userFile(const char* name) const { return QDir(userFolder()).filePath(QLatin1String(name)); }
    void useUserFolder()
    {
        ASSERT_TRUE(QDir().mkpath(userFolder()));
        ASSERT_TRUE(ConfigIO().setSavePath(userFolder()));
    }
};

} // namespace

TEST_F(OfficeEndToEnd, AWordDocumentAndTheWorkbooksSavedAfterAScanHoldThePagesWordsLineByLine)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(scanUntilEveryRowShows());
    savePicture(m_window, "main-window-every-row.png");
    const QStringList expected = sweptPageWords();
    ASSERT_GE(expected.size(), 20) << "the swept part of the page carries words";
    const QStringList textLines = readText(producedFile(RowText)).split(QLatin1Char('\n'));
    const auto lines = std::count_if(
        textLines.begin(), textLines.end(), [](const QString& line) { return !line.trimmed().isEmpty(); });
    ASSERT_GT(lines, 2);
    ASSERT_NO_FATAL_FAILURE(useUserFolder());

    struct Case {
        const char* name;
        const char* mimeType;
        QStringList (*rows)(const QString&, QChar); // a workbook's rows; none for the document
    };
    const Case cases[] = {
        {"letter.doc", "application/msword", nullptr},
        {"table.xls", "application/vnd.ms-excel", testsupport::xlsRows},
        {"table.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
            testsupport::xlsxRows},
        {"table.xml", "text/xml", testsupport::spreadsheetXmlRows},
    };
    for (const Case& c : cases) {
        const QString file = userFile(c.name);
        SCOPED_TRACE(c.name);
        saveThroughTheDialog(file);
        EXPECT_EQ(testsupport::mimeTypeOf(file), QLatin1String(c.mimeType));
        const QStringList rows
            = c.rows ? c.rows(file, QLatin1Char(' ')) : QStringList{testsupport::wordDocumentText(file)};
        const QStringList found = wordsOf(rows.join(QLatin1Char(' ')));
        EXPECT_GE(foundShare(expected, found), 0.9)
            << "expected: " << expected.join(QLatin1Char(' ')).toStdString()
            << "\nfound: " << found.join(QLatin1Char(' ')).toStdString();
        if (c.rows) {
            EXPECT_EQ(rows.size(), int(lines)) << "one row per recognised line";
        }
        QFile::remove(outputPath(c.name));
        QFile::copy(file, outputPath(c.name));
    }
}

TEST_F(OfficeEndToEnd, ASavedWebPageShowsItsOwnPictureAfterTheCacheIsClearedAndASecondScanIsSaved)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(scanUntilEveryRowShows());
    ASSERT_NO_FATAL_FAILURE(useUserFolder());
    const QString first = userFile("first.html");
    saveThroughTheDialog(first);
    const QImage firstPicture = shownPicture(first);
    ASSERT_FALSE(firstPicture.isNull()) << readText(first).left(800).toStdString();
    EXPECT_TRUE(QFileInfo::exists(userFile("first_page.png")));
    EXPECT_EQ(firstPicture.size(), QImage(producedFile(RowPng)).size());

    // The cache goes; the next scan, further along the page, is saved.
    const QString temp = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    ASSERT_TRUE(QDir(temp + QStringLiteral("/FilePreview_")).removeRecursively());
    ASSERT_NO_FATAL_FAILURE(scanUntilEveryRowShows());
    const QString second = userFile("second.html");
    saveThroughTheDialog(second);
    ASSERT_FALSE(shownPicture(second).isNull());
    EXPECT_EQ(shownPicture(first), firstPicture) << "the first page still shows its own picture";
    // The saved page and its picture, for a reader to open.
    for (const char* name : {"first.html", "first_page.png"}) {
        QFile::remove(outputPath(name));
        QFile::copy(userFile(name), outputPath(name));
    }
    savePicture(m_window, "main-window-second-scan.png");
}
