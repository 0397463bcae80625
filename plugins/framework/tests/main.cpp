/*
 * Runs the tests under a QCoreApplication, without which acquire installs no translators.
 */
#include "testsupport/TestMain.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    return testsupport::runTests<QCoreApplication>(argc, argv);
}
