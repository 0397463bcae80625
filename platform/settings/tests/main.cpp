/*
 * Acts as the settings child when the first argument is the flag, passing on only the arguments
 * after it, and otherwise runs the tests.
 */
#include "SettingsChild.h"

#include "testsupport/TestMain.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kSettingsChildFlag) == 0)
        return testsupport::withApplication<QCoreApplication>(
            argc, argv, [&] { return runSettingsChild(argc - 2, argv + 2); });
    return testsupport::runTests<QCoreApplication>(argc, argv);
}
