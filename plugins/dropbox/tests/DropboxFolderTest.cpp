// Where the scans go: the client's folder from its configuration in the
// home folder, the stored choice, and the settings dialog.

#include "dropbox/DropboxSettings.h"

#include "DialogDriver.h"
#include "HandOffFixture.h"
#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"
#include "testsupport/Eventually.h"
#include "testsupport/Windows.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTranslator>

namespace {

// Opens the settings group by its literal name instead of asking the plugin, so a value written
// here counts for the dialog only while both use the same group.
std::unique_ptr<QSettings> store()
{
    return platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::applicationName_VevoVu), QStringLiteral("extensions/DropBox"));
}

// Replaces the client's configuration. QFile creates no parent folders, hence mkpath first;
// truncating drops what an earlier row wrote. The file is closed and flushed when the function
// returns, so callers can have it read at once.
void writeHostDb(const QByteArray& content)
{
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.dropbox"));
    QFile file(QDir::homePath() + QStringLiteral("/.dropbox/host.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

class DropboxFolderTest : public HandOffFixture { };

} // namespace

// A line before the folder is ignored, and a line break after it does not count as an empty last
// line. The accented letter in the folder shows that the decoded bytes are taken as UTF-8.
TEST_F(DropboxFolderTest, TheClientsFolderIsTheLastLineOfItsConfigurationDecoded)
{
    const QByteArray folder = "/home/someone/Dropbox (Privé)";
    // The last row gives its length by hand because a C string ends at its first zero: 8
    // characters of "/srv/box", the zero itself and 4 of "rest" make 13.
    const struct {
        const char* name;
        QByteArray content; // empty: no file
        QString expected;
    } cases[] = {
        {"no configuration", QByteArray(), QString()},
        {"one line", folder.toBase64(), QString::fromUtf8(folder)},
        {"two lines", "6d1f0c0e5b\n" + folder.toBase64() + "\n", QString::fromUtf8(folder)},
        {"characters outside the alphabet are skipped",
            "L2hv*bWUv!ZHJvcGJveA==", QStringLiteral("/home/dropbox")},
        {"the path ends at a zero byte", QByteArray("/srv/box\0rest", 13).toBase64(),
            QStringLiteral("/srv/box")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first in each row, so that no row passes on the configuration of the one before.
        QFile::remove(QDir::homePath() + QStringLiteral("/.dropbox/host.db"));
        if (!c.content.isEmpty())
            writeHostDb(c.content);
        EXPECT_EQ(DropboxSettings::getDropboxHomePath(), c.expected);
        // With nothing stored, the scans' folder is derived from the client's: "/srv/box" gives
        // "/srv/box/Quillpad". Without a client it stays empty and does not become "/Quillpad".
        EXPECT_EQ(DropboxSettings::getSavedPath(),
            c.expected.isEmpty() ? QString() : c.expected + QStringLiteral("/Quillpad"));
    }

    // A stored folder wins, even outside the client's.
    auto settings = store();
    // host.db still names the last row's folder here, so the stored path has a derived one to win
    // against.
    settings->setValue(QStringLiteral("path"), QStringLiteral("/elsewhere/scans"));
    ASSERT_TRUE(platform::settings::commit(*settings));
    EXPECT_EQ(DropboxSettings::getSavedPath(), QStringLiteral("/elsewhere/scans"));
}

// Cancel has to run before OK: OK stores the folder, and a Cancel after it would find a path where
// the check expects none. The second round's proposal is derived from the client again, because
// the first left nothing in the store.
TEST_F(DropboxFolderTest, TheDialogProposesTheClientsFolderOkStoresItAndCancelStoresNothing)
{
    const QString client = home() + QStringLiteral("/Dropbox");
    writeHostDb(client.toUtf8().toBase64());
    const QString proposed = client + QStringLiteral("/Quillpad");
    for (const char* button : {"Cancel", "OK"}) {
        SCOPED_TRACE(button);
        DropboxSettings dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(testsupport::windowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dropbox Settings"));
        auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_Destination"));
        EXPECT_EQ(line->text(), proposed);
        EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
        dialogdriver::savePicture(&dialog, "DropboxFolderTest", "proposed_folder.png");
        ASSERT_TRUE(dialogdriver::clickButton(&dialog, QString::fromLatin1(button)));
        EXPECT_FALSE(dialog.isVisible());
        // A new store is opened after each click to read what was saved. A missing key gives an
        // invalid QVariant, whose string equals the QString() expected after Cancel.
        EXPECT_EQ(store()->value(QStringLiteral("path")).toString(),
            QLatin1String(button) == QLatin1String("OK") ? proposed : QString());
    }
}

// No host.db is written, so the dialog has no folder to propose.
TEST_F(DropboxFolderTest, WithoutAClientTheDialogSaysSoAndOffersOnlyCancel)
{
    DropboxSettings dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(testsupport::windowExposed(&dialog));
    EXPECT_EQ(
        dialog.findChild<QLineEdit*>()->text(), QStringLiteral("Please install Dropbox on your computer."));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Change"))->isEnabled());
    for (auto* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("OK")) {
            EXPECT_FALSE(button->isEnabled());
        }
    }
    dialogdriver::savePicture(&dialog, "DropboxFolderTest", "no_client.png");
}

TEST_F(DropboxFolderTest, AChosenFolderReplacesTheShownOneAndAnEmptyChoiceChangesNothing)
{
    writeHostDb((home() + QStringLiteral("/Dropbox")).toUtf8().toBase64());
    DropboxSettings dialog(nullptr);
    auto* line = dialog.findChild<QLineEdit*>();
    const QString before = line->text();
    // An empty path must be ignored; taking it over would wipe the proposed folder from the field.
    dialog.slotDirSelected(QString());
    EXPECT_EQ(line->text(), before);
    dialog.slotDirSelected(home() + QStringLiteral("/Other"));
    EXPECT_EQ(line->text(), home() + QStringLiteral("/Other"));
}

TEST_F(DropboxFolderTest, ChangeOpensAFolderChooserAndItsChoiceIsShown)
{
    writeHostDb((home() + QStringLiteral("/Dropbox")).toUtf8().toBase64());
    DropboxSettings dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(testsupport::windowExposed(&dialog));
    auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_Destination"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("pushButton_Change")), Qt::LeftButton);
    QFileDialog* chooser = nullptr;
    // The chooser need not be visible as soon as the click returns, so it is polled. The lambda
    // sets the outer pointer, which the checks after the wait use.
    ASSERT_TRUE(testsupport::eventually([&] {
        chooser = dialog.findChild<QFileDialog*>();
        return chooser && chooser->isVisible();
    }));
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    dialogdriver::savePicture(chooser, "DropboxFolderTest", "folder_chooser.png");
    // Emitting the signal stands for the user's choice. It does not close the chooser, so that is
    // dismissed separately below.
    emit chooser->fileSelected(home() + QStringLiteral("/Other"));
    EXPECT_EQ(line->text(), home() + QStringLiteral("/Other"));
    chooser->reject();
}

// The dialog's message in German, without a compiled catalogue.
class GermanMessage : public QTranslator {
public:
    // With no catalogue loaded the base class reports an empty translator, for which
    // installTranslator returns false and announces no language change.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        if (qstrcmp(source, "Please install %0 on your computer.") == 0)
            return QStringLiteral("Bitte installieren Sie %0 auf Ihrem Computer.");
        // A null string makes Qt go on to the next translator or to the source text.
        return QString();
    }
};

// Without a client the message stands in the folder's field: the user reads
// it whole, in English and in German.
TEST_F(DropboxFolderTest, WithoutAClientTheMessageIsShownWholeInItsField)
{
    const struct {
        const char* picture;
        bool german;
        QString message;
    } cases[] = {
        {"no_client_whole_en.png", false, QStringLiteral("Please install Dropbox on your computer.")},
        {"no_client_whole_de.png", true,
            QStringLiteral("Bitte installieren Sie Dropbox auf Ihrem Computer.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Installed before the dialog is built, so that the texts set during construction are
        // already translated. The inner block destroys the dialog before the translator is
        // removed, and the next row starts without it.
        GermanMessage german;
        if (c.german)
            QCoreApplication::installTranslator(&german);
        {
            DropboxSettings dialog(nullptr);
            dialog.show();
            ASSERT_TRUE(testsupport::windowExposed(&dialog));
            auto* line = dialog.findChild<QLineEdit*>(QStringLiteral("lineEdit_Destination"));
            ASSERT_EQ(line->text(), c.message);
            // The room for text inside the frame, as QLineEdit lays it out.
            QStyleOptionFrame option;
            option.initFrom(line);
            option.lineWidth
                = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const QRect room = line->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, line)
                                   .marginsRemoved(line->textMargins());
            // With 300 pixels of room, a message of up to 296 pixels passes; a wider one would be
            // cut off in the field.
            EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), room.width() - 4)
                << "field " << line->width() << " px";
            // QLineEdit puts the cursor at the end when a text is set, and scrolls a long text to
            // it; at 0 the beginning is what stays visible.
            EXPECT_EQ(line->cursorPosition(), 0) << "the field shows the message from its start";
            dialogdriver::savePicture(&dialog, "DropboxFolderTest", c.picture);
        }
        QCoreApplication::removeTranslator(&german);
    }
}
