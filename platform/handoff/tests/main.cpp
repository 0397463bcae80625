#include "testsupport/TestMain.h"

#include <QGuiApplication>

// Images are written through Qt's image plug-ins, which need a GUI application.
int main(int argc, char** argv)
{
    return testsupport::runTests<QGuiApplication>(argc, argv);
}
