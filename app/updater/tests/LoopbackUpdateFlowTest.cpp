#include "support/RecordingModuleInstaller.h"
#include "support/UpdateServerFixture.h"

#include "updater/StandardDownloader.h"
#include "updater/StandardInstaller.h"
#include "updater/StandardRequester.h"
#include "updater/Updater.h"
#include "updater/UpdaterFSM.h"
#include "updater/UpdaterTools.h"

#include "testsupport/Eventually.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

using namespace updater;
using testsupport::eventually;

namespace {

// The whole cycle against the loopback server: each "program run" is a
// fresh updater core with the production workers on their threads, over
// the same download folder.
class UpdateFlowTest : public UpdateServerFixture {
protected:
    std::unique_ptr<Updater> programRun()
    {
        auto core = std::make_unique<Updater>();
        auto* requester = new StandardRequester;
        requester->setTimeout(5000);
        auto* downloader = new StandardDownloader;
        // Short enough for the stall case, long enough for a loaded machine.
        downloader->setTimeout(2000);
        auto* installer = new StandardInstaller;
        for (const char* suffix : {"pkg", "zip", "xpak", "xskn"})
            installer->addModuleInstaller(suffix, new RecordingModuleInstaller(journal));
        EXPECT_TRUE(core->setRequester(requester));
        EXPECT_TRUE(core->setDownloader(downloader));
        EXPECT_TRUE(core->setInstaller(installer));
        core->setAskFlags(false, false);
        QObject::connect(core.get(), &Updater::changedState, [this](const StateInfo& s) {
            if (states.empty() || states.back().state != s.state)
                states.push_back(s);
        });
        ComponentInfo installed;
        installed.setName("Quillpad-Master");
        installed.setVersion("1.2.2 (75)");
        ComponentSystemInfo system;
        system.setAppVersion("001.002.002.075");
        core->initialize({installed}, system, server.url("/").toString(), folder(), QString(), false, false);
        states.clear();
        core->fsmStart();
        return core;
    }

    bool reaches(Enums::UpdaterState state, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        return eventually([&] { return !states.empty() && states.back().state == state; }, limit);
    }

    void serveOffer(const ComponentInfo& component)
    {
        UpdateInfo reply;
        reply.setNewUpdate({component});
        server.setReply("/", {200, reply.toXml().toUtf8(), {}, true, -1, -1});
    }

    QString lastError() const { return states.empty() ? QString() : states.back().message; }
    QString summary() const { return file(UpdateInfo::COMPLETE_UPDATE_FILE); }

    std::shared_ptr<InstallJournal> journal = std::make_shared<InstallJournal>();
    std::vector<StateInfo> states;
    const QByteArray bytes = content(60000);
};

} // namespace

