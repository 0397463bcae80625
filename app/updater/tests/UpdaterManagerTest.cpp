/*
 * Tests the front that sits on the updater core: its modes, when an automatic check is due, the
 * component lists it sends and how it waits during start-up. The fixture gives it simulated
 * workers and a clock that the test can set. The settings behind ConfigUpdater outlive each front,
 * so they are put back to defaults around each test. Some tests play the core by emitting its
 * changedState signal themselves, while others let the machine run and look at the requests it
 * sends. Workers have to be in place before the first start.
 */
#include "updater/UpdaterManager.h"
#include "updater/DummyWorkers.h"
#include "updater/UpdaterSettings.h"

#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace updater;

namespace {

// A fixed time in UTC makes the due dates and the stored stamps independent of the day and place
// of the run.
const QDateTime kNow(QDate(2026, 12, 28), QTime(12, 0, 0), Qt::UTC);

class FrontTest : public testing::Test {
protected:
    void SetUp() override
    {
        ConfigUpdater().resetToFactoryDefaults();
        // No test reaches the update server: the workers are simulated ones
        // that answer at once (or never).
        auto* requester = new DummyRequester(2);
        requester->setDelay(0);
        // This works because the machine has not been started yet, and a test may put in another
        // requester for the same reason.
        ASSERT_TRUE(front.setRequester(requester));
        auto* downloader = new DummyDownloader;
        downloader->setInterval(1);
        ASSERT_TRUE(front.setDownloader(downloader));
        ASSERT_TRUE(front.setInstaller(new DummyInstaller));
    }
    // The next fixture's front is constructed before that fixture's SetUp runs, so settings left
    // behind here would already be there when it is built.
    void TearDown() override { ConfigUpdater().resetToFactoryDefaults(); }

    // Writes the stamp past the front, as if it had been left by an earlier run.
    void store(const QString& value) { ConfigUpdater().set(ConfigUpdater::lastAutoUpdateKey, value); }
    // The format must match the one the front stores, or the stamp would count as unreadable.
    static QString daysAgo(int days) { return kNow.addDays(-days).toString("yyyy.MM.dd:hh.mm.ss"); }

    // The front asks for the time through a lambda that reads this member, so assigning to it
    // moves the front's time. It is declared first so that it exists before the front does.
    QDateTime clock = kNow;
    UpdaterManager front{nullptr, {[this] { return clock; }, {}}};
};

} // namespace

TEST_F(FrontTest, StartsSilentWeeklyWithTheConfiguredServer)
{
    EXPECT_EQ(front.updateMode(), Enums::EUpdate_silent);
    EXPECT_EQ(front.autoUpdateFrequency(), Enums::EAutoUpdate_weekly);
    EXPECT_EQ(front.updaterUrl(), "https://update.quillpad.com/");
    EXPECT_FALSE(front.startupCompleted());
    EXPECT_FALSE(front.pendingCheck());
    // A null requester is refused even though nothing has been started.
    EXPECT_FALSE(front.setRequester(nullptr));
}

