// The settings dialog and the About window in the running program, opened
// from its menus: what the user changes there holds for the next scan.

#include "DialogDriver.h"
#include "PageWords.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "WindowInput.h"
#include "support/DialogInput.h"

#include "dialogs/DialogAbout.h"
#include "dialogs/DialogSettings.h"
#include "ui_DialogAbout.h"
#include "ui_DialogSettings.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"

#include "scans/output/ConfigIO.h"
#include "scans/output/SaveDialog.h"

#include "ocrgate/OcrDispatcher.h"
#include "veneer/ConfigUi.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;
using dialogstest::clickRow;
using dialogstest::closedPort;
using dialogstest::tickLanguage;

class DialogsEndToEnd : public ProgramTest {
protected:
    void picture(QWidget* widget, const std::string& name)
    {
        dialogdriver::savePicture(widget, "DialogsEndToEnd", name.c_str());
    }
};

} // namespace

TEST_F(DialogsEndToEnd, SettingsFromTheMenuHoldForTheNextScanAndAboutShowsTheVersion)
{
    ASSERT_NO_FATAL_FAILURE(startReady());
    shell::MainWindow* window = m_window;
    const shell::Ui_MainWindow& menus = window->form();
    // The proxy test of the dialog goes to a loopback proxy where nothing
    // listens, never to the internet.
    {
        pb_utilities::ConfigUi config;
        config.set(configUi::proxyType, 1);
        config.set(configUi::proxyServerUrl, QStringLiteral("127.0.0.1"));
        config.set(configUi::proxyPortNr, int(closedPort()));
    }
    ASSERT_TRUE(OcrDispatcher::getInstance()->getSupportedLanguages().contains(QStringLiteral("German")));

    // Preferences from the Options menu: a new file-name prefix on the Save
    // page, German instead of English on the Text Recognition page.
    const QString prefix = QStringLiteral("LETTER0001");
    ASSERT_NO_FATAL_FAILURE(changeSettings(*window, [&](dialogs::DialogSettings& settings) {
        Ui_DialogSettings& form = settings.form();
        for (int page = 0; page < 6; ++page) {
            clickRow(form.mainMenu, page);
            EXPECT_EQ(form.stackedWidget->currentIndex(), page);
            if (page == 4)
                pump([&] { return form.proxy_label_Animation->text() != QLatin1String("Checking..."); }, 20s);
            picture(&settings, "settings-page-" + std::to_string(page) + ".png");
        }
        clickRow(form.mainMenu, 1);
        dialogdriver::typeInto(form.filenamePrefix, prefix);
        clickRow(form.mainMenu, 3);
        tickLanguage(form.ocrLanguages, QStringLiteral("German"));
        tickLanguage(form.ocrLanguages, QStringLiteral("English"));
        picture(&settings, "settings-changed-language.png");
    }));
    EXPECT_EQ(pb_utilities::ConfigUi().filenamePrefix(), prefix);
    EXPECT_EQ(OcrDispatcher::getInstance()->getLanguages(), QStringList{"German"});

    // The next scan, from the scanner's button.
    recordsession::SimulatedScanner& scanner = m_run->scanner();
    std::pair<std::uint32_t, std::uint32_t> frames{scanner.simulator().framesSent(), 0};
    ASSERT_NE(m_run->startScan(), nullptr) << "the program never saw the press";
    const std::uint32_t atStart = scanner.simulator().framesSent();
    ASSERT_TRUE(pump([&] { return scanner.simulator().framesSent() >= atStart + 40; }));
    frames.second = scanner.simulator().framesSent();
    Ui::ScanViewer* editing = m_run->stopScan();
    ASSERT_NE(editing, nullptr) << "the scan did not end in edit mode";
    ASSERT_TRUE(m_run->acceptEdit(editing));

    // Saved under the name the settings gave: each scan takes the next
    // number of the prefix, and the save dialog proposes it.
    const QString scanName = QStringLiteral("LETTER0002");
    const QString folder = QDir::home().filePath(QStringLiteral("Letters"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(ConfigIO().setSavePath(folder));
    auto* save = window->findChild<SaveDialog*>();
    ASSERT_NE(save, nullptr);
    QToolButton* saveButton = toolButtonOf(*window, menus.actionSave);
    ASSERT_NE(saveButton, nullptr);
    ASSERT_TRUE(pump([&] { return saveButton->isEnabled(); }));
    const QString pdf = QDir(folder).filePath(scanName + QStringLiteral(".pdf"));
    QString proposed;
    dialogdriver::whenShown([save] { return save->fileDialog(); },
        [&](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = name->text();
            dialogdriver::saveAs(dialog, pdf);
        });
    QTest::mouseClick(saveButton, Qt::LeftButton);
    ASSERT_TRUE(pump([&] { return QFileInfo(pdf).size() > 0 && save->fileDialog() == nullptr; }, 120s));
    EXPECT_EQ(proposed, scanName);

    // Read in German: the recognised words are those the German reading of
    // the swept part of the page finds.
    const QString truthPicture = QDir(QDir::tempPath()).filePath(QStringLiteral("swept-letter.png"));
    ASSERT_TRUE(writeSweptPage(scanner.simulator(), frames, truthPicture));
    const QStringList expected
        = wordsOf(runTool(QStringLiteral("tesseract"), {truthPicture, QStringLiteral("-"), "-l", "deu"}));
    QFile::remove(truthPicture);
    const QStringList found = wordsOf(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    ASSERT_GE(expected.size(), 20);
    EXPECT_GE(foundShare(expected, found), 0.85)
        << "expected: " << expected.join(QLatin1Char(' ')).toStdString()
        << "\nfound: " << found.join(QLatin1Char(' ')).toStdString();

    // About, from the Help menu: the version the package carries.
    QDialog* about = nullptr;
    for (QDialog* dialog : window->findChildren<QDialog*>())
        if (qobject_cast<dialogs::DialogAbout*>(dialog))
            about = dialog;
    ASSERT_NE(about, nullptr) << "the program's own About window";
    QString build;
    auto driveAbout = [&] {
        dialogdriver::whenShown([about] { return about; },
            [&](QWidget*) {
                build = static_cast<dialogs::DialogAbout*>(about)->form().labelBuildInfo->text();
                picture(about, "about.png");
                about->close();
            });
    };
    chooseFromMenu(menus.menubar, menus.menuHelp, menus.actionAbout, driveAbout);
    ASSERT_TRUE(pump([&] { return !build.isEmpty() && !about->isVisible(); }));
    EXPECT_TRUE(
        build.startsWith(QStringLiteral("Version: ") + QStringLiteral(QP_VERSION_TEXT) + QLatin1Char('\n')))
        << build.toStdString();

    EXPECT_EQ(m_run->quit(), 0);
}
