#include "mainwindow/MainWindowFixture.h"

#include "veneer/ConfigKeys.h"

#include <QDialog>
#include <QLabel>

namespace mainwindowtest {
namespace {

// The settings dialog's report that the user chose other OCR languages.
class LanguagesDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

signals:
    // The body comes from moc, which is why the .moc file is included at the end of this source
    // file.
    void ocrLanguageChanged();
};

// Knows three languages and records each list it is told to use.
class LanguagesOcr : public shell::MainWindowOcr {
public:
    int supportedFormats() const override { return 0; }
    QStringList supportedLanguages() const override
    {
        return {QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("French")};
    }
    void setLanguages(const QStringList& languages) override { set << languages; }
    void startOcrThread() override { }

    // One entry per setLanguages() call, the latest at the end.
    QList<QStringList> set;
};

using MainWindowOcrLanguages = MainWindowFixture;

TEST_F(MainWindowOcrLanguages, ChosenLanguagesTheOcrLibraryLacksAreDroppedAndTheRestStored)
{
    // Stored as one comma-separated text and read back as a list. Klingon and Elvish are not
    // supported and drop out; French is supported but was not chosen, so it must not appear.
    pb_utilities::ConfigUi().set(configUi::ocrLanguages, QStringLiteral("English,Klingon,German,Elvish"));
    shell::MainWindowParts made = parts();
    auto ocr = std::make_unique<LanguagesOcr>();
    // Taken before the move. It stays valid as long as the window keeps the OCR object.
    LanguagesOcr* recorder = ocr.get();
    made.ocr = std::move(ocr);
    LanguagesDialog* dialog = nullptr;
    // Stands in for building the settings dialog and wires its signal to the reports object,
    // through which the window hears of it.
    made.dialogs.makeSettings = [&dialog](QWidget* parent, shell::MainWindowDialogReports& reports) {
        dialog = new LanguagesDialog(parent);
        QObject::connect(dialog, &LanguagesDialog::ocrLanguageChanged, &reports,
            &shell::MainWindowDialogReports::ocrLanguageChanged);
        return dialog;
    };
    makeWindow(std::move(made));
    // Still null if the window did not build its dialog during set-up, and then there would be
    // nothing to emit from.
    ASSERT_NE(dialog, nullptr);

    emit dialog->ocrLanguageChanged();
    const QStringList kept{QStringLiteral("English"), QStringLiteral("German")};
    EXPECT_EQ(pb_utilities::ConfigUi().ocrLanguages(), kept);
    // last() on an empty list is not allowed, so the test stops here if no languages were passed
    // on.
    ASSERT_FALSE(recorder->set.isEmpty());
    EXPECT_EQ(recorder->set.last(), kept);
    pb_utilities::ConfigUi().resetProperty(configUi::ocrLanguages);
}

// Adds the reports object through which a test can announce a finished recognition.
class NotifyingOcr : public LanguagesOcr {
public:
    shell::MainWindowOcrReports* reports() override { return &tasks; }
    shell::MainWindowOcrReports tasks;
};

TEST_F(MainWindowOcrLanguages, AFinishedRecognitionOffersCopyTextAndHintsAtTheScanQuality)
{
    const QString hint
        = QStringLiteral("Text recognition gives best results when scanning with high quality. "
                         "Click to change settings for next scan.");
    struct Row {
        int resolution;
        unsigned extensionFlags;
        bool hinted;
        bool copyText;
    };
    // The hint appears from resolution 3 upwards, so 2 is the last value without it. Flag 64 keeps
    // Copy Text off even after the recognition has finished.
    const Row rows[] = {
        {1, 0, false, true},
        {2, 0, false, true},
        {3, 0, true, true},
        {4, 0, true, true},
        {2, 64, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(
            "resolution " + std::to_string(row.resolution) + " flags " + std::to_string(row.extensionFlags));
        pb_utilities::ConfigUi settings;
        settings.set(configUi::scanResolution, row.resolution);
        // Starts on tab 2 so that a switch to tab 0 can be seen.
        settings.set(configUi::settingsCurrentTab, 2);
        shell::ExtensionUiInfo extension;
        extension.id = QStringLiteral("ext.text");
        extension.uiDisableFlags = row.extensionFlags;
        host.enabled = {extension};
        shell::MainWindowParts made = parts();
        auto ocr = std::make_unique<NotifyingOcr>();
        shell::MainWindowOcrReports* tasks = &ocr->tasks;
        made.ocr = std::move(ocr);
        makeWindow(std::move(made));
        newScan();
        // The scan alone must not enable Copy Text, otherwise the check after the signal would
        // prove nothing.
        ASSERT_FALSE(window->form().actionCopyOcrText->isEnabled());

        emit tasks->taskFinished();
        EXPECT_EQ(window->form().actionCopyOcrText->isEnabled(), row.copyText);
        auto* message = window->notificationStrip()->findChild<QLabel*>(QStringLiteral("message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text() == hint, row.hinted);
        // The hint also selects tab 0 for the settings dialog. Without a hint the stored 2 has to
        // stay.
        EXPECT_EQ(pb_utilities::ConfigUi().settingsCurrentTab(), row.hinted ? 0 : 2);
        window.reset();
    }
    // Removes the stored values so that later tests start from the defaults.
    pb_utilities::ConfigUi settings;
    settings.resetProperty(configUi::scanResolution);
    settings.resetProperty(configUi::settingsCurrentTab);
}

} // namespace
} // namespace mainwindowtest

#include "MainWindowOcrTest.moc"
