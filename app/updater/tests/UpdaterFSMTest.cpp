/*
 * Checks the updater's state machine against its chart, which is written down here as data. One
 * table emits events by name, one holds the events that lead from Start to each state, and one
 * holds the target for each pair of state and event that has a transition. The main test crosses
 * all states with all events on new machines and compares the reported states. Reports arrive on a
 * later pass of the event loop, so the helpers let the loop settle after each event before
 * anything is compared. The last test covers the lookup between state names and numbers.
 */
#include "updater/UpdaterFSM.h"
#include "updater/UpdaterEnums.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>
#include <map>

using namespace updater;

namespace {

// One pass is not enough, because handling an event may queue a report for the next pass. The
// passes do not wait for time to go by, so a step that hangs on a timer could be missed.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

using Event = std::function<void(SMClass_UpdaterFSM&)>;

// The server URL serves as a mark, so a test can tell which event's record the machine holds.
UpdateInfo infoNamed(const QString& server)
{
    UpdateInfo info;
    info.setServerUrl(server);
    return info;
}

// Each entry here is tried in all states, and is expected to be dropped where the transitions
// table has no row for it. A name misspelt in a path makes at() throw.
const std::map<std::string, Event>& events()
{
    using M = SMClass_UpdaterFSM;
    static const std::map<std::string, Event> table = {
        {"shutDown", [](M& m) { emit m.event_shutDown(); }},
        {"noNewUpdate", [](M& m) { emit m.event_noNewUpdate(); }},
        {"newUpdate", [](M& m) { emit m.event_newUpdate(infoNamed("offered")); }},
        {"error", [](M& m) { emit m.event_error("failure"); }},
        {"trigger", [](M& m) { emit m.event_trigger(); }},
        {"continue", [](M& m) { emit m.event_continue(); }},
        {"installationDone", [](M& m) { emit m.event_installationDone(); }},
        {"resumeDownload", [](M& m) { emit m.event_resumeDownload(); }},
        {"requireRestart", [](M& m) { emit m.event_requireRestart(); }},
        {"installLater", [](M& m) { emit m.event_installLater(); }},
        {"downloadFinished", [](M& m) { emit m.event_downloadFinished(infoNamed("finished")); }},
        {"pauseDownload", [](M& m) { emit m.event_pauseDownload(); }},
        {"foundCompleteDownload", [](M& m) { emit m.event_foundCompleteDownload(); }},
        {"noCompleteDownload", [](M& m) { emit m.event_noCompleteDownload(); }},
    };
    return table;
}

// How each state is reached from the start.
const std::map<std::string, std::vector<std::string>>& pathTo()
{
    // The paths use the chart's own transitions, so a wrong step shows as a machine that does not
    // arrive. UpdateReadyToInstall is reached straight from Start rather than through a download.
    static const std::map<std::string, std::vector<std::string>> table = {
        {"Start", {}},
        {"UpToDate", {"noCompleteDownload"}},
        {"CheckingForUpdate", {"noCompleteDownload", "trigger"}},
        {"Error", {"noCompleteDownload", "trigger", "error"}},
        {"UpdateAvailableForDownload", {"noCompleteDownload", "trigger", "newUpdate"}},
        {"Downloading", {"noCompleteDownload", "trigger", "newUpdate", "continue"}},
        {"DownloadPaused", {"noCompleteDownload", "trigger", "newUpdate", "continue", "pauseDownload"}},
        {"UpdateReadyToInstall", {"foundCompleteDownload"}},
        {"Installing", {"foundCompleteDownload", "continue"}},
        {"RestartNecessary", {"foundCompleteDownload", "requireRestart"}},
        {"ShuttingDown", {"shutDown"}},
    };
    return table;
}

// The chart's transitions: (state, event) → target. Everything else is dropped.
const std::map<std::pair<std::string, std::string>, std::string>& transitions()
{
    // shutDown is left out because the test treats it by a rule of its own. Of the 11 * 14 = 154
    // pairs, 18 are listed here and 10 are shutDown from a state other than ShuttingDown, so the
    // remaining 126 must be dropped.
    static const std::map<std::pair<std::string, std::string>, std::string> table = {
        {{"CheckingForUpdate", "noNewUpdate"}, "UpToDate"},
        {{"CheckingForUpdate", "newUpdate"}, "UpdateAvailableForDownload"},
        {{"CheckingForUpdate", "error"}, "Error"},
        {{"UpToDate", "trigger"}, "CheckingForUpdate"},
        {{"UpdateAvailableForDownload", "trigger"}, "CheckingForUpdate"},
        {{"UpdateAvailableForDownload", "continue"}, "Downloading"},
        {{"Installing", "installationDone"}, "UpToDate"},
        {{"Installing", "error"}, "Error"},
        {{"DownloadPaused", "resumeDownload"}, "Downloading"},
        {{"UpdateReadyToInstall", "continue"}, "Installing"},
        {{"UpdateReadyToInstall", "requireRestart"}, "RestartNecessary"},
        {{"UpdateReadyToInstall", "installLater"}, "UpToDate"},
        {{"Error", "trigger"}, "CheckingForUpdate"},
        {{"Downloading", "error"}, "Error"},
        {{"Downloading", "downloadFinished"}, "UpdateReadyToInstall"},
        {{"Downloading", "pauseDownload"}, "DownloadPaused"},
        {{"Start", "foundCompleteDownload"}, "UpdateReadyToInstall"},
        {{"Start", "noCompleteDownload"}, "UpToDate"},
    };
    return table;
}

// A started machine together with the states it has reported. After construction the list holds
// "Start".
struct Machine {
    Machine()
    {
        // The order matters: the states are set up first, and the connection is made before the
        // start so that the Start report is not lost.
        fsm.setupStateMachine();
        QObject::connect(&fsm, &SMClass_UpdaterFSM::event_changedToState,
            [this](const QString& s) { reports.push_back(s.toStdString()); });
        fsm.start();
        settle();
    }
    // Settles before it returns, so the reports are up to date for the caller.
    void fire(const std::string& name)
    {
        events().at(name)(fsm);
        settle();
    }
    SMClass_UpdaterFSM fsm{nullptr};
    std::vector<std::string> reports;
};

} // namespace

