// A scan handed to the mail program: which program is asked, with what, and
// the attachment it is given.

#include "mail/MacMailPlugin.h"
#include "mail/Mailer.h"

#include "HandOffFixture.h"
#include "hubline/PluginKeys.h"
#include "settings/TypedSettings.h"

#include <QImageReader>

using Call = handoff::RecordingCommandRunner::Call;
using Kind = handoff::RecordingCommandRunner::Kind;

namespace {

// These paths are given to the recording runner as installed programs and are expected back in its
// calls.
const QString kThunderbird = QStringLiteral("/usr/bin/thunderbird");
const QString kXdgEmail = QStringLiteral("/usr/bin/xdg-email");

// The image is filled because QImage leaves new pixels uninitialised. Its sides differ, so an
// attachment with width and height swapped would fail the size check.
class MailHandOffTest : public HandOffFixture {
protected:
    MailHandOffTest() { m_image.fill(Qt::darkRed); }
    QImage m_image{36, 24, QImage::Format_RGB32};
};

} // namespace

TEST_F(MailHandOffTest, TheDefaultProgramDecidesWhichCommandStartsTheMessage)
{
    // The three ways a message can start, in the order Mailer falls back: Thunderbird's own
    // command line, the desktop's mail command, then a bare link.
    enum class Expect { ThunderbirdCompose, XdgEmail, MailtoLink };
    // Each row varies the handler, the running process or the installed programs. With
    // thunderbird-bin running, for example, the handler selects the Thunderbird driver, which
    // finds the process and passes the file on to xdg-email although Thunderbird is installed. An
    // empty handler matches no driver row and ends at xdg-email as well.
    const struct {
        const char* name;
        QString handler;
        QString running; // command name of a running process
        bool thunderbirdInstalled;
        bool xdgEmailInstalled;
        Expect expect;
    } cases[] = {
        {"Thunderbird not running", QStringLiteral("thunderbird.desktop"), {}, true, true,
            Expect::ThunderbirdCompose},
        {"Thunderbird of the desktop's packaging", QStringLiteral("org.mozilla.Thunderbird.desktop"), {},
            true, true, Expect::ThunderbirdCompose},
        {"Thunderbird running", QStringLiteral("thunderbird.desktop"), QStringLiteral("thunderbird-bin"),
            true, true, Expect::XdgEmail},
        {"Thunderbird running under its short name", QStringLiteral("thunderbird.desktop"),
            QStringLiteral("thunderbird"), true, true, Expect::XdgEmail},
        {"Thunderbird named but not installed", QStringLiteral("thunderbird.desktop"), {}, false, true,
            Expect::XdgEmail},
        {"another program", QStringLiteral("org.gnome.Evolution.desktop"), {}, true, true, Expect::XdgEmail},
        {"no mail program", QString(), {}, true, true, Expect::XdgEmail},
        {"no desktop mail command", QStringLiteral("org.gnome.Evolution.desktop"), {}, true, false,
            Expect::MailtoLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner().clear();
        runner().setDefaultHandler(QStringLiteral("mailto"), c.handler);
        // Both names are set in every pass, so a process marked as running by an earlier row is
        // switched off again.
        runner().setRunning(QStringLiteral("thunderbird-bin"), c.running == QLatin1String("thunderbird-bin"));
        runner().setRunning(QStringLiteral("thunderbird"), c.running == QLatin1String("thunderbird"));
        // An empty path stands for a program that is not installed: Mailer tests the result of
        // findProgram() for emptiness.
        runner().addInstalledProgram(
            QStringLiteral("thunderbird"), c.thunderbirdInstalled ? kThunderbird : QString());
        runner().addInstalledProgram(
            QStringLiteral("xdg-email"), c.xdgEmailInstalled ? kXdgEmail : QString());

        MacMailPlugin plugin(QStringLiteral("Mail"), QStringLiteral("MacMail"));
        EXPECT_EQ(plugin.getPluginType(), 0);
        // Attachments outlive the run that wrote them, so files of earlier rows may still be
        // there. Taking this list away from the later one leaves the new file.
        const QStringList before = tempFiles();
        plugin.execute(m_image);
        const QList<Call> calls = runner().calls();
        // Fatal, as calls[0] is read below. It also shows that a fallback replaces the first
        // choice and does not start a second program.
        ASSERT_EQ(calls.size(), 1);

        // One new attachment per run, in the private temporary folder.
        QStringList added = tempFiles();
        for (const QString& old : before)
            added.removeOne(old);
        ASSERT_EQ(added.size(), 1);
        const QString attachment = QDir(tempDir()).filePath(added[0]);
        // The prefix comes from makeNiceFilename(); what follows the hyphen keeps the runs apart.
        EXPECT_TRUE(added[0].startsWith(QStringLiteral("Quillpad-")));
        QImageReader reader(attachment);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), m_image.size());

        switch (c.expect) {
        case Expect::ThunderbirdCompose:
            EXPECT_EQ(calls[0].kind, Kind::StartDetached);
            EXPECT_EQ(calls[0].program, kThunderbird);
            // The expected text uses plain URL encoding, without Mailer's extra escapes for
            // apostrophes and commas. It matches as long as the temporary path contains neither
            // character.
            EXPECT_EQ(calls[0].arguments,
                QStringList({QStringLiteral("-compose"),
                    QStringLiteral("subject='',attachment='%1'")
                        .arg(QUrl::fromLocalFile(attachment).toString(QUrl::FullyEncoded))}));
            break;
        case Expect::XdgEmail:
            EXPECT_EQ(calls[0].kind, Kind::StartDetached);
            EXPECT_EQ(calls[0].program, kXdgEmail);
            EXPECT_EQ(calls[0].arguments, QStringList({QStringLiteral("--attach"), attachment}));
            break;
        case Expect::MailtoLink:
            EXPECT_EQ(calls[0].kind, Kind::OpenUrl);
            // The link carries no attachment, although the file has been written by then.
            EXPECT_EQ(calls[0].url, QUrl(QStringLiteral("mailto:?subject=")));
            break;
        }
    }
}

