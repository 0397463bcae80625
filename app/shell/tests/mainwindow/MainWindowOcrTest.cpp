#include "mainwindow/MainWindowFixture.h"

#include "veneer/ConfigKeys.h"

#include <QDialog>

namespace mainwindowtest {
namespace {

// The settings dialog's report that the user chose other OCR languages.
class LanguagesDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

signals:
    void ocrLanguageChanged();
};

class LanguagesOcr : public shell::MainWindowOcr {
public:
    int supportedFormats() const override { return 0; }
    QStringList supportedLanguages() const override
    {
        return {QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("French")};
    }
    void setLanguages(const QStringList& languages) override { set << languages; }
    void startOcrThread() override { }

    QList<QStringList> set;
};

using MainWindowOcrLanguages = MainWindowFixture;

TEST_F(MainWindowOcrLanguages, ChosenLanguagesTheOcrLibraryLacksAreDroppedAndTheRestStored)
{
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("English,Klingon,German,Elvish"));
    shell::MainWindowParts made = parts();
    auto ocr = std::make_unique<LanguagesOcr>();
    LanguagesOcr* recorder = ocr.get();
    made.ocr = std::move(ocr);
    LanguagesDialog* dialog = nullptr;
    made.dialogs.makeSettings = [&dialog](QWidget* parent) { return dialog = new LanguagesDialog(parent); };
    makeWindow(std::move(made));
    ASSERT_NE(dialog, nullptr);

    emit dialog->ocrLanguageChanged();
    const QStringList kept{QStringLiteral("English"), QStringLiteral("German")};
    EXPECT_EQ(pb_utilities::ConfigUi().ocrLanguages(), kept);
    ASSERT_FALSE(recorder->set.isEmpty());
    EXPECT_EQ(recorder->set.last(), kept);
    pb_utilities::ConfigUi().resetProperty(configUi::ocrLanguages);
}

} // namespace
} // namespace mainwindowtest

#include "MainWindowOcrTest.moc"
