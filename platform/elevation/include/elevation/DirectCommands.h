#pragma once

#include "elevation/ElevatedCommands.h"

namespace platform::elevation {

// Runs the administrator helper without elevation, with the caller's rights
// and environment: for tests (a temporary all-users root through
// QP_ALL_USERS_ROOT and QP_SYSTEM_SETTINGS_DIR) and for a user who owns the
// all-users folders. In a process running as root every call is Failed:
// started by root, the helper takes itself for elevated and acts on the
// machine's own folders whatever the environment says, so tests that run as
// root must become an unprivileged user first.
class DirectCommands : public HelperCommandLine {
public:
    explicit DirectCommands(QString helperPath);

protected:
    ElevatedResult runHelper(const QStringList& arguments) override;

private:
    QString m_helper;
};

} // namespace platform::elevation