TEST_F(MailHandOffTest, AnAttachmentPathCannotEndTheComposeValueOrAddAField)
{
    // The space becomes %20 through the URL encoding. Apostrophes and commas are legal in a URL
    // path and would stay, so Mailer turns them into %27 and %2C itself. Without that, the
    // apostrophe in "it's" would end the attachment value and ",to=" would begin a new field.
    EXPECT_EQ(Mailer::thunderbirdComposeArgument(QStringLiteral("/tmp/a b/it's,to='x@y'.jpg")),
        QStringLiteral("subject='',attachment='file:///tmp/a%20b/it%27s%2Cto=%27x@y%27.jpg'"));
}

TEST_F(MailHandOffTest, TheProposedQualityIsStoredUnderTheMailStore)
{
    MacMailPlugin plugin(QStringLiteral("Mail"), QStringLiteral("MacMail"));
    // Nothing has been stored yet, so this is the built-in default.
    EXPECT_EQ(plugin.getImageQuality(), 75u);
    plugin.setAttribute(PluginKeys::PROPOSED_IMG_QUALITY, 40);
    // A key the plugin does not keep: it must neither change the quality nor appear in the store,
    // as the last line checks.
    plugin.setAttribute(PluginKeys::PASTE_SIZE, 3);
    EXPECT_EQ(plugin.getImageQuality(), 40u);
    // Store name and key are spelled out instead of taken from the constants. A changed constant
    // would make the plugin lose values already saved, and this test would then fail.
    auto store = platform::settings::openStore(
        QSettings::UserScope, QStringLiteral("Velmor"), QStringLiteral("extensions/MacMail"));
    EXPECT_EQ(store->value(QStringLiteral("PROPOSED_IMG_QUALITY")).toUInt(), 40u);
    EXPECT_FALSE(store->contains(QStringLiteral("PASTE_SIZE")));
}

// No mail program to take the message (no default, no xdg-email, no handler
// of mailto: links): the program's window says so, what to do included.
TEST_F(MailHandOffTest, WithNoMailProgramTheUserIsToldWhatToDo)
{
    // With no handler and no xdg-email set up, Mailer gets as far as the mailto: link. Its refusal
    // travels back as false, then as an empty path, and execute() turns that into the message.
    runner().setOpensUrls(false);
    MacMailPlugin plugin(QStringLiteral("Mail"), QStringLiteral("ext.mail"));
    QStringList shown;
    QObject::connect(
        &plugin, &PluginThreaded::signalShowMsg, [&](const QString& message, bool) { shown << message; });
    plugin.execute(m_image);
    EXPECT_EQ(shown,
        QStringList{
            QStringLiteral("The mail could not be started: no mail program could be opened. Choose a default "
                           "mail program in your desktop's settings, then try again.")});

    shown.clear();
    // Only the link handler changes, and the same plugin runs again, so the earlier failure must
    // leave nothing behind.
    runner().setOpensUrls(true);
    plugin.execute(m_image);
    EXPECT_TRUE(shown.isEmpty()) << "a mailto: handler took it";
}
