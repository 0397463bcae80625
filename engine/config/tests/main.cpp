#include "testsupport/TestMain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // Standard paths and resources need the application object.
    return testsupport::runTests<QCoreApplication>(argc, argv);
}
