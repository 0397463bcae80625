#pragma once

// Writing onto a disk with no room left, for the tests of savers: every
// helper runs in the child process of a death test, so the limit it sets
// never reaches the test process itself.
//
//   fillUpFolder(folder)      mounts a 32 KiB tmpfs of its own over the folder
//                             in a private mount namespace: writes fail with
//                             ENOSPC, "No space left on device". Needs the
//                             right to mount (CAP_SYS_ADMIN); probe it with
//                             canMountPrivately() and skip without it.
//   limitFileSize(bytes)      every file of the process stops at `bytes`
//                             (RLIMIT_FSIZE with SIGXFSZ ignored): the write
//                             past it fails with EFBIG, "File too large".
//                             Needs no rights: runs everywhere.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline bool fillUpFolder(const std::filesystem::path& folder)
{
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=32k") == 0;
}

// Whether fillUpFolder() can work here: tried in a child process of its own.
inline bool canMountPrivately()
{
    char pattern[] = "/tmp/qp-mount-probe-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    const pid_t child = fork();
    if (child == 0)
        _exit(fillUpFolder(pattern) ? 0 : 1);
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    rmdir(pattern);
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace testsupport
