#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <log4cplus/initializer.h>

#include <QCoreApplication>

#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// Run as root, the helper would take itself for elevated and write into the
// machine's real all-users folders: the tests, and the helper they start,
// then run as the unprivileged user "nobody".
bool leaveRoot()
{
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr && nobody->pw_uid != 0 && ::setgroups(0, nullptr) == 0
        && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0 && ::geteuid() != 0;
}

} // namespace

int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    if (!leaveRoot()) {
        std::fprintf(stderr, "The elevation tests run as root and cannot become the user 'nobody'.\n");
        return 1;
    }
    // The whole run lives in a temporary home: the path registry's private
    // temporary folder lies inside it, and no test reaches the real user's
    // folders or the machine's.
    testsupport::TempHome home;
    // Named as the program names itself, so the path registry gives the
    // program's all-users folders.
    return testsupport::runTests<QCoreApplication>(argc, argv, [] {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    });
}
