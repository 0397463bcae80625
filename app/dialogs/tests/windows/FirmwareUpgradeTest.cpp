// The firmware-upgrade window following a real upgrade of the scanner
// simulator's firmware over the link, as the engine runs it: the progress
// comes from the upgrade's own thread.

#include "dialogs/FirmwareUpgrade.h"
#include "dialogs/FirmwareUpgradeUI.h"

#include "DialogDriver.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include "bluetooth/TransportSettings.h"
#include "device/link/LinkTimings.h"
#include "device/link/Session.h"
#include "device/scanner/MosaixVantor.h"
#include "device/scanner/ScannerLink.h"
#include "scannersim/ScannerSimulator.h"
#include "testsupport/Windows.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace dialogstest {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSimulatorId = "02:51:50:00:00:07";

struct Outcome {
    QString title;
    QString text;
    QStringList buttons;
};

class FirmwareUpgradeTest : public ::testing::Test {
protected:
    FirmwareUpgradeTest()
    {
        bluetooth::TransportSettings settings;
        settings.socketFolder = socketDir.path();
        bluetooth::setTransportSettings(settings);
        EXPECT_TRUE(simulator->listen(kSimulatorId));
        // The link's own limits: shorter ones, missed on a busy machine, failed
        // the connection ahead of the fault a test injects. The acknowledgement
        // dropped on purpose then costs the link's full wait once.
        layer->session_set_timings(0, device::link::LinkTimings());
        image.resize(5000);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 11 + 5);
    }
    ~FirmwareUpgradeTest() override
    {
        // The window outlives the test.
        QObject::disconnect(recording);
        if (api)
            api->exit();
        api.reset();
        layer->NativeExit(0);
        simulator->stop();
        dialogs::FirmwareUpgrade::setParentWidget(nullptr);
    }

    // A fresh connection to the scanner.
    void connectScanner()
    {
        if (api)
            api->exit();
        api = std::make_shared<velmor::MosaixVantor>(velmor::makeSessionLink(layer));
        ASSERT_EQ(api->init(), 0);
        ASSERT_EQ(api->connect(kSimulatorId), 0);
    }
    int firmwareVersion()
    {
        int version = -1;
        return api->getFirmwareVersion(version) == 0 ? version : -1;
    }

    // Runs the upgrade as the engine does, the window following its
    // progress; `atProgress` sees each value first. Returns whether the
    // scanner took the image.
    bool upgrade(const std::function<void(int)>& atProgress = {})
    {
        dialogs::FirmwareUpgrade::start();
        dialogs::FirmwareUpgradeUI* window = dialogs::FirmwareUpgrade::window();
        EXPECT_NE(window, nullptr);
        if (!window)
            return false;
        EXPECT_TRUE(testsupport::windowExposed(window));
        shown.clear();
        posted.clear();
        shown.push_back(window->progressBar()->value());
        QObject::disconnect(recording);
        recording = QObject::connect(window->progressBar(), &QProgressBar::valueChanged, window,
            [this](int value) { shown.push_back(value); });
        std::atomic<int> result{-1};
        std::thread engine([&] {
            result = api->upgradeFirmware(image.data(), image.size(), [&](unsigned char percent) {
                if (atProgress)
                    atProgress(percent);
                {
                    std::lock_guard<std::mutex> lock(m_postedLock);
                    posted.push_back(percent);
                }
                dialogs::FirmwareUpgrade::setProgress(percent);
            });
        });
        EXPECT_TRUE(testsupport::eventually([&] { return result.load() != -1; }, 60s));
        engine.join();
        // What the upgrade reported has reached the bar, in its order.
        EXPECT_FALSE(posted.empty());
        EXPECT_TRUE(testsupport::eventually([&] { return shown == posted; }))
            << ::testing::PrintToString(shown);
        dialogdriver::savePicture(window, "FirmwareUpgrade",
            result == 0 ? "progress-before-success.png" : "progress-before-failure.png");
        return result == 0;
    }

    // Finishes the window and answers its outcome message as the user does.
    Outcome finish(int result, const char* picture)
    {
        Outcome outcome;
        dialogs::FirmwareUpgradeUI* window = dialogs::FirmwareUpgrade::window();
        dialogdriver::whenShown([window] { return window->outcomeMessage(); },
            [&](QWidget* widget) {
                auto* box = static_cast<QMessageBox*>(widget);
                outcome.title = box->windowTitle();
                outcome.text = box->text();
                for (QAbstractButton* button : box->buttons())
                    outcome.buttons << button->text();
                dialogdriver::savePicture(window, "FirmwareUpgrade", picture);
                dialogdriver::savePicture(
                    box, "FirmwareUpgrade", (std::string("message-") + picture).c_str());
                if (!box->buttons().isEmpty())
                    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
            });
        dialogs::FirmwareUpgrade::finish(result);
        return outcome;
    }

    testsupport::TempDir socketDir{"qp-firmware-sim"};
    std::shared_ptr<device::link::SessionLayer> layer = std::make_shared<device::link::SessionLayer>();
    std::unique_ptr<scannersim::ScannerSimulator> simulator
        = std::make_unique<scannersim::ScannerSimulator>();
    std::shared_ptr<velmor::MosaixVantor> api;
    std::vector<std::uint8_t> image;
    std::vector<int> shown;
    QMetaObject::Connection recording;
    // What the upgrade reported, in order (it starts at 0, as the bar does).
    std::vector<int> posted;
    std::mutex m_postedLock;
};

