// The update dialog as the user meets it through the updater front, against
// the loopback update server: an offer is shown, downloaded and installed
// on the user's word; a tampered offer is refused with a message and
// nothing is installed.

#include "support/DialogProbe.h"
#include "support/RecordingModuleInstaller.h"
#include "support/UpdateServerFixture.h"

#include "updater/StandardInstaller.h"
#include "updater/UpdaterDialog.h"
#include "updater/UpdaterManager.h"
#include "updater/UpdaterModel.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/Eventually.h"
#include "testsupport/Windows.h"

#include <QDir>
#include <QSignalSpy>

#include <QTest>

using namespace updater;

namespace {

class UpdateDialogFlowTest : public UpdateServerFixture {
protected:
    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        clearDownloads();
        front = programRun();
        front->initialize({}, nullptr, false);
        front->start();
        // The machine rests up to date until the user asks for a check.
        ASSERT_TRUE(testsupport::eventually([&] { return front->model()->state() == Enums::UpToDate; }));
    }
    void TearDown() override
    {
        front.reset();
        clearDownloads();
        UpdateServerFixture::TearDown();
    }

    // The front as one run of the program makes it, in manual update mode.
    std::unique_ptr<UpdaterManager> programRun()
    {
        auto run = std::make_unique<UpdaterManager>(
            nullptr, UpdaterManager::Options{{}, [this](StandardInstaller& installer) {
                                                 for (const char* suffix : {"pkg", "zip", "xpak", "xskn"})
                                                     installer.addModuleInstaller(
                                                         suffix, new RecordingModuleInstaller(journal));
                                             }});
        EXPECT_NE(run->model(), nullptr);
        probe.dialog = run->model()->dialog();
        run->setUpdateMode(Enums::EUpdate_manual);
        run->setUpdaterUrl(server.url("/").toString());
        return run;
    }
    static void clearDownloads()
    {
        ConfigUpdater().resetToFactoryDefaults();
        QDir(pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->downloadDir())
            .removeRecursively();
    }

    void serveOffer(const ComponentInfo& component)
    {
        UpdateInfo reply;
        reply.setNewUpdate({component});
        server.setReply("/", {200, reply.toXml().toUtf8(), {}, true, -1, -1});
    }
    bool showing(const QString& text, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        return testsupport::eventually(
            [&] { return probe.dialog->isVisible() && probe.plainText().startsWith(text); }, limit);
    }
    void click(QWidget* button)
    {
        ASSERT_TRUE(testsupport::windowExposed(probe.dialog));
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::shared_ptr<InstallJournal> journal = std::make_shared<InstallJournal>();
    std::unique_ptr<UpdaterManager> front;
    DialogProbe probe{nullptr};
    const QByteArray skin = content(40000, 'k');
};

TEST_F(UpdateDialogFlowTest, OfferIsShownDownloadedAndInstalledOnTheUsersWord)
{
    ComponentInfo offered = offer("brand.xskn", skin);
    offered.setReleaseNotes("<![CDATA[<b>A new look</b>]]>");
    serveOffer(offered);
    front->trigger();
    ASSERT_TRUE(showing("New version available!")) << probe.plainText().toStdString();
    EXPECT_EQ(probe.ok()->text(), "Download in background");
    EXPECT_TRUE(probe.notes()->toPlainText().contains("A new look"));
    probe.picture("UpdateDialogFlowTest", "offer");
    EXPECT_TRUE(journal->names().isEmpty());

    QSignalSpy notices(front.get(), &UpdaterManager::showMessage);
    click(probe.ok());
    // Downloaded: the installation waits for the next start, which the user is asked for.
    ASSERT_TRUE(testsupport::eventually(
        [&] { return front->model()->state() == Enums::RestartNecessary; }, std::chrono::seconds(20)));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), "New update downloaded. Please restart to install.");
    EXPECT_TRUE(journal->names().isEmpty());

    // The next start finds the complete download and asks before installing.
    front = programRun();
    front->installCompletelyDownloadedUpdates(false);
    front->show();
    ASSERT_TRUE(showing("New version downloaded!")) << probe.plainText().toStdString();
    EXPECT_EQ(probe.ok()->text(), "Install");
    EXPECT_TRUE(probe.notes()->toPlainText().contains("A new look"));
    probe.picture("UpdateDialogFlowTest", "ready-to-install");
    EXPECT_TRUE(journal->names().isEmpty()); // nothing before the user's word

    click(probe.ok());
    ASSERT_TRUE(testsupport::eventually([&] { return journal->names() == QStringList{"brand.xskn"}; }));
    QMutexLocker lock(&journal->mutex);
    EXPECT_EQ(journal->contents.first(), skin);
}

TEST_F(UpdateDialogFlowTest, TamperedOfferIsRefusedWithAMessageAndNothingIsInstalled)
{
    ComponentInfo offered = offer("brand.xskn", skin);
    QByteArray tampered = skin;
    tampered[100] = 'X';
    server.setReply("/files/brand.xskn", {200, tampered, {}, true, -1, -1});
    serveOffer(offered);
    front->trigger();
    ASSERT_TRUE(showing("New version available!")) << probe.plainText().toStdString();
    click(probe.ok());
    ASSERT_TRUE(testsupport::eventually(
        [&] { return front->model()->state() == Enums::Error && probe.dialog->isVisible(); },
        std::chrono::seconds(20)))
        << probe.plainText().toStdString();
    EXPECT_TRUE(probe.plainText().contains("corrupted")) << probe.plainText().toStdString();
    EXPECT_TRUE(probe.ok()->isVisible());
    probe.picture("UpdateDialogFlowTest", "tampered-offer");
    EXPECT_TRUE(testsupport::keepsHolding([&] { return journal->names().isEmpty(); }));
}

} // namespace
