#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Images are written through Qt's image plug-ins, which need a GUI application.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
