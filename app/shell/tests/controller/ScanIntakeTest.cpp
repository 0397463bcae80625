/*
 * Checks how finished scans and opened files travel through the intake: into the scan store, to
 * the edit view and, once accepted, out as signals. The fixture links the fake edit view's close
 * callback to editClosed, so an edit closed by the intake itself comes back to it within the same
 * call. Signals and window requests go into one list, which lets the tests check their order
 * against each other. The intake also remembers the selection and rotation of the last accepted
 * scan, for when a later edit is cancelled.
 */
#include "controller/ScanIntake.h"
#include "controller/FakeViewer.h"

#include "scans/store/ScanManager.h"
#include "shell/controller/ScanRecordings.h"
#include "shell/controller/UpdaterManager.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>

#include <vector>

namespace {

using controllertest::Calls;
using controllertest::FakeFileOutput;
using controllertest::FakeViewer;

class FakeUpdater : public shell::UpdaterManager {
public:
    // Returning the object itself gives the fixture a known address to compare with the one
    // carried by showUpdateDialog.
    QObject* dialog() override { return this; }
    void setScanMode(bool) override { }
    void fakeUpdate(const QString&) override { }
};

ScanManager& store()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

// The intake with the fake windows; every signal it gives is noted in the
// list of calls, in order, beside what it asked of the windows.
class ScanIntakeTest : public ::testing::Test {
protected:
    ScanIntakeTest()
    {
        auto made = std::make_unique<FakeViewer>(calls);
        fake = made.get();
        viewer = std::move(made);
        // Closes the loop: when the intake asks the edit view to close with acceptance, the fake's
        // callback leads back into editClosed.
        fake->edit.onClose = [this](int reason) { intake.editClosed(reason); };
        using shell::ScanIntake;
        QObject::connect(&intake, &ScanIntake::newScanImage, [this] { calls.push_back("newScanImage"); });
        QObject::connect(&intake, &ScanIntake::accepted, [this](const QImage& selection) {
            calls.push_back("accepted");
            selections.push_back(selection);
        });
        QObject::connect(&intake, &ScanIntake::editModeClosed, [this] { calls.push_back("editModeClosed"); });
        QObject::connect(
            &intake, &ScanIntake::switchToScanPreview, [this] { calls.push_back("switchToScanPreview"); });
        QObject::connect(&intake, &ScanIntake::inScanMode,
            [this](bool in) { calls.push_back(in ? "inScanMode(1)" : "inScanMode(0)"); });
        QObject::connect(&intake, &ScanIntake::showUpdateDialog, [this](QObject* dialog) {
            EXPECT_EQ(dialog, &updater);
            calls.push_back("showUpdateDialog");
        });
        QObject::connect(&intake, &ScanIntake::scanHandled, [this] { calls.push_back("scanHandled"); });
        QObject::connect(
            &intake, &ScanIntake::installXpak, [this](const QString&) { calls.push_back("xpak"); });
        QObject::connect(
            &intake, &ScanIntake::installXskn, [this](const QString&) { calls.push_back("xskn"); });
    }
    // The store and the override cursors outlive the fixture, so both are emptied for the next
    // test.
    ~ScanIntakeTest() override
    {
        store().clear();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // A finished scan of the engine: 8x4 white pixels, a selection and a turn.
    void scanArrives(velmor::Rect selection, float rotation)
    {
        // 8 x 4 pixels of 4 bytes each make 128 bytes. The buffer lives until scanArrived has
        // returned.
        std::vector<std::uint8_t> pixels(8 * 4 * 4, 0xff);
        intake.scanArrived(velmor::Image(pixels.data(), 8, 4, 300, selection, rotation));
    }

    testsupport::TempDir dir{"qp-scanintake"};
    Calls calls;
    std::vector<QImage> selections;
    std::unique_ptr<shell::Viewer> viewer;
    FakeViewer* fake = nullptr;
    FakeFileOutput output{calls};
    FakeUpdater updater;
    shell::ScanRecordings recordings{QString::fromStdString((dir / "logs").string())};
    // Built last, because it is given the members above; viewer is passed as the owning pointer
    // itself, by reference.
    shell::ScanIntake intake{{viewer, store(), recordings, &output, &updater}};
};

TEST_F(ScanIntakeTest, AFinishedScanOpensTheEditViewWithItsSelectionAndAllowsTheNext)
{
    scanArrives(velmor::Rect{1, 1, 4, 2}, 1.5F);
    // The edit view gets its image and selection and the viewer its mode before the window is
    // shown. scanHandled comes last, when the result is in place.
    EXPECT_EQ(calls,
        (Calls{"edit.setNewScan", "edit.setActiveSelectionVisualizer", "viewer.setMode(2)",
            "viewer.showWindow", "scanHandled"}));
    EXPECT_EQ(fake->edit.frame, QRectF(1, 1, 4, 2));
    EXPECT_EQ(intake.autoSelection(), QRect(1, 1, 4, 2));
    EXPECT_FLOAT_EQ(intake.autoRotation(), 1.5F);
    // The image was given 300 dots per inch, and 300 / 0.0254 is about 11811 dots per metre.
    EXPECT_EQ(store().getImageOriginalPtr()->getImage().dotsPerMeterX(), 11811);
}

// Accepting keeps the scan's selection and turn; cancelling the next scan's
// edit brings those back.
TEST_F(ScanIntakeTest, CancellingAnEditBringsBackTheAcceptedScansSelection)
{
    scanArrives(velmor::Rect{1, 1, 4, 2}, 1.5F);
    calls.clear();
    // Reason 0 accepts the edit, which makes this scan's selection and rotation the ones to return
    // to; reason 1 further down cancels.
    intake.editClosed(0);
    EXPECT_EQ(calls, (Calls{"newScanImage", "accepted", "editModeClosed"}));
    ASSERT_EQ(selections.size(), 1U);

    // The values differ from the first scan's, so the checks at the end can tell restored values
    // from ones merely left in place.
    scanArrives(velmor::Rect{0, 0, 8, 4}, -3.0F);
    calls.clear();
    intake.editClosed(1);
    EXPECT_EQ(calls, (Calls{"switchToScanPreview", "editModeClosed"}));
    EXPECT_EQ(intake.autoSelection(), QRect(1, 1, 4, 2));
    EXPECT_FLOAT_EQ(intake.autoRotation(), 1.5F);
}

// The updater asks for the edit view to close while a scan runs: the scan's
// result is accepted as soon as it arrives, without showing the viewer; a
// dialog asked for meanwhile opens once the result is accepted.
TEST_F(ScanIntakeTest, WhatTheUpdaterAsksDuringAScanWaitsForItsResult)
{
    const struct {
        const char* name;
        bool closeForUpdate;
        // Neither list contains "viewer.showWindow". In the first, "inScanMode(1)" comes from
        // closeEditMode itself, before the scan arrives, and "inScanMode(0)" follows only after
        // acceptance. The second has no scan mode signals, which also shows that the first request
        // does not linger in the shared intake.
        Calls expected;
    } cases[] = {
        {"the updater closes the edit", true,
            {"inScanMode(1)", "edit.setNewScan", "edit.setActiveSelectionVisualizer", "viewer.setMode(2)",
                "edit.closeWithAccept", "newScanImage", "accepted", "editModeClosed", "inScanMode(0)",
                "scanHandled"}},
        {"the updater's dialog", false,
            {"edit.setNewScan", "edit.setActiveSelectionVisualizer", "viewer.setMode(2)",
                "edit.closeWithAccept", "newScanImage", "accepted", "editModeClosed", "showUpdateDialog",
                "scanHandled"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        // A visible viewer in Scan mode is what makes the intake put the request off until the
        // result arrives.
        fake->visible = true;
        fake->current = shell::ViewerMode::Scan;
        if (c.closeForUpdate)
            intake.closeEditMode();
        else
            intake.updateDialogRequested();
        scanArrives(velmor::Rect{0, 0, 8, 4}, 0.0F);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(ScanIntakeTest, OpenedFilesBecomePackagesOrTheScan)
{
    const auto path = [this](const char* name) { return QString::fromStdString((dir / name).string()); };
    for (const char* name : {"extension.xpak", "night.xskn"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04");
    }
    QImage image(6, 5, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path("page.png")));
    // A package only gives its install signal, and a missing file only scanHandled. An image is
    // accepted at once, without the viewer changing mode or being shown.
    const struct {
        const char* name;
        Calls expected;
    } cases[] = {
        {"missing.png", {"scanHandled"}},
        {"extension.xpak", {"xpak"}},
        {"night.xskn", {"xskn"}},
        {"page.png", {"edit.setNewScan", "newScanImage", "accepted", "editModeClosed", "scanHandled"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        intake.openFile(path(c.name), false);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
    // Of the four files only the image may yield a selection, and it covers the whole 6x5 picture.
    ASSERT_EQ(selections.size(), 1U);
    EXPECT_EQ(selections[0].size(), QSize(6, 5));
}

} // namespace
