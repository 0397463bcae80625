// A scan handed to the Dropbox folder: the files that land there, their
// numbers, and what the host is told.

#include "dropbox/DropboxPlugin.h"

#include "HandOffFixture.h"
#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"
#include "testsupport/Eventually.h"
#include "testsupport/OfficeFiles.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>

namespace {

// Starts each test with a client in place: its folder exists, the last line of host.db names it,
// and the scripted OCR has bytes to write for a document.
class DropboxHandOffTest : public HandOffFixture {
protected:
    DropboxHandOffTest()
    {
        m_client = home() + QStringLiteral("/Dropbox");
        QDir().mkpath(m_client);
        QDir().mkpath(home() + QStringLiteral("/.dropbox"));
        QFile db(home() + QStringLiteral("/.dropbox/host.db"));
        // EXPECT, because the ASSERT macros return a value expression and do not compile in a
        // constructor.
        EXPECT_TRUE(db.open(QIODevice::WriteOnly));
        db.write("0123abcd\n" + m_client.toUtf8().toBase64() + "\n");
        m_image.fill(Qt::darkGreen);
        ocr().setOutput(Ocr::Format_Doc, "document bytes");
    }

    // Builds the path only and creates nothing. A sub ending in a slash, such as "images/", can
    // have a file name appended directly.
    QString folder(const QString& sub) const { return m_client + QStringLiteral("/Quillpad/") + sub; }
    static void touch(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString m_client;
    QImage m_image{64, 48, QImage::Format_RGB32};
};

// Records what a plugin tells its host. It has to be made before execute, since a spy misses
// signals sent before it was connected.
struct Report {
    explicit Report(DropboxPlugin& plugin)
        : messages(&plugin, &PluginNotThreaded::signalShowMsg)
        , executed(&plugin, &PluginNotThreaded::signalExecuted)
    {
    }
    QSignalSpy messages;
    QSignalSpy executed;
};

} // namespace

// Numbering starts one above the count of visible entries and goes up past names in use. Three
// images give 4; two hidden files and one visible give 2; with "Image 3" and "Image 4" present the
// count gives 3, both 3 and 4 are taken, and 5 is used. Documents are counted in their own folder,
// so they start at 1 in each row.
TEST_F(DropboxHandOffTest, TheFirstRunMakesTheFoldersAndNumbersSkipVisibleEntriesAndTakenNames)
{
    const struct {
        const char* name;
        QStringList existingImages; // present before the run
        QString image; // the file the run adds
        QString document;
    } cases[] = {
        {"first run", {}, QStringLiteral("Quillpad Image 1.jpg"), QStringLiteral("Quillpad 1.doc")},
        {"three visible entries", {"a.jpg", "b.jpg", "c.jpg"}, QStringLiteral("Quillpad Image 4.jpg"),
            QStringLiteral("Quillpad 1.doc")},
        {"hidden files do not count", {".a", ".b", "a.jpg"}, QStringLiteral("Quillpad Image 2.jpg"),
            QStringLiteral("Quillpad 1.doc")},
        {"taken names are skipped", {"Quillpad Image 3.jpg", "Quillpad Image 4.jpg"},
            QStringLiteral("Quillpad Image 5.jpg"), QStringLiteral("Quillpad 1.doc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole target folder goes, so the run has to create it again and no files of the
        // previous row enter the count.
        QDir(m_client + QStringLiteral("/Quillpad")).removeRecursively();
        for (const QString& name : c.existingImages)
            touch(folder(QStringLiteral("images/")) + name);
        DropboxPlugin plugin(QStringLiteral("Dropbox"), QStringLiteral("DropBox"));
        Report report(plugin);
        plugin.execute(m_image);
        // The run may end after execute has returned, so the test waits for the executed signal.
        // The message must have been sent by then, as it is checked without another wait.
        ASSERT_TRUE(testsupport::eventually([&] { return report.executed.size() == 1; }));
        ASSERT_EQ(report.messages.size(), 1);
        EXPECT_EQ(report.messages[0][0].toString(), QStringLiteral("Files synchronized with Dropbox."));
        EXPECT_FALSE(report.messages[0][1].toBool());

        QImageReader reader(folder(QStringLiteral("images/")) + c.image);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), m_image.size());
        QFile document(folder(QStringLiteral("docs/")) + c.document);
        ASSERT_TRUE(document.open(QIODevice::ReadOnly));
        EXPECT_EQ(document.readAll(), QByteArray("document bytes"));
        // QDir::Files without QDir::Hidden leaves out dot files, so the expected count takes only
        // names without a leading dot, plus the new image: for ".a", ".b" and "a.jpg" that is 1 +
        // 1.
        EXPECT_EQ(QDir(folder(QStringLiteral("images/"))).entryList(QDir::Files).size(),
            c.existingImages.filter(QRegExp("^[^.]")).size() + 1);
        // last() must not be called on an empty list, hence the ASSERT before it.
        ASSERT_FALSE(ocr().sentTasks().isEmpty());
        EXPECT_TRUE(ocr().sentTasks().last().forExtensions);
    }
}

// The row without a client has to stay last: it deletes the client's folder and nothing makes it
// again. host.db remains, so "no client" means here that the configured folder does not exist.
TEST_F(DropboxHandOffTest, OutcomesReachTheHostAsOneMessageAndTheExecutedSignal)
{
    const struct {
        const char* name;
        bool client;
        bool ocr;
        bool docFails;
        QString message;
        bool imageWritten;
        bool documentWritten;
    } cases[] = {
        {"no OCR: the image alone", true, false, false, QStringLiteral("Files synchronized with Dropbox."),
            true, false},
        {"the document was not written", true, true, true, QStringLiteral("Unable to sync with Dropbox."),
            true, false},
        {"no client", false, true, false, QStringLiteral("Please install Dropbox on your computer."), false,
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_client + QStringLiteral("/Quillpad")).removeRecursively();
        if (!c.client)
            QDir(m_client).removeRecursively();
        ocr().setAvailable(c.ocr);
        if (c.docFails)
            ocr().setFailing(Ocr::Format_Doc);
        // The opened pages are compared as a whole list below, so none from the previous row may
        // be left.
        runner().clear();
        auto settings = platform::settings::openStore(QSettings::UserScope,
            QString::fromUtf8(Definitions::applicationName_VevoVu), QStringLiteral("extensions/DropBox"));
        // A page of the test's own shows that the address is taken from the settings.
        settings->setValue(QStringLiteral("DOWNLOAD_PAGE"), QStringLiteral("https://127.0.0.1:9/install"));
        ASSERT_TRUE(platform::settings::commit(*settings));

        DropboxPlugin plugin(QStringLiteral("Dropbox"), QStringLiteral("DropBox"));
        Report report(plugin);
        plugin.execute(m_image);
        ASSERT_TRUE(testsupport::eventually([&] { return report.executed.size() == 1; }));
        ASSERT_EQ(report.messages.size(), 1);
        EXPECT_EQ(report.messages[0][0].toString(), c.message);
        // The image does not depend on the document: it stays in the folder even when the run is
        // reported as failed.
        EXPECT_EQ(QFileInfo::exists(folder(QStringLiteral("images/Quillpad Image 1.jpg"))), c.imageWritten);
        EXPECT_EQ(QFileInfo::exists(folder(QStringLiteral("docs/Quillpad 1.doc"))), c.documentWritten);
        EXPECT_EQ(openedUrls(),
            c.client ? QList<QUrl>() : QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:9/install"))});
    }
}

// With automatic finishing off, both tasks are pending until the test finishes them one by one.
// The second run therefore gets its document name while the first document is still outstanding,
// and the two names must differ all the same.
TEST_F(DropboxHandOffTest, ARunStartedWhileAnotherWaitsReplacesItAndReportsOnce)
{
    ocr().setAutoFinish(false);
    DropboxPlugin plugin(QStringLiteral("Dropbox"), QStringLiteral("DropBox"));
    Report report(plugin);
    plugin.execute(m_image);
    plugin.execute(m_image);
    ASSERT_EQ(ocr().sentTasks().size(), 2);
    // This is the replaced run's task. Its end must cause no report, so the silence is watched for
    // a while instead of being checked once.
    ASSERT_TRUE(ocr().finishTask(ocr().sentTasks()[0].task.getIdentifier()));
    EXPECT_TRUE(testsupport::keepsHolding([&] { return report.messages.isEmpty(); }));
    ASSERT_TRUE(ocr().finishTask(ocr().sentTasks()[1].task.getIdentifier()));
    ASSERT_TRUE(testsupport::eventually([&] { return report.executed.size() == 1; }));
    EXPECT_EQ(report.messages.size(), 1);

    // Once finished, the connection is gone: a later run reports once.
    plugin.execute(m_image);
    // The list of sent tasks keeps growing over the runs, so the third run's task has index 2.
    ASSERT_TRUE(ocr().finishTask(ocr().sentTasks()[2].task.getIdentifier()));
    ASSERT_TRUE(testsupport::eventually([&] { return report.executed.size() == 2; }));
    EXPECT_TRUE(testsupport::keepsHolding([&] { return report.messages.size() == 2; }));
    // The replaced run's image is kept: three runs, three images.
    EXPECT_EQ(QDir(folder(QStringLiteral("images/"))).entryList(QDir::Files).size(), 3);
    // Each run's document has a name of its own.
    EXPECT_EQ(QDir(folder(QStringLiteral("docs/"))).entryList(QDir::Files),
        QStringList({QStringLiteral("Quillpad 1.doc"), QStringLiteral("Quillpad 2.doc"),
            QStringLiteral("Quillpad 3.doc")}));
}

// With the real OCR library the hand-off writes what a user opens: the image
// and a Word document holding the page's text.
TEST_F(DropboxHandOffTest, TheRealOcrLibraryPutsTheImageAndAWordDocumentIntoTheFolder)
{
    OcrDispatcher::destroy(); // the library's own dispatcher in place of the scripted one
    ASSERT_TRUE(testsupport::eventually(
        [] { return OcrDispatcher::getInstance()->isOcrInitialized(); }, std::chrono::seconds(60)));
    ASSERT_NE(OcrDispatcher::getInstance()->getSupportedFormats() & Ocr::Format_Doc, 0)
        << "scripts/install-deps installs the office converter";
    const QStringList lines{QStringLiteral("Minutes of the allotment society meeting in spring."),
        QStringLiteral("Members agreed to repair the fence behind the orchard.")};
    // At 300 dpi, 2480 pixels are about 210 mm, the width of an A4 page.
    QImage page(2480, 500, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811); // 300 dpi
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page is handed to the plugin.
        QPainter painter(&page);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(50);
        painter.setFont(font);
        painter.drawText(200, 200, lines[0]);
        painter.drawText(200, 290, lines[1]);
    }

    DropboxPlugin plugin(QStringLiteral("Dropbox"), QStringLiteral("DropBox"));
    Report report(plugin);
    plugin.execute(page);
    ASSERT_TRUE(
        testsupport::eventually([&] { return report.executed.size() == 1; }, std::chrono::seconds(240)));
    ASSERT_EQ(report.messages.size(), 1);
    EXPECT_EQ(report.messages[0][0].toString(), QStringLiteral("Files synchronized with Dropbox."));
    EXPECT_EQ(
        QImageReader(folder(QStringLiteral("images/Quillpad Image 1.jpg"))).format(), QByteArray("jpeg"));
    const QString document = folder(QStringLiteral("docs/Quillpad 1.doc"));
    // Checks the file's type itself, since the ending .doc alone proves nothing about the content.
    EXPECT_EQ(testsupport::mimeTypeOf(document), QStringLiteral("application/msword"));
    const QString text = testsupport::wordDocumentText(document).toLower();
    // The full stops would leave empty parts at the end of a line; those are skipped so that they
    // do not count as words.
    const QStringList words = lines.join(QLatin1Char(' '))
                                  .toLower()
                                  .split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts);
    const auto found
        = std::count_if(words.begin(), words.end(), [&](const QString& word) { return text.contains(word); });
    // Allows for a recognition error: the two lines have 17 words, so 16 found words pass (0.94)
    // and 15 do not (0.88). A word that occurs several times counts each time.
    EXPECT_GE(double(found) / words.size(), 0.9) << text.toStdString();
}
