#pragma once

// The main of a hand-off extension's tests: a GUI application (offscreen
// without a display) named as the program names itself.

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>

#include <QApplication>

#include <cstdlib>

inline int handOffTestMain(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    return RUN_ALL_TESTS();
}
