/*
 * Builds the settings dialog of one service and works it as a user would, with clicks on widgets
 * looked up by object name. A test first puts state into the store or the keychain, then builds
 * the dialog, and checks the widgets and what is left in storage. The fixture keeps both places
 * temporary. A small translator supplies captions for the last test, which measures whether they
 * fit.
 */
#include "sharebase/ShareSettings.h"

#include "StoreProbes.h"
#include "hubline/PluginKeys.h"
#include "keychain/InMemoryKeychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/ShareStore.h"
#include "sharebase/StoredLogins.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

const QString kService = QStringLiteral("ShareTwitter");

class ShareSettingsTest : public ::testing::Test {
protected:
    template <class T> T* find(ShareSettings& dialog, const char* name)
    {
        // Gives null when no child has both this type and this object name, so the names used here
        // must follow the dialog's.
        return dialog.findChild<T*>(QLatin1String(name));
    }
    void picture(QWidget& widget, const char* name)
    {
        const auto path = testsupport::testOutputFolder("ShareSettings") / name;
        widget.grab().save(QString::fromStdString(path.string()));
    }

    platform::settings::TemporarySettingsFolders folders;
    platform::keychain::InMemoryKeychain keychain;
    // Built on keychain, so it has to be declared after it and is destroyed first. The logins in
    // these tests name no keychain of their own.
    platform::keychain::ScopedKeychain useKeychain{keychain};
};

TEST_F(ShareSettingsTest, SignOutIsOfferedOnlyWhenTheServiceStoredSomething)
{
    {
        // The block ends the store's life, and with it writes the keys out, before the dialog
        // reads them.
        const std::unique_ptr<QSettings> store = ShareStore::open(kService);
        store->setValue(PluginKeys::LANGUAGE, QStringLiteral("de"));
        store->setValue(PluginKeys::LOG_PATH, QStringLiteral("/tmp"));
    }
    ShareSettings onlyHostKeys(kService, nullptr);
    EXPECT_FALSE(find<QPushButton>(onlyHostKeys, "signOut")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>(onlyHostKeys, "checkBox_keepLoginInfo")->isChecked());

    // The flag alone counts as something the service stored, while the two host keys above do not.
    StoredLogins(kService).setKeepLoginInfos(true);
    ShareSettings withFlag(kService, nullptr);
    EXPECT_TRUE(find<QPushButton>(withFlag, "signOut")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>(withFlag, "checkBox_keepLoginInfo")->isChecked());
    EXPECT_EQ(withFlag.windowTitle(), QStringLiteral("Preferences ShareTwitter"));
    EXPECT_EQ(find<QLabel>(withFlag, "text")->text(), QStringLiteral("Sign out from ShareTwitter"));
    EXPECT_FALSE(find<QLabel>(withFlag, "labelIcon")->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(ShareSettingsTest, SigningOutKeepsOnlyTheHostKeysAndClosingReportsOnce)
{
    {
        const std::unique_ptr<QSettings> store = ShareStore::open(kService);
        // Filling all the host keys matters: holdsOnlyHostKeys compares for equality, so a host
        // key lost on sign-out fails the test just like a service key left behind.
        for (const QString& key : ShareStore::hostKeys())
            store->setValue(key, QStringLiteral("host"));
    }
    StoredLogins logins(kService);
    logins.setKeepLoginInfos(true);
    logins.setCryptedValue(QStringLiteral("oauth_token"), QStringLiteral("tok"));
    logins.setCryptedValue(QStringLiteral("screen_name"), QStringLiteral("me"));

    ShareSettings dialog(kService, nullptr);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    ASSERT_TRUE(testsupport::windowExposed(&dialog));
    auto* message = find<QLabel>(dialog, "message");
    // A child of a hidden window does not count as visible, so this check says something only
    // after the dialog is shown.
    EXPECT_FALSE(message->isVisible());
    QTest::mouseClick(find<QPushButton>(dialog, "signOut"), Qt::LeftButton);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), QStringLiteral("Settings were deleted!"));
    EXPECT_FALSE(find<QPushButton>(dialog, "signOut")->isEnabled());
    picture(dialog, "signed-out.png");

    EXPECT_TRUE(holdsOnlyHostKeys(kService));
    EXPECT_EQ(keychain.count(), 0);

    // The check box writes the flag at once.
    QTest::mouseClick(find<QCheckBox>(dialog, "checkBox_keepLoginInfo"), Qt::LeftButton);
    // Compares with the box's state, not with a fixed value, so the check holds whichever way
    // sign-out left the box.
    EXPECT_EQ(StoredLogins(kService).keepLoginInfos(),
        find<QCheckBox>(dialog, "checkBox_keepLoginInfo")->isChecked());

    QTest::mouseClick(
        find<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Close), Qt::LeftButton);
    EXPECT_EQ(finished.size(), 1);
}

// The dialog's captions in another language, without a compiled catalogue.
class CaptionTranslator : public QTranslator {
public:
    CaptionTranslator(QString signOut, QString close)
        : m_signOut(std::move(signOut))
        , m_close(std::move(close))
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt to go on to the next translator and at last to the source text.
        // Both captions must therefore be looked up under the dialog's own context to be replaced.
        if (qstrcmp(context, "ShareSettings") != 0)
            return QString();
        if (qstrcmp(source, "Sign out") == 0)
            return m_signOut;
        if (qstrcmp(source, "Close") == 0)
            return m_close;
        return QString();
    }

private:
    QString m_signOut;
    QString m_close;
};

struct CaptionCase {
    const char* picture;
    QString signOut;
    QString close;
};

// The buttons' captions are shrunk until they fit, so the user reads them whole.
TEST_F(ShareSettingsTest, ButtonCaptionsAreShownWholeInEachLanguage)
{
    const CaptionCase cases[] = {
        {"captions-en.png", QStringLiteral("Sign out"), QStringLiteral("Close")},
        {"captions-de.png", QStringLiteral("Abmelden"), QStringLiteral("Schließen")},
    };
    StoredLogins(kService).setKeepLoginInfos(true);
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.picture);
        CaptionTranslator translator(c.signOut, c.close);
        // Installed before the dialog is built, so that its captions are translated from the
        // start; the inner block destroys the dialog before the translator is removed.
        QCoreApplication::installTranslator(&translator);
        {
            ShareSettings dialog(kService, nullptr);
            dialog.show();
            ASSERT_TRUE(testsupport::windowExposed(&dialog));
            auto* signOut = find<QPushButton>(dialog, "signOut");
            auto* close = find<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Close);
            EXPECT_EQ(signOut->text(), c.signOut);
            EXPECT_EQ(close->text(), c.close);
            // Measures with the button's own font, which may have been shrunk, and needs the
            // dialog shown so that the layout has set the widths.
            for (QPushButton* button : {signOut, close})
                EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width())
                    << button->text().toStdString();
            picture(dialog, c.picture);
        }
        QCoreApplication::removeTranslator(&translator);
    }
}

} // namespace
