// The OCR language table and the text-recognition page built on it.

#include "support/SettingsFixture.h"

#include "dialogs/OcrLanguageNames.h"

#include <QSignalSpy>
#include <QStandardItemModel>

#include <set>

namespace dialogstest {
namespace {

// Checks size, uniqueness and a sample of the identifier-to-name table. A set drops duplicates, so
// equal sizes mean that no two of the 236 identifiers share a name.
TEST(OcrLanguageNames, EveryIdentifierHasOneNameOfItsOwn)
{
    const QMap<QString, QString> names = dialogs::ocrLanguageNames();
    EXPECT_EQ(names.size(), 236);
    std::set<QString> distinct;
    for (const QString& name : names)
        distinct.insert(name);
    EXPECT_EQ(distinct.size(), std::size_t(names.size())) << "no two identifiers share a name";
    // A null name marks an identifier that must be absent. Identifier and name are easily
    // confused: Dutch is shown as Dutch (Netherlands), while DutchOnly is shown as Dutch.
    const std::pair<const char*, const char*> rows[] = {{"Norwegian", "NorwegianNynorsk + NorwegianBokmal"},
        {"NorwegianBokmal", "Norwegian (Bokmal)"}, {"Dutch", "Dutch (Netherlands)"}, {"DutchOnly", "Dutch"},
        {"English", "English"}, {"British", "English (British)"}, {"Tinpo", "Jingpo"}, {"Visayan", "Cebuano"},
        {"PidginEnglish", "Tok Pisin"}, {"CMC7", "For MICR CMC-7 text type"},
        {"C++", "C/C++ programming language"}, {"ChinesePRC", "Chinese Simplified"},
        {"GermanNewSpelling", "German (new spelling)"}, {"OCRA1Num", "OCR-A1 Numeric"},
        {"SwissGerman", "German (Swiss)"}, {"Abkhaz", "Abkhaz"}, {"Waray", "Waray"},
        // Identifiers compare case-sensitively.
        {"cmc7", nullptr}, {"english", nullptr}, {"Klingon", nullptr}};
    for (const auto& [identifier, name] : rows) {
        SCOPED_TRACE(identifier);
        EXPECT_EQ(names.contains(QLatin1String(identifier)), name != nullptr);
        // value() on a missing key gives an empty string, which is what a null name expects.
        EXPECT_EQ(names.value(QLatin1String(identifier)), name ? QLatin1String(name) : QString());
    }
}

// The two helpers look at different models. listed() reads the one attached to the view, so search
// and filter shorten it; checked() reads the dialog's own model, so ticked rows count even while
// they are hidden.
class OcrLanguagePageTest : public SettingsDialogTest {
protected:
    QStringList listed() const
    {
        QStringList rows;
        QAbstractItemModel* model = dialog->form().ocrLanguages->model();
        // U+200E, the left-to-right mark, is invisible but would make a comparison with a plain
        // name fail, so it is removed.
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString().remove(QChar(0x200E));
        return rows;
    }
    void tick(const QString& name) { tickLanguage(ui().ocrLanguages, name); }
    QStringList checked() const
    {
        QStringList names;
        QAbstractItemModel* model = dialog->ocrLanguageModel();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                names << model->index(row, 0).data(Qt::UserRole + 1).toString();
        return names;
    }
};

// Klingon has no entry in the name table, so its row has an empty name and sorts before Dutch. The
// second show checks that the rows are neither doubled nor reordered.
TEST_F(OcrLanguagePageTest, ListsTheLibrarysLanguagesByNameInTheSameOrderAtEveryShow)
{
    ocr->offered << QStringLiteral("Klingon");
    show();
    const QStringList expected{
        "", "Dutch", "Dutch (Netherlands)", "English", "French", "German", "German (Swiss)", "Spanish"};
    EXPECT_EQ(listed(), expected) << "an identifier without a name is listed with none, first";
    EXPECT_EQ(checked(), QStringList{"English"});
    dialog->close();
    show();
    EXPECT_EQ(listed(), expected);
    openPage(3);
    picture("text-recognition.png");
}

TEST_F(OcrLanguagePageTest, SearchAndFilterNarrowTheList)
{
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("German,Spanish"));
    show();
    openPage(3);
    ui().languageSearchEdit->setFocus();
    // Typed in capitals to show that case does not matter: GERMAN keeps German and German (Swiss).
    QTest::keyClicks(ui().languageSearchEdit, QStringLiteral("GERMAN"));
    EXPECT_EQ(listed(), (QStringList{"German", "German (Swiss)"}));

