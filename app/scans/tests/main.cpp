#include "testsupport/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Scene items and pixmaps need a GUI application; settings go to a
// throw-away home so the tests never touch the user's own.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::TempHome home;
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
