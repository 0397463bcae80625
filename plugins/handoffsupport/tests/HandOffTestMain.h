#pragma once

// The main of a hand-off extension's tests: a GUI application (offscreen
// without a display) named as the program names itself.

#include "testsupport/TestMain.h"

#include <log4cplus/initializer.h>

#include <QApplication>

inline int handOffTestMain(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    return testsupport::runTests<QApplication>(argc, argv, [] {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    });
}
