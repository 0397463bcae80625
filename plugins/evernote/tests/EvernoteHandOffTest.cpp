// A scan handed to the Evernote client: the command it gets, the files it
// reads, what the user is told, and what is left afterwards.

#include "evernote/EvernotePlugin.h"

#include "HandOffFixture.h"
#include "hubline/PluginKeys.h"

#include <QBuffer>
#include <QImageReader>
#include <QSignalSpy>

namespace {

// Quotes, a backslash, place markers and something like a switch: text that would be changed or
// misread if it went through a command line or QString::arg instead of a file.
const QByteArray kNoteText = "He said \"%1\" and C:\\path %3 -- /a x";
const QString kClient = QStringLiteral("/opt/evernote/bin/evernote");

class EvernoteHandOffTest : public HandOffFixture {
protected:
    EvernoteHandOffTest()
    {
        m_image.fill(Qt::darkBlue);
        // Tasks do not finish by themselves, so the plugin has to wait for its result before it
        // uses the text file.
        ocr().setAutoFinish(false);
        ocr().setOutput(Ocr::Format_Text, kNoteText);
    }
    QImage m_image{50, 40, QImage::Format_RGB32};
};

} // namespace

// The short format depends on the default locale, so it is set to en_US, where the date reads
// 12/21/26; the slashes, colon and spaces then turn into dashes.
TEST_F(EvernoteHandOffTest, TheImageBaseNameIsScanAndTheShortTimeWithoutSpecialCharacters)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(EvernotePlugin::makeNiceFilename(QDateTime(QDate(2026, 12, 21), QTime(10, 34))),
        QStringLiteral("Scan-12-21-26-10-34-AM"));
    // The default locale applies to the whole process and would otherwise carry over into later
    // tests.
    QLocale::setDefault(QLocale::c());
}

TEST_F(EvernoteHandOffTest, TheClientGetsTheNoteAsSeparateArgumentsAndOutcomesAreTold)
{
    const struct {
        const char* name;
        bool installed;
        bool ocr;
        int exitCode;
        QString message;
        bool filesKept;
    } cases[] = {
        {"note made", true, true, 0, QStringLiteral("Files synchronized with Evernote."), false},
        {"no OCR: a blank note text", true, false, 0, QStringLiteral("Files synchronized with Evernote."),
            false},
        {"the client fails", true, true, 3, QStringLiteral("Unable to sync with Evernote."), true},
        {"no client", false, true, 0, QStringLiteral("Please install Evernote on your computer."), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row with the failing client leaves its two files behind; they would spoil the empty
        // folder expected in the next row.
        for (const QString& name : tempFiles())
            QFile::remove(QDir(tempDir()).filePath(name));
        runner().clear();
        if (c.installed)
            runner().addInstalledProgram(QStringLiteral("evernote"), kClient);
        else
            runner().addInstalledProgram(QStringLiteral("evernote"), QString());
        handoff::CommandResult result;
        result.started = result.finished = true;
        result.exitCode = c.exitCode;
        runner().setResult(kClient, result);
        ocr().setAvailable(c.ocr);
        QStringList seen;
        QByteArray textSeen;
        QSize imageSeen;
        // The files are read while the client is supposedly running, because the plugin deletes
        // them after a success. Argument 2 is the text file and 8 the image; value() returns an
        // empty string if the list is shorter.
        runner().setOnRun([&](const handoff::RecordingCommandRunner::Call& call) {
            seen = call.arguments;
            QFile text(call.arguments.value(2));
            if (text.open(QIODevice::ReadOnly))
                textSeen = text.readAll();
            imageSeen = QImageReader(call.arguments.value(8)).size();
        });

        EvernotePlugin plugin(QStringLiteral("Evernote"), QStringLiteral("Evernote"));
        QSignalSpy messages(&plugin, &PluginThreaded::signalShowMsg);
        plugin.execute(m_image);
        // execute returns only when the run is over, so the message is checked without waiting.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0][0].toString(), c.message);
        if (!c.installed) {
            EXPECT_TRUE(seen.isEmpty());
            EXPECT_EQ(openedUrls(), QList<QUrl>{QUrl(QStringLiteral("https://evernote.com/download"))});
            EXPECT_TRUE(tempFiles().isEmpty());
            // No command was run, so there are no arguments to check.
            continue;
        }
        ASSERT_EQ(seen.size(), 9);
        EXPECT_EQ(seen[0], QStringLiteral("createNote"));
        EXPECT_EQ(seen[1], QStringLiteral("/s"));
        EXPECT_EQ(seen[3], QStringLiteral("/i"));
        EXPECT_EQ(seen[4], QStringLiteral("Evernote"));
        EXPECT_EQ(seen[5], QStringLiteral("/t"));
        EXPECT_EQ(seen[7], QStringLiteral("/a"));
        // absolutePath() has no slash at the end while tempDir() has one, hence the added
        // character.
        EXPECT_EQ(QFileInfo(seen[2]).absolutePath() + QLatin1Char('/'), tempDir());
        EXPECT_EQ(QFileInfo(seen[8]).absolutePath() + QLatin1Char('/'), tempDir());
        EXPECT_TRUE(QFileInfo(seen[8]).fileName().startsWith(QStringLiteral("Scan-")));
        EXPECT_EQ(imageSeen, m_image.size());
        // The text reaches the client unchanged, quotes, backslashes and markers included.
        EXPECT_EQ(textSeen, c.ocr ? kNoteText : QByteArray(" "));
        // The two files kept are the image and the text.
        EXPECT_EQ(tempFiles().size(), c.filesKept ? 2 : 0);
    }
}

TEST_F(EvernoteHandOffTest, TheProposedQualityIsStoredAndUsedForTheImage)
{
    runner().addInstalledProgram(QStringLiteral("evernote"), kClient);
    QByteArray written;
    // The callback stays set for both runs below, and each one overwrites the bytes of the run
    // before.
    runner().setOnRun([&](const handoff::RecordingCommandRunner::Call& call) {
        QFile image(call.arguments.value(8));
        ASSERT_TRUE(image.open(QIODevice::ReadOnly));
        written = image.readAll();
    });
    // Encodes the same image in memory for comparison. Equal bytes show which quality was used, as
    // different settings give different JPEG data.
    auto encoded = [&](int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        m_image.save(&buffer, "JPEG", quality);
        return bytes;
    };
    EvernotePlugin plugin(QStringLiteral("Evernote"), QStringLiteral("Evernote"));
    EXPECT_EQ(plugin.getImageQuality(), 75u);
    plugin.execute(m_image);
    EXPECT_EQ(written, encoded(75));

    plugin.setAttribute(PluginKeys::PROPOSED_IMG_QUALITY, 90);
    plugin.setAttribute(PluginKeys::STAY_ALWAYS_ON_TOP, 1); // ignored
    // A second plugin object sees the 90 as well, so the value is in the settings store and not
    // just in the object it was set on.
    EXPECT_EQ(EvernotePlugin(QStringLiteral("Evernote"), QStringLiteral("Evernote")).getImageQuality(), 90u);
    plugin.execute(m_image);
    EXPECT_EQ(written, encoded(90));
}
