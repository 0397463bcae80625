/*
 * Runs the window and screen helpers against a real Qt application, each test being skipped when
 * no widget application can be had. One test switches the stay-on-top flag of a shown window on
 * and off, the other compares the screen queries with each other, as the real screen sizes aren't
 * known beforehand.
 */
#include "services/workspace/Workspace.h"
#include "testsupport/TestMain.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Null when an application of another kind runs already (earlier tests of
// the same process made it).
QApplication* application()
{
    return testsupport::application<QApplication>(true);
}

} // namespace

TEST(Workspace, AlwaysOnTopKeepsAShownWindowShown)
{
    if (!application())
        GTEST_SKIP() << "needs a widget application; run this test on its own";
    QWidget window;
    window.show();
    // Qt hides a widget when its window flags are changed, so visibility is checked after each
    // switch as well as the flag.
    mac::setAlwaysOnTop(window.winId(), true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    mac::setAlwaysOnTop(window.winId(), false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    mac::setAlwaysOnTop(0, true); // no such window: nothing happens
}

TEST(Workspace, ScreenQueriesGiveZerosForAMissingScreen)
{
    if (!application())
        GTEST_SKIP() << "needs a widget application; run this test on its own";
    int count = 0;
    mac::getScreenCount(count);
    ASSERT_GE(count, 1);
    // Starting from -1 proves that the zeros below were written by the call.
    int height = -1, width = -1;
    // Indices start at 0, so count itself is the first index without a screen.
    mac::getScreenSize(count, height, width);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
    // Screen 0 is expected to be the primary one, so both queries must agree. The argument order
    // differs: height first here, width first below.
    mac::getScreenSize(0, height, width);
    int primaryWidth = 0, primaryHeight = 0;
    mac::getPrimaryScreenResolution(primaryWidth, primaryHeight);
    EXPECT_EQ(width, primaryWidth);
    EXPECT_EQ(height, primaryHeight);
    EXPECT_GT(height, 0);
}
