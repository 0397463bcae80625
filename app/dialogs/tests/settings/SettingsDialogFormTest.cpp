// The settings dialog as it opens and as its switches enable its controls.

#include "support/SettingsFixture.h"

#include <QCoreApplication>
#include <QEvent>

namespace dialogstest {
namespace {

using Widgets = std::vector<QWidget*>;

// Returns the names of the widgets that pass the test, in the order given. Comparing names and not
// a plain yes or no makes a failed check print the widgets at fault.
std::vector<std::string> namesOf(const Widgets& widgets, const std::function<bool(QWidget*)>& test)
{
    std::vector<std::string> names;
    for (QWidget* widget : widgets)
        if (test(widget))
            names.push_back(widget->objectName().toStdString());
    return names;
}

TEST_F(SettingsDialogTest, OpensAtItsFixedSizeOnTheFirstPageWithTheFormsStates)
{
    make();
    Ui_DialogSettings& form = ui();
    // The form as built, before any show loads the settings.
    EXPECT_EQ(dialog->size(), QSize(690, 590));
    // A minimum and a maximum equal to the size are what keep the window from being resized.
    EXPECT_EQ(dialog->minimumSize(), QSize(690, 590));
    EXPECT_EQ(dialog->maximumSize(), QSize(690, 590));
    EXPECT_EQ(form.stackedWidget->currentIndex(), 0);
    const Widgets checked{form.updateSilently, form.proxy_radioButton_NoProxy, form.enableNotifications,
        form.autoStart, form.colorEnhancement, form.openGLRendering, form.wifiInterferenceDetection};
    // The test is turned round: it gathers the buttons that are not checked, so the expected list
    // is empty. Each widget in the list has to be a QAbstractButton, since the result of the cast
    // is used without a check for null.
    EXPECT_EQ(namesOf(checked, [](QWidget* w) { return !qobject_cast<QAbstractButton*>(w)->isChecked(); }),
        std::vector<std::string>());
    // Some widgets, such as autoStart, stand in both lists: being ticked and being disabled are
    // separate states.
    const Widgets disabled{form.proxy_frame_ManualSettings, form.proxy_comboBox_protocol, form.proxy_frame,
        form.label_maximumScanMemory, form.maximumScanMemory, form.label_dragAndDropAndPasteImageSize,
        form.dragAndDropAndPasteImageSize, form.autoStart, form.colorEnhancement, form.openGLRendering,
        form.betaVersions, form.enableSelfRepairing, form.wifiInterferenceDetection,
        form.label_singleSwipePlugin, form.singleSwipePlugin, form.language};
    EXPECT_EQ(namesOf(disabled, [](QWidget* w) { return w->isEnabled(); }), std::vector<std::string>());
    EXPECT_EQ(form.proxy_spinBox_portNr->minimum(), 0);
    EXPECT_EQ(form.proxy_spinBox_portNr->maximum(), 65535);
    EXPECT_EQ(form.proxy_spinBox_portNr->value(), 80);
    EXPECT_EQ(form.filenamePrefix->maxLength(), 100);
    // Seven rows, so the loop further down visits the pages 0 to 6.
    EXPECT_EQ(form.mainMenu->count(), 7);

    show();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(dialog->size(), QSize(690, 590));
    EXPECT_EQ(form.stackedWidget->currentIndex(), 0);
    EXPECT_EQ(form.language->currentData().toString(), QStringLiteral("en_US"));
    EXPECT_FALSE(form.language->isEnabled());
    EXPECT_FALSE(form.proxy_pushButton_Apply->isEnabled());
    EXPECT_EQ(form.autoStart->text(), QStringLiteral("Start Quillpad on system startup."));
    for (int page = 0; page < form.mainMenu->count(); ++page) {
        openPage(page);
        // Row and page share one index. ASSERT ends the test at the first mismatch, before a
        // picture of the wrong page is kept under this number.
        ASSERT_EQ(form.stackedWidget->currentIndex(), page);
        picture(("page-" + std::to_string(page) + ".png").c_str());
    }
}

TEST_F(SettingsDialogTest, TheExpertSwitchEnablesExactlyItsControls)
{
    // The skin has to be set before show(); with this one the colour enhancement box, which is in
    // the list below, is not hidden.
    skinId = QStringLiteral("KYE");
    show();
    Ui_DialogSettings& form = ui();
    openPage(5);
    // The reset button is in the list as a counterpart: it stays enabled whichever way the switch
    // stands.
    const Widgets all{form.label_maximumScanMemory, form.maximumScanMemory,
        form.label_dragAndDropAndPasteImageSize, form.dragAndDropAndPasteImageSize, form.autoStart,
        form.betaVersions, form.enableSelfRepairing, form.colorEnhancement, form.openGLRendering,
        form.wifiInterferenceDetection, form.resetButton};
    // Looks at the widgets afresh on each call, so the same line serves before, between and after
    // the two clicks.
    auto enabled = [&] { return namesOf(all, [](QWidget* w) { return w->isEnabled(); }); };
    EXPECT_EQ(enabled(), std::vector<std::string>{"resetButton"});
    EXPECT_TRUE(form.advancedAlert->text().isEmpty());

    click(form.advancedScanPerformanceSettings);
    ASSERT_TRUE(form.advancedScanPerformanceSettings->isChecked());
    // The full list in the order of `all`, so a control too many fails as well as one too few. The
    // outer parentheses keep the preprocessor from taking the commas between the braces for
    // further macro arguments.
    EXPECT_EQ(enabled(),
        (std::vector<std::string>{"label_maximumScanMemory", "maximumScanMemory",
            "label_dragAndDropAndPasteImageSize", "dragAndDropAndPasteImageSize", "autoStart", "betaVersions",
            "enableSelfRepairing", "colorEnhancement", "openGLRendering", "wifiInterferenceDetection",
            "resetButton"}));
    EXPECT_EQ(form.advancedAlert->text(),
        QStringLiteral("Warning: You are about to change the advanced settings."
                       "The application and the computer system may become unstable."));
    picture("expert-settings-on.png");

    click(form.advancedScanPerformanceSettings);
    EXPECT_EQ(enabled(), std::vector<std::string>{"resetButton"});
    // Switching the expert settings off also has to leave the memory limit at -1, its dynamic
    // value.
    EXPECT_EQ(form.maximumScanMemory->currentData().toInt(), -1);
}

TEST_F(SettingsDialogTest, TheSkinDecidesWhetherColourEnhancementShows)
{
    // The skin's name is matched with its case: "KYE" shows the box, "kye" does not, and neither
    // does an empty name.
    for (const auto& [id, shown] :
        std::vector<std::pair<QString, bool>>{{"KYE", true}, {"kye", false}, {"", false}}) {
        skinId = id;
        show();
        // isHidden() tells whether the box itself was hidden. isVisible() would not do, as it is
        // also false for a widget whose page is not the open one.
        EXPECT_EQ(!ui().colorEnhancement->isHidden(), shown) << id.toStdString();
        dialog->close();
    }
}

TEST_F(SettingsDialogTest, ACancelledDialogReopensOnThePageShownLast)
{
    show();
    openPage(4);
    ASSERT_EQ(ui().stackedWidget->currentIndex(), 4);
    clickCancel();
    ASSERT_TRUE(testsupport::eventually([&] { return !dialog->isVisible(); }));
    // The page is stored although the dialog was cancelled.
    EXPECT_EQ(pb_utilities::ConfigUi().settingsCurrentTab(), 4);

    // A dialog of a later run too.
    dialog.reset();
    // After the reset this is a new dialog, so page 4 can only come from the stored setting.
    show();
    EXPECT_EQ(ui().mainMenu->currentRow(), 4);
    EXPECT_EQ(ui().stackedWidget->currentIndex(), 4);
    EXPECT_EQ(ui().stackedWidget->currentWidget(), ui().widgetProxy);
}

TEST_F(SettingsDialogTest, TheSingleSwipeRowShowsOnlyWithRegisteredExtensions)
{
    extensions->singleSwipe.clear();
    show();
    EXPECT_TRUE(ui().mainMenu->item(6)->isHidden());
    // The one item left is the "Choose..." entry, which is there without any extension.
    EXPECT_EQ(ui().singleSwipePlugin->count(), 1);
    dialog->close();

    extensions->singleSwipe = {{"ext.one", "First swipe"}, {"ext.two", "Second swipe"}};
    // Both the extensions and the stored choice have to be in place before show(), which fills the
    // box from them.
    pb_utilities::ConfigUi().set(configUi::singleSwipePlugin, QStringLiteral("ext.two"));
    show();
    QListWidgetItem* row = ui().mainMenu->item(6);
    EXPECT_FALSE(row->isHidden());
    EXPECT_EQ(row->text(), QStringLiteral("Single Swipe"));
    // The entry "Choose..." at 0 and the two extensions after it make three, so "Second swipe"
    // stands at index 2.
    ASSERT_EQ(ui().singleSwipePlugin->count(), 3);
    EXPECT_EQ(ui().singleSwipePlugin->itemText(0), QStringLiteral("Choose..."));
    EXPECT_EQ(ui().singleSwipePlugin->itemText(2), QStringLiteral("Second swipe"));
    // The choice is stored as the extension's id and found again by the item's data, not by the
    // text shown.
    EXPECT_EQ(ui().singleSwipePlugin->currentData().toString(), QStringLiteral("ext.two"));
    openPage(6);
    EXPECT_EQ(ui().stackedWidget->currentWidget(), ui().widgetSingleSwipe);
    EXPECT_TRUE(ui().singleSwipePlugin->isEnabled());
    // The switch is on when the dialog opens, so a single click turns it off and takes the box and
    // its label with it.
    click(ui().singleSwipeEnabled);
    EXPECT_FALSE(ui().singleSwipePlugin->isEnabled());
    EXPECT_FALSE(ui().label_singleSwipePlugin->isEnabled());
}

TEST_F(SettingsDialogTest, UpdateModeEnablesTheFrequency)
{
    show();
    openPage(2);
    Ui_DialogSettings& form = ui();
    const Widgets frequency{form.softwareUpdateFrequency, form.label_softwareUpdateFrequency,
        form.label_softwareUpdateFrequency2};
    for (const auto& [button, on] : std::vector<std::pair<QRadioButton*, bool>>{
             {form.updateManually, false}, {form.updateAutomatically, true}, {form.updateSilently, true}}) {
        click(button);
        EXPECT_TRUE(button->isChecked());
        // The three widgets go together: a count of 1 or 2 fails in either state.
        EXPECT_EQ(namesOf(frequency, [](QWidget* w) { return w->isEnabled(); }).size(), on ? 3U : 0U)
            << button->objectName().toStdString();
        // The proxy buttons are a set of their own.
        EXPECT_TRUE(form.proxy_radioButton_NoProxy->isChecked());
    }
}

TEST_F(SettingsDialogTest, RightToLeftSwapsTheUpdateLabelsParenthesesOncePerText)
{
    // The dialog takes its direction from the main window, so this has to come before show().
    mainWindow.setLayoutDirection(Qt::RightToLeft);
    show();
    EXPECT_EQ(ui().silentLabel->text(), QStringLiteral("Install updates automatically )recommended("));
    EXPECT_EQ(ui().manualLabel->text(), QStringLiteral("Do not check for updates )not recommended("));
    // A label without parentheses has to come through unchanged.
    EXPECT_EQ(ui().automaticLabel->text(),
        QStringLiteral("Check for updates but let me choose whether to download them"));

    // A language change translates the form again and swaps the new texts once.
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the labels can be read at once. A
    // second swap of the old texts would turn ")recommended(" back into "(recommended)".
    QCoreApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(ui().silentLabel->text(), QStringLiteral("Install updates automatically )recommended("));
    EXPECT_EQ(ui().manualLabel->text(), QStringLiteral("Do not check for updates )not recommended("));
    // Still two items: translating the form again must not add the entries a second time.
    EXPECT_EQ(ui().languageFilter->count(), 2);
    EXPECT_EQ(ui().languageFilter->currentIndex(), 0);
    EXPECT_TRUE(ui().proxy_label_Animation->text().isEmpty());
    picture("right-to-left.png");
}

TEST_F(SettingsDialogTest, TheLanguageBoxNamesTheStoredLanguageByItsNativeNameAlone)
{
    show();
    QComboBox* box = ui().language;
    // With more than one item the loop meets other languages besides the stored one, so both
    // branches get their turn.
    ASSERT_GT(box->count(), 1);
    for (int i = 0; i < box->count(); ++i) {
        // U+200E is the invisible left-to-right mark. At the end of the text it keeps the closing
        // parenthesis in its place after a name written from right to left.
        const QString text = box->itemText(i);
        if (box->itemData(i).toString() == QLatin1String("en_US"))
            EXPECT_EQ(box->currentIndex(), i);
        else
            EXPECT_TRUE(text.endsWith(QChar(0x200E)) && text.contains(QLatin1String(" (")))
                << text.toStdString();
    }
}

} // namespace
} // namespace dialogstest
