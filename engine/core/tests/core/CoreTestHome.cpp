#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

namespace {

// The engine core writes into the configuration stores, which live under the
// home folder: a private one for the whole run.
class PrivateHome : public ::testing::Environment {
public:
    void SetUp() override { m_home = std::make_unique<testsupport::TempHome>(); }
    void TearDown() override { m_home.reset(); }

private:
    std::unique_ptr<testsupport::TempHome> m_home;
};

::testing::Environment* const s_home = ::testing::AddGlobalTestEnvironment(new PrivateHome);

} // namespace