TEST(UpdaterFSM, EveryStateAnswersEveryEventByTheChart)
{
    for (const auto& [state, path] : pathTo()) {
        for (const auto& [event, fire] : events()) {
            SCOPED_TRACE(state + " + " + event);
            // A new machine for each pair keeps the error text and the record of one combination
            // out of the next.
            Machine machine;
            for (const std::string& step : path)
                machine.fire(step);
            // Without this check a path that stops early would test the event in the wrong state.
            ASSERT_EQ(machine.reports.back(), state);
            // The path may already have filled these. On the way to Downloading the record becomes
            // "offered", and on the way to Error the text becomes "failure", so a dropped event is
            // compared with the values before it and not with empty ones.
            const QString errorBefore = machine.fsm.errorMsg();
            const QString infoBefore = machine.fsm.newUpdateInfo().serverUrl();
            const size_t reportsBefore = machine.reports.size();
            machine.fire(event);

            // Stays empty when the event is to be dropped.
            std::string expected;
            // shutDown is obeyed everywhere except in ShuttingDown itself, where it has no effect
            // and gives no second report.
            if (event == "shutDown" && state != "ShuttingDown")
                expected = "ShuttingDown";
            else if (auto it = transitions().find({state, event}); it != transitions().end())
                expected = it->second;
            if (expected.empty()) {
                // A dropped event must not leave its payload behind either: downloadFinished in
                // DownloadPaused must not replace "offered" by "finished".
                EXPECT_EQ(machine.reports.size(), reportsBefore) << "dropped";
                EXPECT_EQ(machine.fsm.errorMsg(), errorBefore);
                EXPECT_EQ(machine.fsm.newUpdateInfo().serverUrl(), infoBefore);
            } else {
                // Exactly one more report, so a step announced twice fails as well.
                ASSERT_EQ(machine.reports.size(), reportsBefore + 1);
                EXPECT_EQ(machine.reports.back(), expected);
                // The events that carry data must also have stored it by the time the new state is
                // reported.
                if (event == "error") {
                    EXPECT_EQ(machine.fsm.errorMsg(), "failure");
                }
                if (event == "newUpdate") {
                    EXPECT_EQ(machine.fsm.newUpdateInfo().serverUrl(), "offered");
                }
                if (event == "downloadFinished") {
                    EXPECT_EQ(machine.fsm.newUpdateInfo().serverUrl(), "finished");
                }
            }
        }
    }
}

