#include "support/DialogProbe.h"

#include "testsupport/Windows.h"
#include "updater/UpdaterModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

using updater::Enums;
using updater::StateInfo;
using updater::UpdaterModel;

namespace {

StateInfo report(Enums::UpdaterState state, int progress = 30)
{
    StateInfo info;
    info.state = state;
    info.message = "New Update Available.";
    info.releaseNotes = "<![CDATA[<b>Faster stitching</b>]]><br>";
    info.totalSize = 12;
    info.progress = progress;
    return info;
}

// What a state shows: the text a user reads, the two buttons' captions and
// whether they show, and which of the optional parts show.
struct View {
    Enums::UpdaterState state;
    const char* name;
    QString text;
    QString ok;
    bool okShown;
    QString cancel;
    bool cancelShown;
    bool progressShown;
    bool stopShown;
    bool notesShown;
    QString notes;
};

const View kViews[] = {
    {Enums::CheckingForUpdate, "CheckingForUpdate", "Checking for updates...", "Ok", false, "Cancel", false,
        true, false, false, ""},
    {Enums::Error, "Error", "New Update Available.", "Ok", true, "Cancel", false, false, false, false, ""},
    {Enums::UpToDate, "UpToDate", "You're up-to-date!", "Ok", true, "Cancel", false, false, false, false, ""},
    {Enums::UpdateAvailableForDownload, "UpdateAvailableForDownload",
        "New version available! Total size: 12 MB", "Download in background", true, "", false, false, false,
        true, "Faster stitching"},
    {Enums::Downloading, "Downloading", "Downloading new version. Total size: 12 MB", "Hide", false, "Cancel",
        false, true, true, false, ""},
    {Enums::DownloadPaused, "DownloadPaused",
        "Download paused. Total size: 12 MB Select Resume to continue downloading from where you left off.",
        "Resume", false, "Hide", false, true, true, false, ""},
    {Enums::UpdateReadyToInstall, "UpdateReadyToInstall", "New version downloaded!", "Install", true, "",
        false, false, false, true, "Release Notes: Faster stitching"},
    {Enums::Installing, "Installing", "Installing new software...", "Ok", false, "Cancel", false, true, false,
        false, ""},
    {Enums::RestartNecessary, "RestartNecessary", "New update downloaded. Please restart to install.", "Ok",
        true, "Cancel", false, false, false, false, ""},
};

class UpdaterModelTest : public testing::Test {
protected:
    void showOnScreen()
    {
        model.showDialog();
        ASSERT_TRUE(testsupport::windowExposed(model.dialog()));
    }
    QString notesText() const { return probe.notes()->toPlainText().simplified(); }