TEST_F(FrontTest, DueTestFollowsModeFrequencyAndTheStoredTime)
{
    struct Case {
        Enums::EUpdateMode mode;
        Enums::EAutoUpdateFrequency frequency;
        QString stored;
        bool due;
    };
    using E = Enums;
    // The limits are inclusive: weekly is not due after 6 days and due after 7, monthly turns at
    // 30 days and daily at 1. An empty stamp means never checked and is due at once, but manual
    // mode is never due, not even after 100 days.
    const std::vector<Case> cases = {
        {E::EUpdate_silent, E::EAutoUpdate_weekly, daysAgo(6), false},
        {E::EUpdate_silent, E::EAutoUpdate_weekly, daysAgo(7), true},
        {E::EUpdate_automatic, E::EAutoUpdate_monthly, daysAgo(29), false},
        {E::EUpdate_automatic, E::EAutoUpdate_monthly, daysAgo(30), true},
        {E::EUpdate_silent, E::EAutoUpdate_daily, daysAgo(0), false},
        {E::EUpdate_silent, E::EAutoUpdate_daily, daysAgo(1), true},
        {E::EUpdate_silent, E::EAutoUpdate_daily, "", true},
        {E::EUpdate_silent, E::EAutoUpdate_monthly, "", true},
        {E::EUpdate_manual, E::EAutoUpdate_daily, "", false},
        {E::EUpdate_manual, E::EAutoUpdate_daily, daysAgo(100), false},
    };
    for (const Case& c : cases) {
        front.setUpdateMode(c.mode);
        front.setAutoUpdateFrequency(c.frequency);
        // The stamp changes in the settings only, so the due test has to look there on each call.
        store(c.stored);
        EXPECT_EQ(front.isAutoCheckDue(), c.due)
            << int(c.mode) << " " << int(c.frequency) << " " << c.stored.toStdString();
    }
}

TEST_F(FrontTest, UnreadableTimeStampMakesACheckDueAndIsRewritten)
{
    store("yesterday-ish");
    // Asking has a side effect: the unreadable stamp is replaced by an empty one, which again
    // counts as never checked.
    EXPECT_TRUE(front.isAutoCheckDue());
    EXPECT_EQ(ConfigUpdater().lastAutoUpdate(), "");
}

TEST_F(FrontTest, RecordsChecksAndTriggersOnlyWhenTheRecordIsOld)
{
    QSignalSpy triggers(&front, &UpdaterManager::triggerCheckForUpdate);
    front.initialize({}, nullptr, false);
    ASSERT_EQ(triggers.count(), 1); // never checked before
    EXPECT_TRUE(front.pendingCheck());

    StateInfo s;
    // UpToDate directly after CheckingForUpdate is what counts as a finished check and stores the
    // time of the clock.
    s.state = Enums::CheckingForUpdate;
    emit front.core().changedState(s);
    s.state = Enums::UpToDate;
    emit front.core().changedState(s);
    EXPECT_EQ(ConfigUpdater().lastAutoUpdate(), "2026.12.28:12.00.00");
    EXPECT_EQ(triggers.count(), 1);

    // Eight days exceed the weekly limit. UpToDate after Installing is not a check, so the stamp
    // stays as it was, but because it is now too old the front triggers a new check and the count
    // becomes 2.
    clock = kNow.addDays(8);
    s.state = Enums::Installing;
    emit front.core().changedState(s);
    s.state = Enums::UpToDate;
    emit front.core().changedState(s);
    EXPECT_EQ(ConfigUpdater().lastAutoUpdate(), "2026.12.28:12.00.00");
    EXPECT_EQ(triggers.count(), 2);

    // In manual mode a further report leaves the stamp alone as well.
    front.setUpdateMode(Enums::EUpdate_manual);
    s.state = Enums::UpdateReadyToInstall;
    emit front.core().changedState(s);
    EXPECT_EQ(ConfigUpdater().lastAutoUpdate(), "2026.12.28:12.00.00");
}

TEST_F(FrontTest, InitializeInManualModeTriggersNothingButMissingOcrDoes)
{
    front.setUpdateMode(Enums::EUpdate_manual);
    QSignalSpy triggers(&front, &UpdaterManager::triggerCheckForUpdate);
    QSignalSpy dialog(&front, &UpdaterManager::showDialog);
    front.initialize({}, nullptr, false);
    EXPECT_EQ(triggers.count(), 0);
    // Missing text recognition overrides manual mode: it triggers a check and opens the dialog.
    front.initMissingOcr({}, nullptr, true);
    EXPECT_EQ(triggers.count(), 1);
    EXPECT_EQ(dialog.count(), 1);
    // The missing component is added at the end of the installed list with its force flag set. It
    // is copied here, as the lists it comes from are temporary.
    const ComponentInfo last = front.core().updateInfo().currentVersion().last();
    EXPECT_EQ(last.name(), "AbbyyQP");
    EXPECT_EQ(last.category(), "Ocr");
    EXPECT_EQ(last.version(), "11.1.4");
    EXPECT_TRUE(last.forceUpdate());
}

