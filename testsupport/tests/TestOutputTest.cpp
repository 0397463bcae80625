/*
 * Checks that a suite's output folder is created, under the suite's name, inside the directory
 * that QP_TEST_OUTPUT_DIR holds during the call.
 */
#include "testsupport/TestOutput.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(TestOutputFolder, IsMadeUnderTheFolderTheRunNames)
{
    testsupport::TempDir root;
    ::setenv("QP_TEST_OUTPUT_DIR", root.path().c_str(), 1);
    const auto folder = testsupport::testOutputFolder("MainWindow");
    ::unsetenv("QP_TEST_OUTPUT_DIR");
    EXPECT_EQ(folder, root.path() / "MainWindow");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
