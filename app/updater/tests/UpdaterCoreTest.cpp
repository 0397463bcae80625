/*
 * Drives a complete Updater core with simulated requester, downloader and installer, and checks
 * its signals, its reported states and the summary files in a temporary folder. The fixture plugs
 * in the workers, start() initializes and starts the core, and each StateInfo it reports is
 * appended to a list that the tests wait on. Workers are refused once the machine runs, so a test
 * picks its requester before start(). Most tests then wait for UpToDate before they trigger a
 * check, because the machine takes a trigger only in certain states.
 */
#include "updater/DummyWorkers.h"
#include "updater/Updater.h"
#include "updater/UpdaterFSM.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTextStream>

using namespace updater;
using testsupport::eventually;

namespace {

ComponentInfo component(const QString& name, const QString& version, qint64 size, const QString& notes)
{
    ComponentInfo c;
    c.setName(name);
    c.setVersion(version);
    c.setSize(size);
    c.setReleaseNotes(notes);
    return c;
}

// A core on fast simulated workers, recording what it tells the front.
class CoreFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The step counters are static and so outlive each worker; without the reset a test would
        // go on from where the previous one stopped.
        DummyDownloader::s_step = 0;
        DummyInstaller::s_step = 0;
        // With mode 2 a check leads back to UpToDate. Tests that need an offer choose mode 1, and
        // the one that needs an error chooses 3.
        useRequester(2);
        auto* downloader = new DummyDownloader;
        downloader->setInterval(1);
        ASSERT_TRUE(core.setDownloader(downloader));
        auto* installer = new DummyInstaller;
        installer->setInterval(1);
        ASSERT_TRUE(core.setInstaller(installer));
        // Connected before any start, so the Start report is recorded too.
        QObject::connect(&core, &Updater::changedState, [this](const StateInfo& s) { states.push_back(s); });
    }

    // Must run before start(), since a running core refuses a new requester. A failed assertion in
    // here leaves only this helper, not the test that called it.
    void useRequester(int mode)
    {
        auto* requester = new DummyRequester(mode);
        requester->setDelay(0);
        ASSERT_TRUE(core.setRequester(requester));
    }

    void start()
    {
        ComponentSystemInfo system;
        system.setAppVersion("001.002.002.075");
        // forceUpdate is read at this moment, so a test has to set it before it calls start().
        core.initialize({component("Quillpad-Master", "1.2.2 (75)", 0, "")}, system, "https://update.test/",
            folder(), QString(), false, forceUpdate);
        core.fsmStart();
    }

    QString folder() const { return QString::fromStdString(dir.path().string()); }
    QString file(const QString& name) const { return folder() + "/" + name; }

    // Looks at the latest report only. A state that was passed quickly can be missed, and a report
    // from before the action can satisfy it at once, which is why some tests clear the list or
    // wait on a signal count instead.
    bool reached(Enums::UpdaterState state)
    {
        return eventually([&] { return !states.empty() && states.back().state == state; });
    }

    // The file is closed when f goes out of scope, so the text is on disk before the core is
    // started and looks for it.
    void writeFile(const QString& name, const QString& text)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // Declared before the core and therefore destroyed after it, so the folder still exists while
    // the core is torn down.
    testsupport::TempDir dir{"qp-updater-core"};
    bool forceUpdate = false;
    Updater core;
    std::vector<StateInfo> states;
};

} // namespace

TEST_F(CoreFixture, StartWithoutSummaryReportsStartThenUpToDate)
{
    // The spy has to exist before start(), because it counts only what is emitted after its
    // construction.
    QSignalSpy noNew(&core, &Updater::signal_noNewUpdate);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    // Exactly two reports: a start without a summary goes straight from Start to UpToDate, with no
    // check in between.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].state, Enums::Start);
    EXPECT_EQ(noNew.count(), 1);
    EXPECT_EQ(states[1].installedVersion, "1.2.2");
    EXPECT_EQ(states[1].progress, 100);
}