    ui().languageFilter->setFocus();
    QTest::keyClick(ui().languageFilter, Qt::Key_Down);
    EXPECT_TRUE(ui().languageSearchEdit->text().isEmpty()) << "switching the filter empties the search";
    EXPECT_EQ(listed(), (QStringList{"German", "Spanish"}));
    // The row is already ticked through the stored list, so this click unticks it.
    tick(QStringLiteral("German"));
    EXPECT_EQ(listed(), QStringList{"Spanish"}) << "an unticked row leaves the enabled list at once";
}

TEST_F(OcrLanguagePageTest, AFourthLanguageIsRefusedWithAMessage)
{
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("English,German,French"));
    show();
    openPage(3);
    QString shown;
    // The reaction is set up before the click, because the message box blocks inside tick() until
    // something accepts it.
    dialogdriver::whenShown([this] { return dialogdriver::messageBoxOf(dialog.get()); },
        [&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            dialogdriver::savePicture(box, "SettingsDialog", "fourth-language-message.png");
            qobject_cast<QMessageBox*>(box)->accept();
        });
    tick(QStringLiteral("Spanish"));
    EXPECT_EQ(shown, QStringLiteral("Maximum number of enabled languages possible: 3"));
    EXPECT_EQ(checked(), (QStringList{"English", "French", "German"}));
}

TEST_F(OcrLanguagePageTest, AStoredListOfFourLosesItsLastAtShowButIsKeptUnlessTheUserChangesIt)
{
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("Spanish,German,English,French"));
    QString shown;
    // The box already appears during show(), so the lookup has to allow for dialog still being
    // null.
    dialogdriver::whenShown([this] { return dialog ? dialogdriver::messageBoxOf(dialog.get()) : nullptr; },
        [&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->accept();
        });
    show();
    EXPECT_EQ(shown, QStringLiteral("Maximum number of enabled languages possible: 3"));
    // The rows are checked in list order: Spanish comes fourth.
    EXPECT_EQ(checked(), (QStringList{"English", "French", "German"}));
    // Dropping Spanish at load does not count as a change by the user. isWidgetChanged is false
    // for the model, so saveSettingsToConfigs skips the block and the four stored names survive.
    clickOk();
    EXPECT_EQ(pb_utilities::ConfigUi().get(configUi::ocrLanguages, true).toString(),
        QStringLiteral("Spanish,German,English,French"));
    EXPECT_TRUE(ocr->sent.empty());
}

TEST_F(OcrLanguagePageTest, TheLibrarysCombinationReplacesTheEnabledSet)
{
    // The answer set here keeps only the language just added, so ticking French has to remove
    // English.
    ocr->answer = [](const QStringList&, const QString& added) { return QStringList{added}; };
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("English"));
    show();
    openPage(3);
    tick(QStringLiteral("French"));
    EXPECT_EQ(checked(), QStringList{"French"});
}

// Two clicks on French leave German and English enabled but mark the model as changed. The checked
// list is read in row order as English, German, which differs from the stored German, English, so
// it is stored, sent and signalled once.
TEST_F(OcrLanguagePageTest, OkStoresTheEnabledLanguagesInListOrderOnlyWhenTheyDiffer)
{
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("German,English"));
    show();
    openPage(3);
    // Unticked and ticked again: the list equals the stored one.
    tick(QStringLiteral("French"));
    tick(QStringLiteral("French"));
    QSignalSpy changed(dialog.get(), &dialogs::DialogSettings::ocrLanguageChanged);
    clickOk();
    EXPECT_EQ(pb_utilities::ConfigUi().get(configUi::ocrLanguages, true).toString(),
        QStringLiteral("English,German"))
        << "the marked list is written in display order";
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(ocr->sent.size(), 1U);
    EXPECT_EQ(ocr->sent.front(), (QStringList{"English", "German"}));

    show();
    // The stored order now equals the row order, so the same double click finds no difference and
    // sends nothing.
    tick(QStringLiteral("English"));
    tick(QStringLiteral("English"));
    clickOk();
    EXPECT_EQ(changed.count(), 1) << "the same list is not sent again";
    EXPECT_EQ(ocr->sent.size(), 1U);
}

} // namespace
} // namespace dialogstest
