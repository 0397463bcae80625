#include "testsupport/TestMain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // The hub delivers to receivers through the main thread's event loop.
    return testsupport::runTests<QCoreApplication>(argc, argv);
}
