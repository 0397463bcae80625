#include "support/DialogProbe.h"
#include "testsupport/Windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using updater::UpdaterDialog;

namespace {

// The dialog on the screen, with every signal it sends written down in order.
class UpdaterDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog = std::make_unique<UpdaterDialog>();
        probe.dialog = dialog.get();
        record(&UpdaterDialog::downloadUpdater, "download");
        record(&UpdaterDialog::installUpdater, "install");
        record(&UpdaterDialog::cancelUpdater, "cancel");
        record(&UpdaterDialog::pauseUpdater, "pause");
        record(&UpdaterDialog::resumeUpdater, "resume");
        record(&UpdaterDialog::installLater, "installLater");
        record(&UpdaterDialog::dialogClosed, "closed");
        record(&UpdaterDialog::escapeKeyPressed, "escape");
    }

    template <typename Signal> void record(Signal signal, const char* name)
    {
        QObject::connect(dialog.get(), signal, [this, name] { seen.emplace_back(name); });
    }

    void showOnScreen()
    {
        dialog->show();
        ASSERT_TRUE(testsupport::windowExposed(dialog.get()));
        dialog->activateWindow();
        ASSERT_TRUE(testsupport::windowActive(dialog.get()));
    }

    std::unique_ptr<UpdaterDialog> dialog;
    DialogProbe probe{nullptr};
    std::vector<std::string> seen;
};

TEST_F(UpdaterDialogTest, StartsWithOnlyTheTwoButtonsAndAnEmptyText)
{
    showOnScreen();
    EXPECT_EQ(dialog->windowTitle(), "Quillpad Software Update");
    EXPECT_TRUE(probe.text()->text().isEmpty());
    EXPECT_FALSE(probe.progress()->isVisible());
    EXPECT_FALSE(probe.notes()->isVisible());
    EXPECT_FALSE(probe.stop()->isVisible());
    EXPECT_FALSE(probe.pause()->isVisible());
    EXPECT_EQ(probe.ok()->text(), "Ok");
    EXPECT_EQ(probe.cancel()->text(), "Cancel");
    EXPECT_LE(dialog->width(), 400);
    EXPECT_TRUE(dialog->isModal());
    probe.picture("UpdaterDialogTest", "fresh");
}

struct EscapeCase {
    const char* name;
    bool scanMode;
    bool offerInstall; // the visible OK button says "Install"
    std::vector<std::string> sent;
    bool staysOpen;
};

class UpdaterDialogEscape : public UpdaterDialogTest, public testing::WithParamInterface<EscapeCase> { };

TEST_P(UpdaterDialogEscape, EscapeClosesOrLeavesTheScanToTheMainWindow)
{
    const EscapeCase& c = GetParam();
    dialog->setScanMode(c.scanMode);
    dialog->setOkButton(c.offerInstall ? dialog->captionInstall() : dialog->captionOk(), true);
    showOnScreen();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(seen, c.sent);
    EXPECT_EQ(dialog->isVisible(), c.staysOpen);
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdaterDialogEscape,
    testing::Values(EscapeCase{"scanMode", true, true, {"escape"}, true},
        EscapeCase{"scanModeWithoutOffer", true, false, {"escape"}, true},
        EscapeCase{"installOffered", false, true, {"installLater", "closed"}, false},
        EscapeCase{"nothingOffered", false, false, {"closed"}, false}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST_F(UpdaterDialogTest, ClosingTheWindowWhileInstallIsOfferedMeansInstallLater)
{
    dialog->setOkButton(dialog->captionInstall(), true);
    showOnScreen();
    dialog->close();
    EXPECT_EQ(seen, (std::vector<std::string>{"installLater", "closed"}));
    // A hidden Install button offers nothing.
    seen.clear();
    dialog->setOkButton(dialog->captionInstall(), false);
    showOnScreen();
    dialog->close();
    EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));
}

const QString& (UpdaterDialog::*const kCaptions[])() const = {
    &UpdaterDialog::captionDownload, &UpdaterDialog::captionInstall, &UpdaterDialog::captionOk};

TEST_F(UpdaterDialogTest, OkSendsWhatItsCaptionOffersThenHides)
{
    const std::vector<std::vector<std::string>> expected
        = {{"download", "closed"}, {"install", "closed"}, {"closed"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        seen.clear();
        dialog->setOkButton((dialog.get()->*kCaptions[i])(), true);
        showOnScreen();
        QTest::mouseClick(probe.ok(), Qt::LeftButton);
        EXPECT_EQ(seen, expected[i]) << "caption " << (dialog.get()->*kCaptions[i])().toStdString();
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(UpdaterDialogTest, CancelHidesAndTheStopButtonCancels)
{
    dialog->setCancelButton(dialog->captionCancel(), true);
    dialog->setProgressVisible(true, true);
    showOnScreen();
    QTest::mouseClick(probe.stop(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::string>{"cancel"}));
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(probe.cancel(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::string>{"cancel", "closed"}));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(UpdaterDialogTest, PauseButtonTogglesBetweenPauseAndResume)
{
    probe.pause()->show();
    showOnScreen();
    QTest::mouseClick(probe.pause(), Qt::LeftButton);
    QTest::mouseClick(probe.pause(), Qt::LeftButton);
    QTest::mouseClick(probe.pause(), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "pause"}));
}

TEST_F(UpdaterDialogTest, BusyBarThenPercentage)
{
    dialog->setProgressVisible(true, false);
    showOnScreen();
    dialog->setProgress(-1);
    EXPECT_TRUE(probe.busy());
    probe.picture("UpdaterDialogTest", "busy");
    dialog->setProgress(40);
    EXPECT_FALSE(probe.busy());
    EXPECT_EQ(probe.progress()->maximum(), 100);
    EXPECT_EQ(probe.progress()->value(), 40);
    probe.picture("UpdaterDialogTest", "forty-percent");
}

TEST_F(UpdaterDialogTest, LanguageChangeResetsTheButtonTextsUntilTheNextState)
{
    dialog->setOkButton(dialog->captionInstall(), true);
    dialog->setTitlePrefix("Skinned");
    showOnScreen();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(dialog.get(), &change);
    EXPECT_EQ(probe.ok()->text(), "Ok");
    EXPECT_EQ(dialog->windowTitle(), "Skinned Software Update");
    // The stored captions keep their first translation.
    EXPECT_EQ(dialog->captionInstall(), "Install");
}

TEST_F(UpdaterDialogTest, StaysInTheMiddleOfTheScreen)
{
    showOnScreen();
    UpdaterDialog::centerOnScreen(dialog.get());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(dialog->x(), area.width() / 2 - dialog->width() / 2);
    EXPECT_EQ(dialog->y(), area.y() + area.height() / 2 - dialog->height() / 2);
}

} // namespace