// The program's parts can be made anew in one process (the front outlives
// them): a second start of a machine still running answers again.
TEST_F(CoreFixture, ASecondStartOfARunningMachineStartsItOver)
{
    QSignalSpy noNew(&core, &Updater::signal_noNewUpdate);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    // Without clearing, front() would still be the Start report of the first run and would prove
    // nothing about the second.
    states.clear();
    core.fsmStart();
    ASSERT_TRUE(eventually([&] { return noNew.count() == 2; }));
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front().state, Enums::Start);
    EXPECT_EQ(states.back().state, Enums::UpToDate);
}

TEST_F(CoreFixture, ReadableSummaryAtStartAsksThenInstallsWhatItHolds)
{
    UpdateInfo complete;
    // A readable complete summary makes the machine leave Start for UpdateReadyToInstall, so no
    // check or download comes before the question.
    complete.setNewUpdate({component("Extension", "2.0", 10, "notes")});
    writeFile(UpdateInfo::COMPLETE_UPDATE_FILE, complete.toXml());
    // The content does not matter here; a leftover offer file has to be gone after the start.
    writeFile(UpdateInfo::NEW_UPDATE_FILE, "stale");
    // The first flag asks before downloading, the second before installing. Only the second
    // question can come up on this path.
    core.setAskFlags(false, true);
    QSignalSpy waiting(&core, &Updater::waitingForUserOk);
    QSignalSpy installs(&core, &Updater::startInstallation);
    start();
    // wait() notices only signals emitted while it runs, so this relies on the question coming out
    // of the event loop and not from within start().
    ASSERT_TRUE(waiting.wait(5000));
    EXPECT_FALSE(QFile::exists(file(UpdateInfo::NEW_UPDATE_FILE)));
    QFile summary(file(UpdateInfo::COMPLETE_UPDATE_FILE));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    // The test wrote the file without an XML declaration, so finding one shows that the core has
    // written the summary anew.
    EXPECT_TRUE(summary.readAll().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Consent is given by emitting the core's own signal, which is also how the core goes on by
    // itself when it need not ask.
    emit core.userIsOk();
    ASSERT_TRUE(eventually([&] { return installs.count() == 1; }));
    const auto sent = installs[0][0].value<UpdateInfo>();
    ASSERT_EQ(sent.newUpdate().size(), 1);
    EXPECT_EQ(sent.newUpdate()[0].name(), "Extension");
    ASSERT_TRUE(reached(Enums::UpToDate));
}

// A summary cut short, and one nesting deep enough in its params to have
// run the stack out at every start.
class DamagedSummary : public CoreFixture, public testing::WithParamInterface<QString> { };

TEST_P(DamagedSummary, CountsAsNoCompleteDownload)
{
    // The summary must lie in the folder before start(), which is when the core looks for it.
    writeFile(UpdateInfo::COMPLETE_UPDATE_FILE, GetParam());
    QSignalSpy none(&core, &Updater::signal_noCompleteDownload);
    QSignalSpy found(&core, &Updater::signal_foundCompleteDownload);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    // Both spies are needed: the unreadable file must be reported as missing, and must not be
    // reported as found as well.
    EXPECT_EQ(none.count(), 1);
    EXPECT_EQ(found.count(), 0);
    EXPECT_TRUE(core.updateInfo().newUpdate().isEmpty());
    EXPECT_FALSE(core.startUpInstall());
}

INSTANTIATE_TEST_SUITE_P(Summaries, DamagedSummary,
    testing::Values(QString("<UpdateInfo><NewUpdate><ComponentInfo>"),
        "<UpdateInfo><NewUpdate><ComponentInfo><params>" + QString("<a>").repeated(100000)),
    [](const testing::TestParamInfo<QString>& info) {
        // Any index but 0 gets the second name, so a third summary needs a name of its own here,
        // since names within a suite must be distinct.
        return info.index == 0 ? "CutShort" : "NestedTooDeep";
    });

TEST_F(CoreFixture, SilentModeDownloadsAnOfferAndAFinishedDownloadNeedsARestart)
{
    useRequester(1);
    // Nobody in this test gives consent, so the single emission counted below comes from the core
    // itself.
    QSignalSpy consent(&core, &Updater::userIsOk);
    QSignalSpy downloads(&core, &Updater::startDownloads);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    emit core.triggerCheckForUpdate();
    ASSERT_TRUE(reached(Enums::RestartNecessary));
    EXPECT_EQ(consent.count(), 1);
    EXPECT_EQ(downloads.count(), 1);
    // The message holds the component's name, a blank, its version and a line break tag.
    EXPECT_EQ(states.back().message, "Quillpad-Master 1.2.2 (75)<br>");
    // Once the download is complete, its summary stands in the folder and the offer file is gone;
    // the next start tells by this what it can install.
    EXPECT_TRUE(QFile::exists(file(UpdateInfo::COMPLETE_UPDATE_FILE)));
    EXPECT_FALSE(QFile::exists(file(UpdateInfo::NEW_UPDATE_FILE)));
    // Progress steps of the download came through with their values.
    EXPECT_TRUE(std::any_of(states.begin(), states.end(),
        [](const StateInfo& s) { return s.state == Enums::Downloading && s.progress == 50; }));
}

TEST_F(CoreFixture, ForcedUpdateShowsTheDialogAndGoesOnWithoutAsking)
{
    forceUpdate = true;
    useRequester(1);
    // Both questions are switched on, so the zero for waiting below shows that a forced update
    // overrides them.
    core.setAskFlags(true, true);
    QSignalSpy dialog(&core, &Updater::showDialog);
    QSignalSpy waiting(&core, &Updater::waitingForUserOk);
    QSignalSpy downloads(&core, &Updater::startDownloads);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    emit core.triggerCheckForUpdate();
    ASSERT_TRUE(eventually([&] { return downloads.count() == 1; }));
    EXPECT_EQ(dialog.count(), 1);
    EXPECT_EQ(waiting.count(), 0);
}

TEST_F(CoreFixture, AskingModeWaitsForConsentBeforeDownloading)
{
    useRequester(1);
    core.setAskFlags(true, false);
    QSignalSpy waiting(&core, &Updater::waitingForUserOk);
    QSignalSpy downloads(&core, &Updater::startDownloads);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    emit core.triggerCheckForUpdate();
    ASSERT_TRUE(waiting.wait(5000));
    // The machine has stopped at the question: nothing is downloaded without consent, while the
    // offer is already stored in the folder.
    EXPECT_EQ(downloads.count(), 0);
    EXPECT_TRUE(QFile::exists(file(UpdateInfo::NEW_UPDATE_FILE)));
}

TEST_F(CoreFixture, RecordSummarisesTheNewComponents)
{
    struct Case {
        ComponentInfoList offered;
        int totalSize;
        QString newVersion;
        QString notes;
    };
    // Sizes are bytes and the total is whole mebibytes, rounded down: 600000 + 700000 = 1300000
    // gives 1, and 3 * 1048576 + 5 gives 3. Each component adds its notes and a break tag, so
    // empty notes still leave "<br>", while an empty list leaves everything empty.
    const std::vector<Case> cases = {
        {{component("a", "1.0", 600000, "first"), component("b", "2.0", 700000, "second")}, 1, "2.0",
            "first<br>second<br>"},
        {{}, 0, "", ""},
        {{component("big", "3", 3 * 1048576 + 5, "")}, 3, "3", "<br>"},
    };
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    for (const Case& c : cases) {
        // The record is copied, changed and set back, so that only the offered list differs and
        // the rest of it stays as initialized.
        UpdateInfo info = core.stateMachine()->newUpdateInfo();
        info.setNewUpdate(c.offered);
        core.stateMachine()->set_newUpdateInfo(info);
        states.clear();
        emit core.triggerCheckForUpdate();
        // With no delay the check may be over before the first look, so either state will do. What
        // counts is the first report after the trigger.
        ASSERT_TRUE(reached(Enums::CheckingForUpdate) || reached(Enums::UpToDate));
        // The reference is used up before the next wait, as further reports may move the vector's
        // elements.
        const StateInfo& s = states.front();
        EXPECT_EQ(s.totalSize, c.totalSize);
        EXPECT_EQ(s.newVersion, c.newVersion);
        EXPECT_EQ(s.releaseNotes, c.notes);
        // The next row's trigger would be dropped while the check is still running, so the machine
        // must be back first.
        ASSERT_TRUE(reached(Enums::UpToDate));
    }
}

TEST_F(CoreFixture, ProgressValueGivesOneReportWithTheStateUnchanged)
{
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    const size_t before = states.size();
    // Within one thread the call by name runs directly, so its report can be counted at once
    // without running the event loop.
    QMetaObject::invokeMethod(&core, "progress", Q_ARG(int, 37));
    ASSERT_EQ(states.size(), before + 1);
    EXPECT_EQ(states.back().progress, 37);
    EXPECT_EQ(states.back().state, Enums::UpToDate);
}

TEST_F(CoreFixture, RequesterErrorEndsInErrorWithItsText)
{
    useRequester(3);
    QSignalSpy errors(&core, &Updater::signal_error);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    emit core.triggerCheckForUpdate();
    ASSERT_TRUE(reached(Enums::Error));
    EXPECT_EQ(states.back().message, "my favouriteError");
    EXPECT_EQ(errors.count(), 1);
}

TEST_F(CoreFixture, WorkersCannotChangeWhileTheMachineRuns)
{
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    auto* other = new DummyDownloader;
    // A refused worker is not taken over, so the test still owns it and deletes it. Null is
    // refused in the same way.
    EXPECT_FALSE(core.setDownloader(other));
    EXPECT_FALSE(core.setRequester(nullptr));
    delete other;
}

TEST_F(CoreFixture, FakeUpdateSendsTheScannerIdentifierNowOrWithTheNextCheck)
{
    QSignalSpy requests(&core, &Updater::checkForUpdate);
    QSignalSpy sent(&core, &Updater::fakeUpdateSent);
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    // With false nothing is sent now. The identifier is kept and goes out with the next ordinary
    // check, whose second argument stays false.
    core.fakeUpdate("scanner-1", false);
    EXPECT_EQ(requests.count(), 0);
    emit core.triggerCheckForUpdate();
    ASSERT_TRUE(eventually([&] { return requests.count() == 1; }));
    auto request = requests[0][0].value<UpdateInfo>();
    EXPECT_EQ(request.systemInfo().brandIdentifier(), "scanner-1");
    EXPECT_FALSE(requests[0][1].toBool());
    ASSERT_TRUE(reached(Enums::UpToDate));

    // With true the request goes out during the call itself, marked as fake both in the record and
    // in the second argument.
    core.fakeUpdate("scanner-2", true);
    ASSERT_EQ(requests.count(), 2);
    request = requests[1][0].value<UpdateInfo>();
    EXPECT_TRUE(request.systemInfo().fakeUpdate());
    EXPECT_EQ(request.systemInfo().brandIdentifier(), "scanner-2");
    EXPECT_TRUE(requests[1][1].toBool());
    EXPECT_EQ(sent.count(), 1);
    // The answer to a fake request must not move the machine, so the state is watched for a while
    // instead of being read once.
    EXPECT_TRUE(testsupport::keepsHolding([&] { return states.back().state == Enums::UpToDate; }));
}

TEST_F(CoreFixture, ReinitializeRestartsARunningMachineFromStart)
{
    start();
    ASSERT_TRUE(reached(Enums::UpToDate));
    states.clear();
    // The machine is still running here, and the call has to start it over by itself, without
    // another fsmStart().
    core.reinitialize({}, "https://other.test/", folder());
    ASSERT_TRUE(reached(Enums::UpToDate));
    EXPECT_EQ(states.front().state, Enums::Start);
    EXPECT_TRUE(core.isRunning());
    EXPECT_EQ(core.updateInfo().serverUrl(), "https://other.test/");
}
