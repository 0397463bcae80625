/*
 * Checks that the objects from makeUpdaterService, controllerUpdater and makeMainWindowUpdater act
 * on the singleton updater front. Settings go in through the service and are read from the front;
 * signals then travel from the front to the controller and back, and finally the window's trigger
 * reaches the front.
 */
#include "shell/updater/UpdaterParts.h"
#include "shell/controller/UpdaterManager.h"
#include "shell/mainwindow/MainWindowParts.h"
#include "shell/startup/StartupParts.h"

#include "updater/UpdaterManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

// The shell's three views of the updater drive the one updater front. No
// check is triggered here: the front's machine is never started.
TEST(UpdaterParts, StartupMainWindowAndControllerReachTheOneFront)
{
    updater::UpdaterManager& front = *updater::UpdaterManager::instance();
    const auto service = shell::makeUpdaterService();
    // The service takes plain numbers: 2 must arrive as EUpdate_manual and, below, 0 as
    // EAutoUpdate_daily.
    service->setUpdateMode(2);
    service->setAutoUpdateFrequency(0);
    service->setUpdaterUrl(QStringLiteral("https://127.0.0.1:9/"));
    EXPECT_EQ(front.updateMode(), updater::Enums::EUpdate_manual);
    EXPECT_EQ(front.autoUpdateFrequency(), updater::Enums::EAutoUpdate_daily);
    EXPECT_EQ(front.updaterUrl(), QStringLiteral("https://127.0.0.1:9/"));

    shell::UpdaterManager* controller = shell::controllerUpdater();
    // A second call has to return the same object, or the spies below would watch a different
    // controller from the one other callers get.
    ASSERT_EQ(controller, shell::controllerUpdater());
    QSignalSpy messages(controller, &shell::UpdaterManager::showMessage);
    QSignalSpy dialogs(controller, &shell::UpdaterManager::showDialog);
    emit front.showMessage(QStringLiteral("New update downloaded."));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("New update downloaded."));
    // The front's update dialog is what the controller is asked to show.
    ASSERT_NE(front.dialog(), nullptr);
    emit front.showDialog();
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_EQ(controller->dialog(), static_cast<QObject*>(front.dialog()));
    emit front.hideDialog();

    QSignalSpy fakeUpdates(&front, &updater::UpdaterManager::fakeUpdate);
    controller->fakeUpdate(QStringLiteral("scanner-7"));
    ASSERT_EQ(fakeUpdates.count(), 1);
    EXPECT_EQ(fakeUpdates[0][0].toString(), QStringLiteral("scanner-7"));
    // The controller was given just the name; the second argument of the front's signal must come
    // out false.
    EXPECT_FALSE(fakeUpdates[0][1].toBool());

    const auto window = shell::makeMainWindowUpdater();
    QSignalSpy triggers(&front, &updater::UpdaterManager::triggerCheckForUpdate);
    window->trigger();
    EXPECT_EQ(triggers.count(), 1);
    EXPECT_EQ(window->dialog(), front.dialog());
    EXPECT_EQ(window->reports(), nullptr);
}