TEST_F(FrontTest, InstalledComponentListsAreBuiltInOrder)
{
    // The category "ocr" becomes "Ocr" and the unknown one falls back to "Extension", while the
    // original text of the first is kept as its categoryName param.
    const QList<InstalledModule> modules
        = {{"translate", "1.1", "12", "ocr"}, {"mail", "2.0", "3", "Unknown"}};
    const InstalledSkin skin{"3.0", "8"};
    const ComponentInfoList list = UpdaterManager::installedComponents(modules, &skin);
    // The program itself, then the two modules in the given order, then the skin.
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].name(), "Quillpad-Master");
    EXPECT_EQ(list[0].version(), "1.2.2 (75)");
    EXPECT_EQ(list[0].param("extApi"), "4.2");
    EXPECT_EQ(list[0].param("os"), "mac");
    EXPECT_EQ(list[0].param("beta"), "false");
    EXPECT_EQ(list[0].param("brand"), "def");
    EXPECT_EQ(list[1].category(), "Ocr");
    EXPECT_EQ(list[1].param("categoryName"), "ocr");
    EXPECT_EQ(list[2].category(), "Extension");
    EXPECT_EQ(list[3].name(), "Skin:def");
    EXPECT_EQ(list[3].param("build"), "8");
    EXPECT_FALSE(list[3].forceUpdate());
}