TEST_F(UpdateFlowTest, CutDownloadResumesInALaterRunAndInstallsAtTheNextStart)
{
    const ComponentInfo offered = offer("extension.xpak", bytes, {200, {}, {}, true, 25000, -1});
    serveOffer(offered);

    {
        auto run = programRun();
        ASSERT_TRUE(reaches(Enums::UpToDate));
        emit run->triggerCheckForUpdate();
        ASSERT_TRUE(reaches(Enums::Error));
        EXPECT_TRUE(lastError().startsWith("Failed to download file. Network error: "))
            << lastError().toStdString();
        EXPECT_EQ(read("extension.xpak.part"), bytes.left(25000));
        EXPECT_TRUE(QFileInfo::exists(file(UpdateInfo::NEW_UPDATE_FILE)));
    }

    server.setReply("/files/extension.xpak", {200, bytes, {}, true, -1, -1});
    {
        auto run = programRun();
        ASSERT_TRUE(reaches(Enums::UpToDate));
        emit run->triggerCheckForUpdate();
        ASSERT_TRUE(reaches(Enums::RestartNecessary));
        EXPECT_EQ(server.requests().last().headers.value("range"), "bytes=25000-");
        EXPECT_EQ(read("extension.xpak"), bytes);
        EXPECT_TRUE(QFileInfo::exists(summary()));
        EXPECT_FALSE(QFileInfo::exists(file(UpdateInfo::NEW_UPDATE_FILE)));
        EXPECT_TRUE(journal->names().isEmpty()) << "installed only at the next start";
    }

    {
        auto run = programRun();
        ASSERT_TRUE(reaches(Enums::UpToDate));
        const std::vector<Enums::UpdaterState> expected
            = {Enums::Start, Enums::UpdateReadyToInstall, Enums::Installing, Enums::UpToDate};
        std::vector<Enums::UpdaterState> seen;
        for (const StateInfo& s : states)
            seen.push_back(s.state);
        EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(journal->names(), QStringList{"extension.xpak"});
    EXPECT_EQ(journal->contents.value(0), bytes);
    EXPECT_FALSE(QFileInfo::exists(summary()));
}

TEST_F(UpdateFlowTest, ServerIgnoringTheRangeEndsInACorruptedFileThatIsDeleted)
{
    serveOffer(offer("ignored.xpak", bytes, {200, {}, {}, false, 25000, -1}));
    auto run = programRun();
    ASSERT_TRUE(reaches(Enums::UpToDate));
    emit run->triggerCheckForUpdate();
    ASSERT_TRUE(reaches(Enums::Error));
    server.setReply("/files/ignored.xpak", {200, bytes, {}, false, -1, -1});
    emit run->triggerCheckForUpdate();
    ASSERT_TRUE(reaches(Enums::CheckingForUpdate));
    ASSERT_TRUE(reaches(Enums::Error));
    EXPECT_EQ(lastError(), "Download failed. File is corrupted");
    EXPECT_FALSE(QFileInfo::exists(file("ignored.xpak.part")));
    EXPECT_FALSE(QFileInfo::exists(summary()));
}

TEST_F(UpdateFlowTest, StallGivesOneConnectionLost)
{
    serveOffer(offer("stalled.xpak", bytes, {200, {}, {}, true, -1, 30000}));
    auto run = programRun();
    ASSERT_TRUE(reaches(Enums::UpToDate));
    QSignalSpy errors(run.get(), &Updater::signal_error);
    emit run->triggerCheckForUpdate();
    ASSERT_TRUE(reaches(Enums::Error));
    EXPECT_EQ(lastError(), "Connection lost.");
    EXPECT_TRUE(
        testsupport::keepsHolding([&] { return errors.count() == 1; }, std::chrono::milliseconds(2500)));
    EXPECT_EQ(read("stalled.xpak.part").size(), 30000);
}

TEST_F(UpdateFlowTest, TamperedOrWronglySignedComponentsAreNeverInstalled)
{
    struct Case {
        const char* why;
        std::function<ComponentInfo()> offered;
        QString error;
    };
    const std::vector<Case> cases = {
        {"content differs from its digests",
            [this] {
                ComponentInfo c = offer("tampered.xpak", bytes);
                server.setReply("/files/tampered.xpak", {200, content(60000, 'z'), {}, true, -1, -1});
                return c;
            },
            "Download failed. File is corrupted"},
        {"signed with another key",
            [this] {
                ComponentInfo c = offer("forged.xpak", bytes);
                c.setParam("signature",
                    QString::fromLatin1(testsupport::TestSigningKey::make().sign(bytes).toBase64()));
                return c;
            },
            "Download failed. The signature of the file is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        serveOffer(c.offered());
        auto run = programRun();
        ASSERT_TRUE(reaches(Enums::UpToDate));
        emit run->triggerCheckForUpdate();
        ASSERT_TRUE(reaches(Enums::Error));
        EXPECT_EQ(lastError(), c.error);
        EXPECT_FALSE(QFileInfo::exists(summary()));
    }
    EXPECT_TRUE(journal->names().isEmpty());
}

TEST_F(UpdateFlowTest, ComponentChangedAfterItsDownloadIsRefusedAtTheNextStart)
{
    serveOffer(offer("changed.xpak", bytes));
    {
        auto run = programRun();
        ASSERT_TRUE(reaches(Enums::UpToDate));
        emit run->triggerCheckForUpdate();
        ASSERT_TRUE(reaches(Enums::RestartNecessary));
    }
    QFile changed(file("changed.xpak"));
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    changed.write("evil");
    changed.close();
    auto run = programRun();
    ASSERT_TRUE(reaches(Enums::Error));
    EXPECT_EQ(lastError(), "The update could not be verified and was not installed.");
    EXPECT_TRUE(journal->names().isEmpty());
}

TEST_F(UpdateFlowTest, WithoutAnUpdateKeyTheUpdateIsDownloadedButNotInstalled)
{
    removeUpdateKey();
    serveOffer(offer("unkeyed.xpak", bytes));
    {
        auto run = programRun();
        ASSERT_TRUE(reaches(Enums::UpToDate));
        emit run->triggerCheckForUpdate();
        ASSERT_TRUE(reaches(Enums::RestartNecessary));
        EXPECT_EQ(read("unkeyed.xpak"), bytes);
    }
    auto run = programRun();
    ASSERT_TRUE(reaches(Enums::Error));
    EXPECT_EQ(lastError(), noUpdateKeyMessage());
    EXPECT_TRUE(journal->names().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(summary()));
}
