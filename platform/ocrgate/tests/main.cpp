#include "testsupport/TestMain.h"

#include <QGuiApplication>

// Pages are drawn with QPainter and fonts, which need a GUI application.
int main(int argc, char** argv)
{
    return testsupport::runTests<QGuiApplication>(argc, argv);
}
