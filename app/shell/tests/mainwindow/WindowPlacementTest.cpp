/*
 * Checks where the main window opens, first by the position calculation alone with made-up
 * screens, then with a real window on the primary screen. Setting 0 means the left edge, 1 the
 * right edge and 2 the saved point, with a fallback if nothing was saved or the window would stick
 * out of the primary screen.
 */
#include "mainwindow/MainWindowFixture.h"

#include "shell/mainwindow/WindowPlacement.h"
#include "veneer/ConfigKeys.h"

#include <QGuiApplication>
#include <QScreen>

namespace mainwindowtest {
namespace {

TEST(MainWindowPlacement, FollowsTheStartupPositionSetting)
{
    const QRect primary(0, 0, 1280, 1000); // right() 1279, bottom() 999
    const QRect beside(1280, 0, 1024, 768);
    const QSize size(340, 480);
    // Whole-number division turns 999 / 2 into 499, and 499 - 240 gives 259.
    const int centreY = (0 + 999) / 2 - 480 / 2; // 259
    struct Row {
        const char* what;
        int setting;
        QPoint saved;
        QPoint expected;
    };
    // The point (-1, -1) means that nothing was saved. The two axes are corrected separately: from
    // x 1100 the window would end at 1440, so x becomes 940 and y stays 200; from y 800 it would
    // end at 1280, so y goes to the centre, not to the lower edge. Points outside the primary
    // screen are kept, even where no screen is.
    const Row rows[] = {
        {"left", 0, QPoint(-1, -1), QPoint(5, centreY)},
        {"right", 1, QPoint(-1, -1), QPoint(1279 - 5 - 340, centreY)},
        {"remember-last without a saved point", 2, QPoint(-1, -1), QPoint(1279 - 340 + 1, centreY)},
        {"remember-last inside the primary screen", 2, QPoint(100, 200), QPoint(100, 200)},
        {"remember-last sticking out on the right", 2, QPoint(1100, 200), QPoint(1279 - 340 + 1, 200)},
        {"remember-last sticking out at the bottom", 2, QPoint(100, 800), QPoint(100, centreY)},
        {"remember-last on the screen beside", 2, QPoint(1400, 100), QPoint(1400, 100)},
        {"remember-last on a screen that is gone", 2, QPoint(3000, 2000), QPoint(3000, 2000)},
        {"an unknown setting", 7, QPoint(-1, -1), QPoint(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        shell::PlacementInput input;
        input.screens = {primary, beside};
        input.window = size;
        input.startupPosition = row.setting;
        input.saved = row.saved;
        EXPECT_EQ(shell::placeMainWindow(input), row.expected);
        input.verticalOffset = 22;
        EXPECT_EQ(shell::placeMainWindow(input), row.expected + QPoint(0, 22));
    }
}

TEST(MainWindowPlacement, TheLeftEdgeStaysAtFiveWhereverThePrimaryAreaBegins)
{
    shell::PlacementInput input;
    // The primary area begins at x 1024 here, so the expected 5 is not counted from its left edge.
    input.screens = {QRect(1024, 0, 1280, 1024), QRect(0, 0, 1024, 768)};
    input.primary = 0;
    input.window = QSize(340, 480);
    input.startupPosition = 0;
    EXPECT_EQ(shell::placeMainWindow(input).x(), 5);
}

using MainWindowScreenPlacement = MainWindowFixture;

TEST_F(MainWindowScreenPlacement, TheWindowGoesWhereTheSettingSaysOnThePrimaryScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        int setting;
        QPoint saved;
        int expectedX;
    };
    const Row rows[] = {
        {0, QPoint(-1, -1), 5},
        {1, QPoint(-1, -1), area.right() - 5 - 340},
        {2, QPoint(-1, -1), area.right() - 340 + 1},
        {2, QPoint(area.right() + 4000, 10), area.right() + 4000},
    };
    for (const Row& row : rows) {
        pb_utilities::ConfigUi settings;
        // Stored before makeWindow(), since the position is chosen while the window is being made.
        settings.set(configUi::windowStartupPosition, row.setting);
        settings.set(configUi::windowPosition, row.saved);
        makeWindow();
        EXPECT_EQ(window->geometry().x(), row.expectedX) << "setting " << row.setting;
        EXPECT_EQ(window->size(), QSize(340, 480));
        window.reset();
    }
    pb_utilities::ConfigUi settings;
    settings.resetProperty(configUi::windowStartupPosition);
    settings.resetProperty(configUi::windowPosition);
}

} // namespace
} // namespace mainwindowtest
