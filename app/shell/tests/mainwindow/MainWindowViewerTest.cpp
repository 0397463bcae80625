#include "mainwindow/MainWindowFixture.h"

#include "shell/viewer/ViewerWindow.h"
#include "shell/windows/WindowManager.h"

#include "services/settings/ConfigSets.h"
#include "testsupport/Windows.h"

#include <QPointer>
#include <QTest>

namespace mainwindowtest {
namespace {

// The main window over the program's real viewer windows (drawn by the
// raster painter: no engine draws here).
class MainWindowViewer : public MainWindowFixture {
protected:
    MainWindowViewer() { pb_utilities::ConfigCore().set(configCore::painterType, 2); }
    ~MainWindowViewer() override
    {
        window.reset();
        pb_utilities::ConfigCore().set(configCore::painterType, 0);
    }

    shell::MainWindowParts viewerParts()
    {
        shell::MainWindowParts made = parts();
        made.controller.makeViewer = [this] {
            auto made = std::make_unique<shell::ViewerWindow>(&engine);
            latest = made.get();
            return made;
        };
        return made;
    }

    shell::ViewerWindow* latest = nullptr;
};

// The window manager keeps the window of each new viewer, the one of the
// start and the one a Ctrl+R makes in its place, and lets go of the old one.
// A shown viewer is no secondary window: the program stays inactive, so the
// scanner's button still scans.
TEST_F(MainWindowViewer, TheWindowManagerKeepsEachNewViewersWindowWithoutCountingIt)
{
    makeWindow(viewerParts());
    shell::WindowManager* manager = window->windowManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(latest, nullptr);
    QPointer<QWidget> first = latest->window();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->scanViewer(), first.data());

    window->show();
    ASSERT_TRUE(testsupport::windowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_NE(latest->window(), first.data());
    EXPECT_TRUE(first.isNull()) << "the old viewer is gone";
    EXPECT_EQ(manager->scanViewer(), latest->window());

    latest->showWindow(false);
    ASSERT_TRUE(testsupport::windowExposed(latest->window()));
    EXPECT_FALSE(manager->isRegistered(latest->window()));
    EXPECT_EQ(manager->state(), shell::WindowManager::EState_Inactive);
    EXPECT_EQ(manager->visibleWindowCount(), 0);
    const auto picture
        = testsupport::testOutputFolder("MainWindowViewer") / "viewer-kept-by-window-manager.png";
    EXPECT_TRUE(latest->window()->grab().save(QString::fromStdString(picture.string())));
    latest->hide();
}

} // namespace
} // namespace mainwindowtest
