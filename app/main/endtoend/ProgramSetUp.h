#pragma once

#include "ProgramRun.h"

#include "shell/instance/SingleApplicationMonkey.h"

#include "logbook/Paths.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The steps the end-to-end tests take before the program starts: the
// program's single-instance lock, and the extensions installed as a user
// installs them.
namespace endtoend {

// Takes the single-instance lock under `key` for this process, as the
// program's own start takes it, so that a later start of the program finds
// this process; null when another process holds it.
std::unique_ptr<SingleApplicationMonkey> holdProgramLock(const QString& key);

// Copies the module folder the build lays out under `name` into the
// extensions folder of `scope` (of this run's user or all users), with the
// application's names and paths set as the program sets them; the copy's
// folder, empty when a file could not be copied.
QString installBuiltModule(const QString& name, pb_utilities::Paths::EScope scope);

// The program's own key: a later start of the real program finds this
// process through it.
inline const QString kProgramKey = QStringLiteral("10465E14-101F-39D8-D4EB-83025BD61E1A");

// The ground of a test that runs the program: skipped where the program
// cannot run, the single-instance lock held under the program's key, and the
// program's run made (not started).
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string why = ProgramRun::whyItCannotRun(); !why.empty())
            GTEST_SKIP() << why;
        m_guard = holdProgramLock(kProgramKey);
        ASSERT_NE(m_guard, nullptr) << "another process holds the program's lock";
    }
    // Whether this SetUp went through: a derived one goes on only then.
    bool setUpDone() const { return !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<SingleApplicationMonkey> m_guard;
    std::unique_ptr<ProgramRun> m_run = std::make_unique<ProgramRun>();
};

} // namespace endtoend
