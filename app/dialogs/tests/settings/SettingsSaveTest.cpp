// What OK and the reset button store and whom they tell.

#include "support/SettingsFixture.h"

#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>

#include <functional>

namespace dialogstest {
namespace {

// Every stored key of the user's "Ui" group, with its value.
QMap<QString, QVariant> storedUi()
{
    QSettings store(QSettings::UserScope, QStringLiteral("Velmor"), QStringLiteral("Quillpad"));
    pb_utilities::ConfigUi config;
    QMap<QString, QVariant> values;
    for (const auto& key : config.propertyMap()) {
        const QVariant value = config.get(key, false);
        // A key without a stored value gives an invalid variant and is left out. A default that
        // gets written therefore shows up as an additional entry when two of these maps are
        // compared.
        if (value.isValid())
            values.insert(key.first, value);
    }
    return values;
}

TEST_F(SettingsDialogTest, OkWithoutChangesWritesAndCallsNothing)
{
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("German,English"));
    // Taken before show(), so a write on opening the dialog is caught as well as one on OK.
    const QMap<QString, QVariant> before = storedUi();
    show();
    // The spies need the dialog, which exists once show() has run; signals sent while it opened
    // are not counted.
    QSignalSpy ocrChanged(dialog.get(), &dialogs::DialogSettings::ocrLanguageChanged);
    QSignalSpy positionChanged(dialog.get(), &dialogs::DialogSettings::initialWindowPositionChanged);
    QSignalSpy notifications(dialog.get(), &dialogs::DialogSettings::signalNotificationsChanged);
    clickOk();
    ASSERT_TRUE(testsupport::eventually([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(storedUi(), before);
    // Counts are never negative, so a sum of 0 means that none of the three signals was sent.
    EXPECT_EQ(ocrChanged.count() + positionChanged.count() + notifications.count(), 0);
    EXPECT_EQ(extensions->calls, std::vector<std::string>());
    EXPECT_EQ(loginItem->calls, std::vector<std::string>());
    // The updater still has its starting value of -1, so no mode was handed to it.
    EXPECT_EQ(updater->updateMode(), -1);
    EXPECT_TRUE(ocr->sent.empty());
}

TEST_F(SettingsDialogTest, OkStoresWhatTheUserChangedAndTellsTheProgram)
{
    show();
    QSignalSpy positionChanged(dialog.get(), &dialogs::DialogSettings::initialWindowPositionChanged);
    QSignalSpy notifications(dialog.get(), &dialogs::DialogSettings::signalNotificationsChanged);
    Ui_DialogSettings& form = ui();
    choose(form.alwaysOnTop, 0);
    choose(form.windowStartupPosition, 2);
    click(form.enableNotifications);
    openPage(1);
    dialogdriver::typeInto(form.filenamePrefix, QStringLiteral("INVOICE01"));
    choose(form.jpegQuality, 75);
    openPage(2);
    click(form.updateManually);
    clickOk();
    ASSERT_TRUE(testsupport::eventually([&] { return !dialog->isVisible(); }));

    const pb_utilities::ConfigUi stored;
    EXPECT_FALSE(stored.alwaysOnTop());
    EXPECT_EQ(stored.windowStartupPosition(), 2);
    EXPECT_FALSE(stored.enableNotifications());
    EXPECT_EQ(stored.filenamePrefix(), QStringLiteral("INVOICE01"));
    EXPECT_EQ(stored.jpegQuality(), 75);
    // Manual updates are stored as 2, and the updater is given the same number.
    EXPECT_EQ(stored.softwareUpdateType(), 2);
    EXPECT_EQ(updater->updateMode(), 2);
    EXPECT_EQ(updater->autoUpdateFrequency(), -1) << "the frequency was not touched";
    // The calls are compared in their order and as a whole, so a call for a setting the user left
    // alone would fail here too.
    EXPECT_EQ(extensions->calls, (std::vector<std::string>{"on top 0", "quality 75"}));
    EXPECT_EQ(floated, std::vector<bool>{false});
    EXPECT_EQ(positionChanged.count(), 1);
    // ASSERT and not EXPECT, because the next line reads the first signal's argument and there has
    // to be one.
    ASSERT_EQ(notifications.count(), 1);
    EXPECT_FALSE(notifications.at(0).at(0).toBool());
    EXPECT_FALSE(dialog->notificationsEnabled());
}

TEST_F(SettingsDialogTest, AFilenamePrefixThatNoFileNameCanHoldIsNeitherShownNorTyped)
{
    // The blank and the dot are not accepted. The stored prefix is then dropped as a whole and not
    // cut down to the characters that fit.
    pb_utilities::ConfigUi().set(configUi::filenamePrefix, QStringLiteral("my scan.1"));
    show();
    EXPECT_TRUE(ui().filenamePrefix->text().isEmpty());
    openPage(1);
    ui().filenamePrefix->setFocus();
    // The keys arrive one at a time, so only the refused ones are lost: of "A/B:C*D" the slash,
    // the colon and the asterisk go and ABCD stays.
    QTest::keyClicks(ui().filenamePrefix, QStringLiteral("A/B:C*D"));
    EXPECT_EQ(ui().filenamePrefix->text(), QStringLiteral("ABCD"));
}

TEST_F(SettingsDialogTest, WithExpertSettingsOffTheMemoryLimitIsDynamic)
{
    // The stored 500 gives way to -1 as soon as the dialog loads with the expert settings off, and
    // OK writes that -1 even though the user touched nothing.
    pb_utilities::ConfigUi().set(configUi::maximumScanMemory, 500);
    show();
    EXPECT_EQ(ui().maximumScanMemory->currentData().toInt(), -1);
    clickOk();
    EXPECT_EQ(pb_utilities::ConfigUi().maximumScanMemory(), -1);
}

TEST_F(SettingsDialogTest, AStoredValueWithoutItemStaysUnlessTheUserPicksOne)
{
    pb_utilities::ConfigUi().set(configUi::scanResolution, 0);
    show();
    // No item stands for 0, so nothing is selected. OK has to take that as no choice made and
    // leave the stored value, not write the data of a missing item.
    EXPECT_EQ(ui().subSamplingFactor->currentIndex(), -1);
    clickOk();
    EXPECT_EQ(pb_utilities::ConfigUi().scanResolution(), 0);
}

TEST_F(SettingsDialogTest, TheLoginItemFollowsTheBoxAndAFailureIsShown)
{
    loginItem->works = false;
    show();
    openPage(5);
    // The autostart box is disabled until the expert settings are on, so this click has to come
    // first.
    click(ui().advancedScanPerformanceSettings);
    click(ui().autoStart);
    // The click toggles, so the box ending up ticked shows that it was clear before, although the
    // bare form has it ticked.
    ASSERT_TRUE(ui().autoStart->isChecked());
    QString shown;
    // Armed before clickOk(), because the box opens during that call and its text is compared
    // right after it.
    dialogdriver::whenShown([this] { return dialogdriver::messageBoxOf(dialog.get()); },
        [&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
    clickOk();
    // A single call: the failed attempt is reported, not repeated.
    EXPECT_EQ(loginItem->calls, std::vector<std::string>{"enable"});
    EXPECT_EQ(shown, QStringLiteral("Autostart can't be activated"));
}

TEST_F(SettingsDialogTest, SwitchingSingleSwipeOffTellsTheMainWindow)
{
    show();
    openPage(6);
    click(ui().singleSwipeEnabled);
    clickOk();
    EXPECT_FALSE(pb_utilities::ConfigUi().singleSwipeEnabled());
    EXPECT_EQ(liveScanCalls, 1);
}

TEST_F(SettingsDialogTest, ResetStoresTheDefaultsDeletesTheProxyPasswordAndCloses)
{
    {
        pb_utilities::ConfigUi config;
        config.set(configUi::jpegQuality, 50);
        // The reset button is on page 5, so the dialog has to open there for the click to reach
        // it; the ASSERT after show() makes sure of it.
        config.set(configUi::settingsCurrentTab, 5);
        config.set(configUi::proxyType, 1);
        config.set(configUi::proxyUseAuth, true);
        config.set(configUi::proxyUsername, QStringLiteral("alice"));
        config.set(configUi::proxyPassword, QStringLiteral("reset-me-pw"));
    }
    // The entry has to be there first, or the count of 0 at the end would say nothing about its
    // deletion.
    ASSERT_EQ(testKeychain().count(), 1);
    show();
    ASSERT_EQ(ui().stackedWidget->currentIndex(), 5);
    QTest::mouseClick(ui().resetButton, Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return !dialog->isVisible(); }));

    const pb_utilities::ConfigUi stored;
    EXPECT_EQ(stored.jpegQuality(), 100);
    EXPECT_EQ(stored.settingsCurrentTab(), 0);
    // The defaults must not make the program believe that it runs for the first time.
    EXPECT_FALSE(stored.isFirstRun());
    EXPECT_EQ(stored.proxyType(), 0);
    EXPECT_EQ(stored.proxyUsername(), QString());
    EXPECT_EQ(stored.proxyPassword(), QString());
    EXPECT_EQ(testKeychain().count(), 0) << "the password left the keyring";
    EXPECT_TRUE(stored.ocrLanguages().contains(QStringLiteral("English")));
    EXPECT_GE(languageLoads, 1);
    // The defaults are applied without being written again; no message.
    EXPECT_EQ(loginItem->calls, std::vector<std::string>{"disable"});
    // The updater is told its mode even though the user picked none: a reset applies the defaults
    // and does not only store them.
    EXPECT_NE(updater->updateMode(), -1);

    show();
    // The same dialog opens on the first page now, as the reset also put the remembered page 5
    // back to 0.
    EXPECT_EQ(ui().stackedWidget->currentIndex(), 0);
}

// A keyring that fails every request, as where no keyring runs; healed
// when the test ends, so the fixture can clear the store.
class BrokenKeyring {
public:
    BrokenKeyring()
    {
        testKeychain().setFailure(QStringLiteral("The name org.freedesktop.secrets was not provided"));
    }
    // A destructor also runs when an ASSERT leaves the test early, which a call at the end of the
    // test would not.
    ~BrokenKeyring() { testKeychain().setFailure(QString()); }
};

// The text of the message box the dialog shows while `act` runs; the user
// reads it, a picture of it is kept, and OK closes it.
QString messageShownBy(QWidget* dialog, const char* picture, const std::function<void()>& act)
{
    QString shown;
    // Has to be armed before `act`, which opens the box and returns once it is closed. If no box
    // appears the text stays empty, and the caller's comparison fails.
    dialogdriver::whenShown([dialog] { return dialogdriver::messageBoxOf(dialog); },
        [&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            // The picture comes before accept(), which closes the box.
            dialogdriver::savePicture(box, "SettingsFailures", picture);
            qobject_cast<QMessageBox*>(box)->accept();
        });
    act();
    return shown;
}

TEST_F(SettingsDialogTest, AProxyPasswordThatNoKeyringTakesIsReportedAndTheRestStored)
{
    show();
    openPage(4);
    click(ui().proxy_radioButton_ManualSettings);
    dialogdriver::typeInto(ui().proxy_lineEdit_serverUrl, QStringLiteral("proxy.example"));
    click(ui().proxy_checkBox_useAuth);
    dialogdriver::typeInto(ui().proxy_lineEdit_username, QStringLiteral("alice"));
    dialogdriver::typeInto(ui().proxy_lineEdit_password, QStringLiteral("unkept-pw"));
    // Made after the dialog has opened and the fields are filled, so that only the storing on OK
    // meets the failure.
    BrokenKeyring broken;
    const QString shown = messageShownBy(dialog.get(), "proxy-password.png", [this] { clickOk(); });
    EXPECT_EQ(shown,
        QStringLiteral("The proxy password could not be stored: no keyring of the desktop answered. Start or "
                       "unlock the keyring, then enter the password again."));
    // The keyring is still failing here, so only settings kept in the file are compared.
    const pb_utilities::ConfigUi stored;
    EXPECT_EQ(stored.proxyUsername(), QStringLiteral("alice"));
    EXPECT_EQ(stored.proxyServerUrl(), QStringLiteral("proxy.example"));
    QFile file(stored.getFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("unkept-pw")) << "the password never goes into the file";
}

TEST_F(SettingsDialogTest, AResetThatFailsIsReported)
{
    {
        pb_utilities::ConfigUi config;
        // The stored password gives the reset something to delete from the keyring, and that is
        // the step that fails.
        config.set(configUi::proxyUseAuth, true);
        config.set(configUi::proxyPassword, QStringLiteral("kept-pw"));
    }
    show();
    // Breaking the keyring any earlier would already keep the password above from being stored.
    BrokenKeyring broken;
    const QString shown = messageShownBy(
        dialog.get(), "reset.png", [this] { QTest::mouseClick(ui().resetButton, Qt::LeftButton); });
    EXPECT_EQ(shown,
        QStringLiteral(
            "The settings could not all be reset to their defaults. Check that your home folder can "
            "be written and that the desktop's keyring runs, then press Reset again."));
}

} // namespace
} // namespace dialogstest
