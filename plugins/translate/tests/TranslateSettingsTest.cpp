// The language dialog as a user meets it: what it shows, and what OK and
// Cancel leave in the store.

#include "translate/GoogleTranslateSettings.h"

#include "DialogDriver.h"
#include "HandOffFixture.h"
#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"
#include "testsupport/Windows.h"

#include <QComboBox>
#include <QTest>

namespace {

// Names the store in full instead of using the extension's own functions, so a wrong path or key
// there shows here.
std::unique_ptr<QSettings> store()
{
    return platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::applicationName_VevoVu), QStringLiteral("extensions/GoogleTranslate"));
}

class TranslateSettingsTest : public HandOffFixture { };

} // namespace

TEST_F(TranslateSettingsTest, WithNothingStoredAutoDetectionAndEnglishAreChosenAndEntriesKeepTheirDirection)
{
    GoogleTranslateSettings dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences Google Translate"));
    EXPECT_EQ(dialog.inputLanguage()->currentText(), QStringLiteral("Auto Detection"));
    EXPECT_EQ(dialog.inputLanguage()->currentData().toString(), QStringLiteral("auto"));
    EXPECT_EQ(dialog.outputLanguage()->currentData().toString(), QStringLiteral("en_US"));
    // populateLanguageList() adds the detection entry to the input list alone, hence the one entry
    // more there.
    EXPECT_EQ(dialog.outputLanguage()->findData(QStringLiteral("auto")), -1);
    EXPECT_EQ(dialog.inputLanguage()->count(), dialog.outputLanguage()->count() + 1);
    // Keeps the loop below from passing on an empty list.
    ASSERT_GT(dialog.outputLanguage()->count(), 1);
    for (int i = 0; i < dialog.outputLanguage()->count(); ++i) {
        const QString text = dialog.outputLanguage()->itemText(i);
        // With untranslated English names, "Arabic" tells the entries whose locale starts with
        // "ar"; the others must end with the left-to-right mark.
        EXPECT_EQ(text.endsWith(QChar(0x200E)), !text.contains(QStringLiteral("Arabic")))
            << text.toStdString();
    }
    dialog.show();
    ASSERT_TRUE(testsupport::windowExposed(&dialog));
    dialogdriver::savePicture(&dialog, "TranslateSettingsTest", "defaults.png");
}

TEST_F(TranslateSettingsTest, OkStoresBothChoicesAndCancelStoresNothing)
{
    const struct {
        const char* button;
        bool stores;
    } cases[] = {{"OK", true}, {"Cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        {
            // The OK round has changed the store, so each round writes its start values again. The
            // block closes this store before the dialog opens its own.
            auto settings = store();
            settings->setValue(QStringLiteral("LANGUAGE_IN"), QStringLiteral("de_DE"));
            settings->setValue(QStringLiteral("LANGUAGE_OUT"), QStringLiteral("fr_FR"));
            ASSERT_TRUE(platform::settings::commit(*settings));
        }
        GoogleTranslateSettings dialog(nullptr);
        dialog.show();
        ASSERT_TRUE(testsupport::windowExposed(&dialog));
        EXPECT_EQ(dialog.inputLanguage()->currentData().toString(), QStringLiteral("de_DE"));
        EXPECT_EQ(dialog.outputLanguage()->currentData().toString(), QStringLiteral("fr_FR"));
        // The user moves each list with the keyboard.
        dialog.inputLanguage()->setFocus();
        // "Auto Detection" is the first entry, so a step up from "de_DE" always has somewhere to
        // go.
        QTest::keyClick(dialog.inputLanguage(), Qt::Key_Up);
        dialog.outputLanguage()->setFocus();
        // Needs an entry below "fr_FR"; as the last one it would stay selected.
        QTest::keyClick(dialog.outputLanguage(), Qt::Key_Down);
        const QString in = dialog.inputLanguage()->currentData().toString();
        const QString out = dialog.outputLanguage()->currentData().toString();
        // If the keys moved nothing, OK and Cancel would leave the same values and the checks
        // below would prove nothing.
        EXPECT_NE(in, QStringLiteral("de_DE"));
        EXPECT_NE(out, QStringLiteral("fr_FR"));
        dialogdriver::savePicture(
            &dialog, "TranslateSettingsTest", c.stores ? "changed_ok.png" : "changed_cancel.png");
        // The button is named by its text, which the dialog's constructor sets.
        ASSERT_TRUE(dialogdriver::clickButton(&dialog, QString::fromLatin1(c.button)));
        EXPECT_FALSE(dialog.isVisible());
        // Opened after the click, so it shows what was really stored.
        auto settings = store();
        EXPECT_EQ(settings->value(QStringLiteral("LANGUAGE_IN")).toString(),
            c.stores ? in : QStringLiteral("de_DE"));
        EXPECT_EQ(settings->value(QStringLiteral("LANGUAGE_OUT")).toString(),
            c.stores ? out : QStringLiteral("fr_FR"));
    }
}

TEST_F(TranslateSettingsTest, AStoredCodeThatIsNoEntryLeavesTheListEmptyAndOkStoresAnEmptyText)
{
    {
        auto settings = store();
        settings->setValue(QStringLiteral("LANGUAGE_OUT"), QStringLiteral("xx_YY"));
        ASSERT_TRUE(platform::settings::commit(*settings));
    }
    GoogleTranslateSettings dialog(nullptr);
    dialog.show();
    ASSERT_TRUE(testsupport::windowExposed(&dialog));
    // findData() found no "xx_YY", so nothing is selected and currentData() is an invalid value
    // whose text is empty.
    EXPECT_EQ(dialog.outputLanguage()->currentIndex(), -1);
    ASSERT_TRUE(dialogdriver::clickButton(&dialog, QStringLiteral("OK")));
    auto settings = store();
    // The key exists with an empty text; a missing key would give an invalid QVariant instead.
    EXPECT_EQ(settings->value(QStringLiteral("LANGUAGE_OUT")), QVariant(QString()));
    // This test never stored it: the dialog showed the default, and OK wrote it.
    EXPECT_EQ(settings->value(QStringLiteral("LANGUAGE_IN")).toString(), QStringLiteral("auto"));
}