TEST_F(FrontTest, SelfRepairAsksForTheProgramAndWhatFailedAllForced)
{
    struct Case {
        QList<InstalledModule> modules;
        bool skin;
        QStringList names;
    };
    // The program is asked for in every row, even when no module failed. Modules keep their order,
    // and the skin comes last or, with a null pointer, not at all.
    const std::vector<Case> cases = {
        {{}, true, {"Quillpad-Master", "Skin:def"}},
        {{{"share", "1.0", "1", "share"}}, false, {"Quillpad-Master", "share"}},
        {{{"a", "1", "1", "paste"}, {"b", "1", "1", "ocr"}}, true, {"Quillpad-Master", "a", "b", "Skin:def"}},
    };
    // The start-up check goes first so that the core is running when the repair sends its request.
    ASSERT_FALSE(front.installCompletelyDownloadedUpdates(false));
    QSignalSpy requests(&front.core(), &Updater::checkForUpdate);
    for (const Case& c : cases) {
        const InstalledSkin skin{"1", "1"};
        EXPECT_FALSE(front.doSelfRepairing(c.modules, c.skin ? &skin : nullptr));
        // The spy collects requests over all rows, so only the last one belongs to the current
        // row.
        const auto sent = requests.last()[0].value<UpdateInfo>();
        QStringList names;
        for (const ComponentInfo& component : sent.currentVersion()) {
            names << component.name();
            EXPECT_TRUE(component.forceUpdate());
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(FrontTest, ScannerConnectionSendsOneFakeUpdateWhileACheckIsPending)
{
    ASSERT_FALSE(front.installCompletelyDownloadedUpdates(false));
    QSignalSpy requests(&front.core(), &Updater::checkForUpdate);
    // No check is pending yet, so the connected scanner sends nothing.
    front.sendFakeUpdate("scanner-0");
    EXPECT_EQ(requests.count(), 0);
    front.initialize({}, nullptr, false);
    ASSERT_TRUE(front.pendingCheck());
    // The ordinary check has to go out before the requests are counted, or it could be mistaken
    // for the fake one.
    ASSERT_TRUE(testsupport::eventually([&] { return requests.count() >= 1; }));
    const int before = requests.count();
    front.sendFakeUpdate("scanner-1");
    ASSERT_EQ(requests.count(), before + 1);
    EXPECT_TRUE(requests.last()[1].toBool());
    EXPECT_EQ(requests.last()[0].value<UpdateInfo>().systemInfo().brandIdentifier(), "scanner-1");
    // Sending the fake update uses up the pending check, so the second scanner below adds no
    // request.
    EXPECT_FALSE(front.pendingCheck());
    front.sendFakeUpdate("scanner-2");
    EXPECT_EQ(requests.count(), before + 1);
}

TEST_F(FrontTest, ShowOpensTheDialogAndClosesEditingFirstOutsideManualMode)
{
    std::vector<std::string> order;
    QObject::connect(&front, &UpdaterManager::openingDialog, [&] { order.push_back("opening"); });
    QObject::connect(&front, &UpdaterManager::showDialog, [&] { order.push_back("show"); });
    // In silent mode, the default, openingDialog comes before showDialog so that listeners can
    // finish first. In manual mode only showDialog is emitted, which makes three entries in all.
    front.show();
    front.setUpdateMode(Enums::EUpdate_manual);
    front.show();
    EXPECT_EQ(order, (std::vector<std::string>{"opening", "show", "show"}));
}

TEST_F(FrontTest, ErrorAtStartUpIsReportedAsAFailedCheck)
{
    auto* failing = new DummyRequester(3);
    failing->setDelay(0);
    ASSERT_TRUE(front.setRequester(failing));
    ASSERT_FALSE(front.installCompletelyDownloadedUpdates(false));
    // True means that the check failed; with a requester that answers without an error the same
    // call returns false.
    EXPECT_TRUE(front.doSelfRepairing({}, nullptr));
}

// A requester that never answers (a server that swallows the check, a
// worker that hangs) does not hold the program's start-up for good: the
// start-up goes on once the core has been silent for the set time, and
// says that its checks did not complete.
TEST(FrontStartupWait, GivesUpOnACoreThatNeverAnswers)
{
    ConfigUpdater().resetToFactoryDefaults();
    UpdaterManager::Options options;
    // Keeps the wait short. The bound is on how long the core stays silent, not on the whole
    // start-up.
    options.startupSilenceMs = 300;
    UpdaterManager front(nullptr, options);
    // Mode 4 accepts the request and never answers it.
    auto* silent = new DummyRequester(4);
    silent->setDelay(0);
    ASSERT_TRUE(front.setRequester(silent));
    ASSERT_TRUE(front.setInstaller(new DummyInstaller));
    ASSERT_FALSE(front.installCompletelyDownloadedUpdates(false));

    QSignalSpy requests(&front.core(), &Updater::checkForUpdate);
    // Returns (without the bound it never would), reporting the failed check.
    EXPECT_TRUE(front.doSelfRepairing({}, nullptr));
    EXPECT_EQ(requests.count(), 1);
    // Giving up ends only the front's wait; the core itself is still in the middle of its check.
    EXPECT_EQ(front.core().currentStateInfo().state, Enums::CheckingForUpdate);
    // This test does without the fixture, so it has to put the settings back itself.
    ConfigUpdater().resetToFactoryDefaults();
}

namespace {

// A second program run in the same process finds the front's machine
// running: its start-up check returns at once instead of waiting for a
// start that cannot come.
TEST_F(FrontTest, StartUpCheckOfASecondRunInTheSameProcessDoesNotWait)
{
    // Manual mode keeps automatic checks out, so only the start itself is at work here.
    front.setUpdateMode(Enums::EUpdate_manual);
    front.start();
    ASSERT_TRUE(front.core().isRunning());
    // The result is the same as on a first run with nothing to install, and the machine must still
    // be running afterwards.
    EXPECT_FALSE(front.installCompletelyDownloadedUpdates(false));
    EXPECT_TRUE(front.core().isRunning());
}

} // namespace
