#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// The folder where a test leaves what a reader should look at afterwards
// (screenshots of windows, pictures of scans): $QP_TEST_OUTPUT_DIR when set,
// else "test-output" in the current folder (ctest runs tests in their build
// folder). Each test suite gets its own subfolder, created on first use.
std::filesystem::path testOutputFolder(const std::string& suite);

} // namespace testsupport