TEST(UpdaterFSM, StartReportsOnceAndReportsFollowTheStepOnALaterPass)
{
    SMClass_UpdaterFSM fsm(nullptr);
    fsm.setupStateMachine();
    std::vector<QString> reports;
    QObject::connect(&fsm, &SMClass_UpdaterFSM::event_changedToState, [&](const QString& s) {
        reports.push_back(s);
        if (s == "Start") {
            // Emitted from within the report of Start. If the next report were delivered inside
            // this call, the list would already hold two entries when it returns.
            emit fsm.event_foundCompleteDownload();
            // Carried out at once, reported later.
            EXPECT_EQ(reports.size(), 1u);
        }
    });
    fsm.start();
    settle();
    EXPECT_EQ(reports, (std::vector<QString>{"Start", "UpdateReadyToInstall"}));
    EXPECT_EQ(fsm.objectName(), "UpdaterFSM");
}

TEST(UpdaterFSM, ShutDownEndsEverythingAndDownloadingReportsAgainAfterAResume)
{
    Machine machine;
    // Downloading is entered twice, by "continue" and by "resumeDownload", and each entry must be
    // reported.
    for (const char* step :
        {"noCompleteDownload", "trigger", "newUpdate", "continue", "pauseDownload", "resumeDownload"})
        machine.fire(step);
    EXPECT_EQ(machine.reports.back(), "Downloading");
    EXPECT_EQ(std::count(machine.reports.begin(), machine.reports.end(), "Downloading"), 2);
    machine.fire("shutDown");
    // A trigger would start a check from several other states; after the shutdown it must change
    // nothing.
    machine.fire("trigger");
    EXPECT_EQ(machine.reports.back(), "ShuttingDown");
}

TEST(UpdaterFSM, SettingTheRecordAlwaysSignalsAChange)
{
    SMClass_UpdaterFSM fsm(nullptr);
    QSignalSpy changed(&fsm, &SMClass_UpdaterFSM::newUpdateInfo_changed);
    // The record is set to the value it already has, so skipping the signal for equal values would
    // break this.
    fsm.set_newUpdateInfo(fsm.newUpdateInfo());
    fsm.set_newUpdateInfo(fsm.newUpdateInfo());
    EXPECT_EQ(changed.count(), 2);
}

TEST(UpdaterEnums, StateNamesLookUpBothWays)
{
    // The numbers are fixed along with the names, so reordering the states shows here. Names that
    // are no state, including the empty one and one in the wrong case, all give 65535, which is
    // why the way back is tried only for the others.
    const std::vector<std::pair<QString, int>> names = {{"Start", 0}, {"ShuttingDown", 1},
        {"CheckingForUpdate", 2}, {"Error", 3}, {"UpToDate", 4}, {"UpdateAvailableForDownload", 5},
        {"Downloading", 6}, {"DownloadPaused", 7}, {"UpdateReadyToInstall", 8}, {"Installing", 9},
        {"RestartNecessary", 10}, {"", 65535}, {"Active", 65535}, {"upToDate", 65535}};
    for (const auto& [name, value] : names) {
        EXPECT_EQ(int(Enums::stateFromName(name)), value) << name.toStdString();
        if (value != 65535) {
            EXPECT_EQ(Enums::stateName(Enums::UpdaterState(value)), name);
        }
    }
    // A number without a state gives a null string, which is stricter than an empty one.
    EXPECT_TRUE(Enums::stateName(Enums::UpdaterState(42)).isNull());
}
