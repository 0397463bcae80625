// The program as a user meets it, keeping itself current: the update server
// (a loopback HTTPS server whose address is the user's setting) offers a
// newer signed skin, which the update dialog shows, downloads and installs on
// the user's word, and which is in use after the restart the dialog asks
// for; a tampered offer is refused with a message and changes nothing. The
// beta programme hears of scanners that finish initialising and follows the
// settings dialog's beta choice.

#include "DialogDriver.h"
#include "ProgramRun.h"
#include "ProgramSetUp.h"
#include "UpdateServerThread.h"
#include "WindowInput.h"
#include "skins/SkinFolder.h"
#include "support/DialogInput.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowForm.h"

#include "Verbs.h"
#include "dialogs/DialogAbout.h"
#include "dialogs/DialogSettings.h"
#include "elevation/ElevatedCommands.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "services/usage/UtilizationLogger.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackHttpsServer.h"
#include "testsupport/TempDir.h"
#include "testsupport/Windows.h"
#include "ui_DialogSettings.h"
#include "updater/UpdateRecords.h"
#include "updater/UpdaterDialog.h"
#include "updater/UpdaterManager.h"
#include "updater/UpdaterModel.h"
#include "updater/UpdaterSettings.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"
#include "veneer/packages/ModuleTools.h"
#include "veneer/skins/SkinManager.h"
#include "veneer/skins/StyleMaster.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace endtoend;

const char kSuite[] = "UpdateEndToEnd";
const QString kSkinId = QStringLiteral("Harbour");
const QString kSkinTitle = QStringLiteral("Harbour Scan");

// The administrator helper's own verbs, run in this process with its rights
// (the all-users root of the run): a helper started by root would take
// itself for elevated and act on the machine's own folders.
class HelperVerbsInThisProcess : public platform::elevation::ElevatedCommands {
public:
    platform::elevation::ElevatedResult place(const QString& source, const QString& destination) override
    {
        return run([&] {
            adminhelper::place(adminhelper::helperFolders(false), {false, ::getuid()}, source.toStdString(),
                destination.toStdString());
        });
    }
    platform::elevation::ElevatedResult setSetting(const QString& key, const QString& value) override
    {
        return run([&] { adminhelper::setSetting(key.toStdString(), value.toStdString()); });
    }
    platform::elevation::ElevatedResult linkActiveSkin(const QString& destination) override
    {
        return run([&] {
            adminhelper::linkActiveSkin(adminhelper::helperFolders(false), destination.toStdString());
        });
    }

private:
    template <typename Verb> static platform::elevation::ElevatedResult run(const Verb& verb)
    {
        platform::elevation::ElevatedResult result;
        try {
            verb();
            result.outcome = platform::elevation::ElevatedResult::Outcome::Done;
            result.exitCode = 0;
        } catch (const std::exception& error) {
            result.message = QString::fromUtf8(error.what());
        }
        return result;
    }
};

// The update dialog as a user reads it.
QString shownText(updater::UpdaterDialog* dialog)
{
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("currentNotes"));
    QTextDocument document;
    document.setHtml(label ? label->text() : QString());
    return document.toPlainText().simplified();
}

QPushButton* okButton(updater::UpdaterDialog* dialog)
{
    return dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
}

class UpdateEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = ProgramRun::whyItCannotRun(); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_TRUE(m_server.listening());
        // The machine trusts the server, holds the public half of the key
        // that signs the updates, and knows the beta server (the same host).
        updater::ConfigUpdaterMachine machine;
        machine.set(updater::ConfigUpdaterMachine::trustedCertificatesKey,
            QString::fromLatin1(m_server.certificate().certificatePem));
        machine.set(
            updater::ConfigUpdaterMachine::updatePublicKeyKey, QString::fromLatin1(m_key.publicKeyPem));
        machine.set(updater::ConfigUpdaterMachine::betaServerUrlKey, m_server.url("/beta/").toString());
        // The user asks before every download and installation, and names
        // the update server.
        pb_utilities::ConfigUi user;
        user.set(configUi::softwareUpdateType, 2);
        user.set(configUi::updaterUrl, m_server.url("/").toString());
        // The run's all-users folders hold no skin of their own: no self-repair
        // for it, which would ask the same server at every start.
        user.set(configUi::enableSelfRepairing, false);
        setenv("QP_ALL_USERS_ROOT", (m_machine.path() / "all-users").c_str(), 1);
        ModuleTools::setElevatedCommands(std::make_shared<HelperVerbsInThisProcess>());
        start();
    }
    void TearDown() override
    {
        m_run.reset();
        ModuleTools::setElevatedCommands(nullptr);
        unsetenv("QP_ALL_USERS_ROOT");
        pb_utilities::ConfigUi().resetToFactoryDefaults();
        updater::ConfigUpdaterMachine machine;
        for (const auto& key : {updater::ConfigUpdaterMachine::trustedCertificatesKey,
                 updater::ConfigUpdaterMachine::updatePublicKeyKey,
                 updater::ConfigUpdaterMachine::betaServerUrlKey})
            machine.set(key, key.second.defaultValue());
    }

    void start()
    {
        m_run = std::make_unique<ProgramRun>();
        ASSERT_EQ(m_run->start(), std::string());
        m_window = m_run->window();
        ASSERT_TRUE(pump([this] { return m_window->isVisible(); }, 30s));
    }
    // Quits from the File menu and starts the program again, as the user
    // does when the dialog asks for a restart.
    void restart()
    {
        ASSERT_EQ(m_run->quit(), 0);
        m_window = nullptr;
        start();
    }

    // A skin package of its own title and notification colour.
    QByteArray skinPackage()
    {
        const QString path = QString::fromStdString((m_machine.path() / "Harbour.xskn").string());
        skintest::writeSkinPackage(path, kSkinId.toStdString(),
            "<id>Harbour</id><api_version>2.0</api_version><window_title>Harbour Scan</window_title>",
            StyleMaster::getStyleSheet() + QStringLiteral("\n#NotificationItem { background: #2060c0; }\n"),
            QString::fromStdString(m_machine.path().string()));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The server offers the skin as `Harbour.xskn`, described (size,
    // digests, signature) after `described`, and serves `served`.
    void offer(const QByteArray& described, const QByteArray& served)
    {
        const QString path = QStringLiteral("/files/Harbour.xskn");
        m_server.setReply(path, {200, served, {}, true, -1, -1});
        updater::ComponentInfo skin;
        skin.setName(QStringLiteral("Skin:Harbour"));
        skin.setVersion(QStringLiteral("2.0"));
        skin.setCategory(QStringLiteral("Skin"));
        skin.setUrl(m_server.url(path).toString());
        skin.setSize(described.size());
        skin.setMd5(
            QString::fromLatin1(QCryptographicHash::hash(described, QCryptographicHash::Md5).toHex()));
        skin.setParam(QStringLiteral("sha256"),
            QString::fromLatin1(QCryptographicHash::hash(described, QCryptographicHash::Sha256).toHex()));
        skin.setParam(QStringLiteral("signature"), QString::fromLatin1(m_key.sign(described).toBase64()));
        skin.setReleaseNotes(QStringLiteral("<![CDATA[<b>A calmer blue</b>]]>"));
        updater::UpdateInfo reply;
        reply.setNewUpdate({skin});
        m_server.setReply(QStringLiteral("/"), {200, reply.toXml().toUtf8(), {}, true, -1, -1});
    }

    // The update dialog of this run; null while there is none.
    static updater::UpdaterDialog* updateDialog()
    {
        updater::UpdaterModel* model = updater::UpdaterManager::instance()->model();
        return model ? model->dialog() : nullptr;
    }
    bool dialogShows(const QString& text, std::chrono::milliseconds limit = 30s)
    {
        const bool shown = pump(
            [&] {
                updater::UpdaterDialog* dialog = updateDialog();
                return dialog && dialog->isVisible() && shownText(dialog).startsWith(text);
            },
            limit);
        if (!shown)
            for (const testsupport::RecordedRequest& request : m_server.requests())
                ADD_FAILURE() << "the server had " << request.method.constData() << " "
                              << request.path.constData();
        return shown;
    }
    void clickOk()
    {
        updater::UpdaterDialog* dialog = updateDialog();
        ASSERT_TRUE(testsupport::windowExposed(dialog));
        ASSERT_TRUE(okButton(dialog)->isVisible());
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    }
    void picture(QWidget* widget, const char* name) { dialogdriver::savePicture(widget, kSuite, name); }

    void checkForUpdatesFromTheMenu()
    {
        const shell::Ui_MainWindow& form = m_window->form();
        chooseFromMenu(form.menubar, form.menuOptions, form.actionCheckForUpdate);
    }
    // The About window's title, as the Help menu shows it.
    QString aboutTitle()
    {
        dialogs::DialogAbout* about = m_window->findChild<dialogs::DialogAbout*>();
        if (!about)
            return QStringLiteral("(no About window)");
        QString title;
        const shell::Ui_MainWindow& form = m_window->form();
        chooseFromMenu(form.menubar, form.menuHelp, form.actionAbout, [&] {
            dialogdriver::whenShown([about] { return about; },
                [&](QWidget*) {
                    title = about->windowTitle();
                    picture(about, "about.png");
                    about->close();
                });
        });
        EXPECT_TRUE(pump([&] { return !title.isEmpty() && !about->isVisible(); }));
        return title;
    }

    static QString downloadFile(const QString& name)
    {
        return QDir(pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->downloadDir())
            .filePath(name);
    }
    static QString installedSkinFolder()
    {
        return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->skinsPath()
            + QLatin1Char('/') + kSkinId;
    }

    testsupport::TempDir m_machine{"qp-update-machine"};
    ServerThread m_server;
    testsupport::TestSigningKey m_key = testsupport::TestSigningKey::make();
    std::unique_ptr<ProgramRun> m_run;
    shell::MainWindow* m_window = nullptr;
};

TEST_F(UpdateEndToEnd, ANewerSignedSkinIsInstalledOnTheUsersWordAndInUseAfterTheRestart)
{
    const QByteArray package = skinPackage();
    ASSERT_FALSE(package.isEmpty());
    offer(package, package);
    const QString titleBefore = m_window->windowTitle();
    ASSERT_NE(titleBefore, kSkinTitle);

    checkForUpdatesFromTheMenu();
    ASSERT_TRUE(dialogShows(QStringLiteral("New version available!")))
        << shownText(updateDialog()).toStdString();
    picture(updateDialog(), "1-offer.png");
    EXPECT_EQ(okButton(updateDialog())->text(), QStringLiteral("Download in background"));
    EXPECT_TRUE(updateDialog()->findChild<QWidget*>(QStringLiteral("releaseNotes"))->isVisible());

    // Downloaded on the user's word; the main window asks for the restart
    // that installs it.
    clickOk();
    ASSERT_TRUE(pump([this] {
        return m_run->stripText().contains(
            QStringLiteral("New update downloaded. Please restart to install."));
    })) << m_run->stripText().toStdString();
    picture(m_window, "2-restart-asked.png");
    EXPECT_TRUE(QFile::exists(downloadFile(updater::UpdateInfo::COMPLETE_UPDATE_FILE)));
    EXPECT_EQ(SkinManager::instance()->skinId(), QStringLiteral("def"));
    EXPECT_FALSE(QDir(installedSkinFolder()).exists());

    // The next start asks before installing what was downloaded.
    restart();
    ASSERT_TRUE(dialogShows(QStringLiteral("New version downloaded!")))
        << shownText(updateDialog()).toStdString();
    EXPECT_EQ(okButton(updateDialog())->text(), QStringLiteral("Install"));
    picture(updateDialog(), "3-ready-to-install.png");
    EXPECT_EQ(SkinManager::instance()->skinId(), QStringLiteral("def"));

    clickOk();
    ASSERT_TRUE(pump([this] {
        return SkinManager::instance()->skinId() == kSkinId && m_window->windowTitle() == kSkinTitle;
    })) << m_window->windowTitle().toStdString();
    QApplication::processEvents();
    picture(m_window, "4-main-window-in-the-new-skin.png");
    EXPECT_TRUE(QFile::exists(installedSkinFolder() + QStringLiteral("/skin.pack")));
    EXPECT_FALSE(QFile::exists(downloadFile(updater::UpdateInfo::COMPLETE_UPDATE_FILE)));
    // The About window follows the skin in force.
    EXPECT_EQ(aboutTitle(), kSkinTitle);
    EXPECT_EQ(m_run->quit(), 0);
}

TEST_F(UpdateEndToEnd, ATamperedOfferIsRefusedWithAMessageAndNothingChanges)
{
    const QByteArray package = skinPackage();
    QByteArray tampered = package;
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x20);
    offer(package, tampered);
    const QString titleBefore = m_window->windowTitle();

    checkForUpdatesFromTheMenu();
    ASSERT_TRUE(dialogShows(QStringLiteral("New version available!")))
        << shownText(updateDialog()).toStdString();
    clickOk();
    ASSERT_TRUE(pump([] {
        updater::UpdaterDialog* dialog = updateDialog();
        return dialog->isVisible() && shownText(dialog).contains(QStringLiteral("corrupted"));
    })) << shownText(updateDialog()).toStdString();
    picture(updateDialog(), "tampered-refused.png");
    EXPECT_TRUE(okButton(updateDialog())->isVisible());
    clickOk();

    // Nothing waits for the next start, and the program looks as before.
    EXPECT_FALSE(QFile::exists(downloadFile(updater::UpdateInfo::COMPLETE_UPDATE_FILE)));
    EXPECT_FALSE(QFile::exists(downloadFile(QStringLiteral("Harbour.xskn"))));
    restart();
    EXPECT_TRUE(testsupport::keepsHolding([] { return !updateDialog() || !updateDialog()->isVisible(); }));
    EXPECT_EQ(SkinManager::instance()->skinId(), QStringLiteral("def"));
    EXPECT_EQ(m_window->windowTitle(), titleBefore);
    EXPECT_FALSE(QDir(installedSkinFolder()).exists());
    EXPECT_EQ(m_run->quit(), 0);
}