    UpdaterModel model;
    DialogProbe probe{model.dialog()};
};

class UpdaterModelViews : public UpdaterModelTest, public testing::WithParamInterface<View> { };

TEST_P(UpdaterModelViews, EachStateShowsItsTextButtonsAndParts)
{
    const View& v = GetParam();
    showOnScreen();
    model.stateChanged(report(v.state));
    EXPECT_EQ(probe.plainText(), v.text);
    EXPECT_EQ(probe.ok()->text(), v.ok);
    EXPECT_EQ(probe.ok()->isVisible(), v.okShown);
    EXPECT_EQ(probe.cancel()->text(), v.cancel);
    EXPECT_EQ(probe.cancel()->isVisible(), v.cancelShown);
    EXPECT_EQ(probe.progress()->isVisible(), v.progressShown);
    EXPECT_EQ(probe.stop()->isVisible(), v.stopShown);
    EXPECT_FALSE(probe.pause()->isVisible());
    EXPECT_EQ(probe.notes()->isVisible(), v.notesShown);
    if (v.notesShown) {
        EXPECT_EQ(notesText(), v.notes);
    }
    probe.picture("UpdaterModelTest", v.name);
}

INSTANTIATE_TEST_SUITE_P(States, UpdaterModelViews, testing::ValuesIn(kViews),
    [](const testing::TestParamInfo<View>& info) { return std::string(info.param.name); });

TEST_F(UpdaterModelTest, BeforeTheFirstReportTheDialogIsEmpty)
{
    showOnScreen();
    EXPECT_EQ(model.state(), Enums::Undefined);
    EXPECT_TRUE(probe.text()->text().isEmpty());
    EXPECT_FALSE(probe.progress()->isVisible());
    EXPECT_FALSE(probe.notes()->isVisible());
    EXPECT_FALSE(probe.stop()->isVisible());
}

TEST_F(UpdaterModelTest, StatesWithoutAViewKeepTheContent)
{
    showOnScreen();
    model.stateChanged(report(Enums::UpToDate));
    for (auto state : {Enums::Start, Enums::ShuttingDown, Enums::Undefined, Enums::UpdaterState(42)}) {
        model.stateChanged(report(state));
        EXPECT_EQ(probe.plainText(), "You're up-to-date!");
        EXPECT_TRUE(probe.ok()->isVisible());
    }
}

TEST_F(UpdaterModelTest, AnErrorMessageIsShownAsTextNotAsMarkup)
{
    showOnScreen();
    StateInfo info = report(Enums::Error);
    info.message = "Server said <a href=\"https://example.invalid\">click</a> & <b>go</b>";
    model.stateChanged(info);
    EXPECT_EQ(probe.plainText(), info.message);
    probe.picture("UpdaterModelTest", "error-with-markup");
}

TEST_F(UpdaterModelTest, NotesOfAnUnverifiedOfferShowNoLinksOrPicturesVerifiedOnesDo)
{
    showOnScreen();
    StateInfo info = report(Enums::UpdateAvailableForDownload);
    info.releaseNotes = "<a href=\"https://example.invalid\">Faster</a> <img src=\"x.png\"> stitching";
    model.stateChanged(info);
    EXPECT_EQ(notesText(), "Faster stitching");
    EXPECT_FALSE(probe.notes()->toHtml().contains("example.invalid"));
    info.state = Enums::UpdateReadyToInstall;
    model.stateChanged(info);
    EXPECT_TRUE(probe.notes()->toHtml().contains("example.invalid"));
}

TEST_F(UpdaterModelTest, UnknownProgressShowsTheBusyBarWhileDownloadingOrInstalling)
{
    showOnScreen();
    for (auto state : {Enums::Downloading, Enums::Installing}) {
        model.stateChanged(report(state, 40));
        EXPECT_FALSE(probe.busy());
        EXPECT_EQ(probe.progress()->value(), 40);
        model.stateChanged(report(state, -1));
        EXPECT_TRUE(probe.busy());
    }
    // Checking always shows the busy bar; the up-to-date view leaves the bar alone.
    model.stateChanged(report(Enums::Downloading, 55));
    model.stateChanged(report(Enums::UpToDate, 0));
    EXPECT_EQ(probe.progress()->value(), 55);
}

TEST_F(UpdaterModelTest, RestartNecessaryTellsTheUserToo)
{
    QSignalSpy notices(&model, &UpdaterModel::notifyUser);
    model.stateChanged(report(Enums::RestartNecessary));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), "New update downloaded. Please restart to install.");
}

TEST_F(UpdaterModelTest, DialogActionsAreRelayedInAnyState)
{
    std::vector<std::string> seen;
    const auto record = [&](auto signal, const char* name) {
        QObject::connect(&model, signal, [&seen, name] { seen.emplace_back(name); });
    };
    record(&UpdaterModel::downloadTriggered, "download");
    record(&UpdaterModel::installTriggered, "install");
    record(&UpdaterModel::updatePaused, "paused");
    record(&UpdaterModel::updateResumed, "resumed");
    record(&UpdaterModel::updateCanceled, "canceled");
    record(&UpdaterModel::installLater, "installLater");
    record(&UpdaterModel::dialogClosed, "closed");
    record(&UpdaterModel::escapeKeyPressed, "escape");

    model.stateChanged(report(Enums::UpToDate));
    showOnScreen();
    probe.pause()->show();
    QTest::mouseClick(probe.pause(), Qt::LeftButton);
    QTest::mouseClick(probe.pause(), Qt::LeftButton);
    model.stateChanged(report(Enums::UpdateAvailableForDownload));
    QTest::mouseClick(probe.ok(), Qt::LeftButton);
    model.stateChanged(report(Enums::Downloading));
    showOnScreen();
    QTest::mouseClick(probe.stop(), Qt::LeftButton);
    model.stateChanged(report(Enums::UpdateReadyToInstall));
    model.setScanMode(true);
    QTest::keyClick(model.dialog(), Qt::Key_Escape);
    model.setScanMode(false);
    QTest::keyClick(model.dialog(), Qt::Key_Escape);
    showOnScreen();
    QTest::mouseClick(probe.ok(), Qt::LeftButton);
    EXPECT_EQ(seen,
        (std::vector<std::string>{"paused", "resumed", "download", "closed", "canceled", "escape",
            "installLater", "closed", "install", "closed"}));
}

TEST_F(UpdaterModelTest, TheParentWidgetOwnsTheDialog)
{
    auto* window = new QWidget;
    model.setParentWidget(window);
    EXPECT_EQ(model.dialog()->parentWidget(), window);
    EXPECT_TRUE(model.dialog()->isWindow());
    delete window;
    EXPECT_EQ(model.dialog(), nullptr);
}

} // namespace
