#pragma once

#include "dialogs/DialogSettings.h"
#include "ui_DialogSettings.h"

#include "support/DialogInput.h"
#include "support/ProxyFixtures.h"
#include "support/TestKeychain.h"

#include "veneer/ConfigUi.h"

#include "DialogDriver.h"
#include "testsupport/Eventually.h"
#include "testsupport/Windows.h"

#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dialogstest {

// What the dialog tells the extensions, in order.
class RecordingExtensions : public dialogs::ExtensionSettingsTarget {
public:
    void languageChanged(const QString& language) override
    {
        // All calls go into one list as text, so a test can check their order across kinds, for
        // example "on top 1" followed by "quality 80".
        calls.push_back("language " + language.toStdString());
    }
    void setAlwaysOnTop(int on) override { calls.push_back("on top " + std::to_string(on)); }
    void setProposedImageQuality(int quality) override
    {
        calls.push_back("quality " + std::to_string(quality));
    }
    void pasteImageSizeChanged(int size) override { calls.push_back("paste " + std::to_string(size)); }
    QList<QPair<QString, QString>> singleSwipeExtensions() const override { return singleSwipe; }

    std::vector<std::string> calls;
    QList<QPair<QString, QString>> singleSwipe;
};

// A login item whose changes can be made to fail. With works set to false, enable() returns false
// and leaves the item off, and disable() returns false and leaves it on. The attempt is recorded
// either way.
class RecordingLoginItem : public dialogs::LoginItem {
public:
    bool isEnabled() const override { return enabled; }
    bool enable() override
    {
        calls.push_back("enable");
        enabled = works;
        return works;
    }
    bool disable() override
    {
        calls.push_back("disable");
        enabled = !works;
        return works;
    }
    bool enabled = false;
    bool works = true;
    std::vector<std::string> calls;
};

// The updater as the dialog tells it: the last mode and frequency, -1 before any.
class RecordingUpdaterSettings : public dialogs::UpdaterSettings {
public:
    void setUpdateMode(int mode) override { m_mode = mode; }
    void setAutoUpdateFrequency(int frequency) override { m_frequency = frequency; }
    int updateMode() const { return m_mode; }
    int autoUpdateFrequency() const { return m_frequency; }

private:
    int m_mode = -1;
    int m_frequency = -1;
};

// An OCR library offering a fixed list that combines freely.
class ListedOcrLanguages : public dialogs::OcrLanguageLibrary {
public:
    QStringList supportedLanguages() const override { return offered; }
    QStringList checkLanguageCombination(const QStringList& others, const QString& added) const override
    {
        // Without an answer function, the added language goes to the end: English with Dutch added
        // gives English, Dutch. A test sets answer to refuse or replace a combination.
        return answer ? answer(others, added) : others + QStringList{added};
    }
    // Each call is kept as its own entry, so sent.size() tells how often the languages were handed
    // over.
    void setLanguages(const QStringList& languages) override { sent.push_back(languages); }

    QStringList offered{"English", "German", "French", "SwissGerman", "Dutch", "DutchOnly", "Spanish"};
    std::function<QStringList(const QStringList&, const QString&)> answer;
    std::vector<QStringList> sent;
};

// A settings dialog with recorders in place of the program's parts, on a
// main window of its own, and a user store emptied before each test.
class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest()
    {
        // Comes before any dialog exists, so the dialog starts from cleared settings and not from
        // what an earlier test left.
        clearStore();
        extensions->singleSwipe = {{"ext.one", "First swipe"}};
        environment.extensions = extensions;
        environment.loginItem = loginItem;
        environment.ocr = ocr;
        environment.updater = updater;
        // Reads the member when called, so a test can still change skinId after the constructor
        // has run.
        environment.skinId = [this] { return skinId; };
        environment.windowTitle = [] { return QStringLiteral("Quillpad"); };
        environment.loadLanguage = [this] { ++languageLoads; };
        environment.setStaysOnTop = [this](QWidget*, bool on) { floated.push_back(on); };
        environment.liveScanChanged = [this] { ++liveScanCalls; };
        // The connection test goes to a port where nothing answers unless
        // a test sets a site up.
        environment.connectionTestHost = QStringLiteral("127.0.0.1:%1").arg(closedPort());
    }
    ~SettingsDialogTest() override
    {
        // The dialog goes first, while its parent window and the members used by its callbacks
        // still exist, and so that nothing it might store on the way out survives the clearing.
        dialog.reset();
        clearStore();
    }

    static void clearStore()
    {
        pb_utilities::ConfigUi().resetToFactoryDefaults();
        testKeychain().clear();
    }

    dialogs::DialogSettings& make()
    {
        // A second call builds the new dialog before the old one is destroyed. References from an
        // earlier make() or ui() are invalid afterwards.
        dialog = std::make_unique<dialogs::DialogSettings>(&mainWindow, environment);
        return *dialog;
    }
    // Shows the dialog as the main window does and waits until it is on screen.
    void show()
    {
        if (!dialog)
            make();
        dialog->show();
        // A failed ASSERT leaves only this function; the calling test runs on unless it checks for
        // the failure itself.
        ASSERT_TRUE(testsupport::windowExposed(dialog.get()));
    }
    // Needs a dialog, so make() or show() has to come first.
    Ui_DialogSettings& ui() { return dialog->form(); }
    void clickOk() { QTest::mouseClick(ui().buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton); }
    void clickCancel()
    {
        QTest::mouseClick(ui().buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    void openPage(int row) { clickRow(ui().mainMenu, row); }
    // Picks the combo box's item with that data through its pop-up list.
    void choose(QComboBox* box, const QVariant& data)
    {
        const int index = box->findData(data);
        ASSERT_GE(index, 0);
        box->setFocus();
        // Home gives a fixed start whatever was selected, then index 2 takes two Down presses.
        // Items passed on the way become current for a moment, so handlers of the box see them
        // too.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        // Down skips disabled items, so the count of presses alone doesn't prove that the right
        // item was reached.
        ASSERT_EQ(box->currentIndex(), index);
    }
    void click(QAbstractButton* button)
    {
        // Clicks near the left edge, where a check box or radio button has its indicator. The
        // middle of a wide widget may lie beyond its label and miss the clickable part.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void picture(const char* name) { dialogdriver::savePicture(dialog.get(), "SettingsDialog", name); }

    // Declared before the dialog, and so destroyed after it; otherwise the window would delete its
    // child dialog while the unique_ptr still owned it.
    QWidget mainWindow;
    std::shared_ptr<RecordingExtensions> extensions = std::make_shared<RecordingExtensions>();
    std::shared_ptr<RecordingLoginItem> loginItem = std::make_shared<RecordingLoginItem>();
    std::shared_ptr<ListedOcrLanguages> ocr = std::make_shared<ListedOcrLanguages>();
    std::shared_ptr<RecordingUpdaterSettings> updater = std::make_shared<RecordingUpdaterSettings>();
    QString skinId;
    int languageLoads = 0;
    int liveScanCalls = 0;
    std::vector<bool> floated;
    dialogs::SettingsEnvironment environment;
    std::unique_ptr<dialogs::DialogSettings> dialog;
};

} // namespace dialogstest