// The questionnaire checks that reached the beta server, by scanner.
QStringList questionnaireChecks(ServerThread& server)
{
    QStringList scanners;
    for (const testsupport::RecordedRequest& request : server.requests())
        if (request.path.startsWith("/beta/check"))
            scanners << QUrlQuery(QUrl(QString::fromLatin1(request.path)).query())
                            .queryItemValue(QStringLiteral("pb"));
    return scanners;
}

TEST_F(UpdateEndToEnd, TheBetaProgrammeHearsOfInitialisedScannersAndFollowsTheSettingsBetaChoice)
{
    // The user takes part in the beta programme; the server knows the
    // questionnaire as answered.
    {
        pb_utilities::ConfigUi user;
        user.set(configUi::betaAdvancedFeatures, true);
        user.set(configUi::betaUtilizationLogging, true);
        user.set(configUi::betaUpdates, true);
    }
    m_server.setReply(
        QStringLiteral("/beta/check"), {200, "OK: Questionnaire was answered", {}, true, -1, -1});
    restart();
    ASSERT_TRUE(Logging::Secret::measurementEnabled);

    emit m_window->controlWindow()->deviceInitialized(QStringLiteral("QPS-0042"));
    ASSERT_TRUE(pump([this] { return questionnaireChecks(m_server) == QStringList{"QPS-0042"}; }))
        << questionnaireChecks(m_server).join(' ').toStdString();

    // The beta box of the settings' Advanced page, saved with OK.
    const auto saveBetaChoice = [&](bool on, const char* pictureName) {
        ASSERT_NO_FATAL_FAILURE(changeSettings(*m_window, [&](dialogs::DialogSettings& settings) {
            Ui_DialogSettings& page = settings.form();
            dialogstest::clickRow(page.mainMenu, 5);
            if (!page.advancedScanPerformanceSettings->isChecked())
                QTest::mouseClick(page.advancedScanPerformanceSettings, Qt::LeftButton, {},
                    QPoint(8, page.advancedScanPerformanceSettings->height() / 2));
            if (page.betaVersions->isChecked() != on)
                QTest::mouseClick(
                    page.betaVersions, Qt::LeftButton, {}, QPoint(8, page.betaVersions->height() / 2));
            EXPECT_EQ(page.betaVersions->isChecked(), on);
            picture(&settings, pictureName);
        }));
    };

    // Off: the usage log stops.
    saveBetaChoice(false, "beta-off.png");
    EXPECT_FALSE(Logging::Secret::measurementEnabled);
    // On again: a fresh server client, which asks again for the next
    // scanner that initialises (the first client had its answer).
    saveBetaChoice(true, "beta-on.png");
    EXPECT_TRUE(Logging::Secret::measurementEnabled);
    emit m_window->controlWindow()->deviceInitialized(QStringLiteral("QPS-0043"));
    ASSERT_TRUE(pump([this] {
        return questionnaireChecks(m_server) == QStringList({"QPS-0042", "QPS-0043"});
    })) << questionnaireChecks(m_server).join(' ').toStdString();
    Logging::Secret::shutdown();
    Logging::Secret::setMeasurementEnabled(false);
    EXPECT_EQ(m_run->quit(), 0);
}

} // namespace
