#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <QApplication>

// Scene items and pixmaps need a GUI application; settings go to a
// throw-away home so the tests never touch the user's own.
int main(int argc, char** argv)
{
    testsupport::TempHome home;
    return testsupport::runTests<QApplication>(argc, argv);
}