TEST_F(FirmwareUpgradeTest, WithoutAParentWindowTheProgressRunsToTheEndAndTheNewVersionIsReadBack)
{
    const bool fresh = dialogs::FirmwareUpgrade::window() == nullptr;
    // A report before any start is dropped.
    dialogs::FirmwareUpgrade::setProgress(42);
    EXPECT_EQ(dialogs::FirmwareUpgrade::window() == nullptr, fresh);

    connectScanner();
    ASSERT_EQ(firmwareVersion(), 430);
    dialogs::FirmwareUpgrade::setParentWidget(nullptr);
    ASSERT_TRUE(upgrade());
    dialogs::FirmwareUpgradeUI* window = dialogs::FirmwareUpgrade::window();
    if (fresh) {
        EXPECT_EQ(window->width(), dialogs::FirmwareUpgradeUI::kDefaultWidth);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(dialogs::FirmwareUpgrade::isRunning());
    EXPECT_GE(shown.size(), 5U);
    const int last = shown.back();
    // A second start while running changes nothing, nor does a value
    // beyond 100.
    dialogs::FirmwareUpgrade::start();
    dialogs::FirmwareUpgrade::setProgress(150);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->progressBar()->value(), last);

    const Outcome outcome = finish(1, "success.png");
    EXPECT_EQ(window->progressBar()->value(), 100);
    EXPECT_EQ(outcome.title, QStringLiteral("Firmware Update Successful"));
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("Please turn on your Quillpad then press \"Finish\".")));
    EXPECT_EQ(outcome.buttons, QStringList{"Finish"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(dialogs::FirmwareUpgrade::isRunning());

    // Read back from the scanner, which holds the image sent.
    EXPECT_EQ(firmwareVersion(), 486);
    simulator->inspect(
        [&](const scannersim::CommandResponder& device) { EXPECT_EQ(device.firmwareImage(), image); });
    connectScanner();
    EXPECT_EQ(firmwareVersion(), 486);
}

TEST_F(FirmwareUpgradeTest, AFaultMidUpgradeShowsTheFailureAndLeavesTheScannerUsable)
{
    QWidget mainWindow;
    mainWindow.resize(500, 300);
    mainWindow.show();
    ASSERT_TRUE(testsupport::windowExposed(&mainWindow));
    dialogs::FirmwareUpgrade::setParentWidget(&mainWindow);
    const bool fresh = dialogs::FirmwareUpgrade::window() == nullptr;
    connectScanner();
    ASSERT_EQ(firmwareVersion(), 430);

    // Halfway, the scanner stops answering one command.
    std::atomic<bool> injected{false};
    ASSERT_FALSE(upgrade([&](int percent) {
        if (percent >= 40 && !injected.exchange(true)) {
            scannersim::FaultPlan plan;
            plan.dropAcks = 1;
            simulator->setFaults(plan);
        }
    }));
    dialogs::FirmwareUpgradeUI* window = dialogs::FirmwareUpgrade::window();
    if (fresh) {
        EXPECT_EQ(window->width(), 500) << "the main window's width";
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_LT(shown.back(), 100) << "the upgrade broke off";
    EXPECT_GE(shown.back(), 40);

    const Outcome outcome = finish(0, "failure.png");
    EXPECT_EQ(outcome.title, QStringLiteral("Firmware Update Failed"));
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("The firmware of your Quillpad could not be updated.")));
    EXPECT_EQ(outcome.buttons, QStringList{"Retry"});
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(dialogs::FirmwareUpgrade::isRunning());

    // The scanner still runs its old firmware and takes the next upgrade,
    // which the same window follows from 0 again.
    simulator->setFaults(scannersim::FaultPlan());
    connectScanner();
    EXPECT_EQ(firmwareVersion(), 430);
    ASSERT_TRUE(upgrade());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(finish(1, "retried-success.png").buttons, QStringList{"Finish"});
    EXPECT_EQ(firmwareVersion(), 486);
}

} // namespace
} // namespace dialogstest
