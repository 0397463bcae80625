/*
 * Checks, copies and removes file trees through open descriptors. openSource pins the top entry,
 * and checkSource and copySource then send it through the same recursive walk, once without and
 * once with a target folder. The walk looks at each entry, refuses unwanted kinds, opens it and
 * confirms it is still the one it looked at. Errors are thrown and leave a partial copy in place,
 * which removeTree can clear; removeTree itself answers with a bool.
 */
#include "TreeCopy.h"

#include "HelperErrors.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace adminhelper {

namespace {

// Deeper sources are refused rather than walked without bound.
constexpr int kMaxDepth = 64;

struct ListingCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};
using Listing = std::unique_ptr<DIR, ListingCloser>;

// A listing of the folder `name` in `parent`, read from its start, never
// through a symbolic link; empty (errno set) when it cannot be opened.
Listing openListing(int parent, const char* name)
{
    // Once fdopendir succeeds the listing owns fd and closedir closes it, so it is closed by hand
    // only on failure.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (listing == nullptr && fd >= 0) {
        // close may overwrite errno, and the caller reports the reason of the failed open.
        const int reason = errno;
        ::close(fd);
        errno = reason;
    }
    return Listing(listing);
}

void refuseUnlessPlain(const struct stat& status, const SourceRules& rules, const std::string& shown)
{
    if (S_ISLNK(status.st_mode))
        throw Refusal("the source holds a symbolic link: " + shown);
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        throw Refusal("the source holds a device, fifo or socket: " + shown);
    // Elevated, the helper can read files its caller cannot, so every entry must belong to the
    // caller. Without elevation the system's own permissions decide.
    if (rules.elevated && status.st_uid != rules.caller)
        throw Refusal("the source holds an entry of another user: " + shown);
}

// Opens what lstat saw, and only that: the link is not followed, a device
// is never opened (opening one can act on it), and an entry swapped between
// the look and the open is refused.
Descriptor openChecked(int parent, const char* name, const struct stat& seen, const std::string& shown)
{
    // O_NONBLOCK keeps a fifo swapped in after the look from stalling the open, and O_DIRECTORY
    // makes anything but a folder fail with ENOTDIR.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
        | (S_ISDIR(seen.st_mode) ? O_DIRECTORY : 0);
    Descriptor fd(::openat(parent, name, flags));
    if (!fd.valid()) {
        if (errno == ELOOP || errno == ENOTDIR)
            throw Refusal("the source changed while it was read: " + shown);
        failWithErrno("cannot read " + shown);
    }
    struct stat now { };
    if (::fstat(fd.get(), &now) != 0)
        failWithErrno("cannot read " + shown);
    // Device and inode number together identify the file. Of the mode only the type bits are
    // compared, so a mere change of permissions in between is accepted.
    if (now.st_dev != seen.st_dev || now.st_ino != seen.st_ino
        || (now.st_mode & S_IFMT) != (seen.st_mode & S_IFMT) || now.st_uid != seen.st_uid)
        throw Refusal("the source changed while it was read: " + shown);
    return fd;
}

void writeAll(int fd, const char* data, ssize_t size, const std::string& shown)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno("cannot write the copy of " + shown);
        }
        data += written;
        size -= written;
    }
}

// Reads up to the end of the file and not to the size seen earlier.
void copyFileContent(int from, int to, const std::string& shown)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno("cannot read " + shown);
        }
        if (got == 0)
            return;
        writeAll(to, buffer, got, shown);
    }
}

// Copies are made with mode 0600 or 0700 and opened to others only here, once their content is
// complete. fchmod sets the mode exactly, whatever the umask.
void finishEntry(int fd, mode_t mode, const SourceRules& rules, const std::string& shown)
{
    if (rules.elevated && ::fchown(fd, 0, 0) != 0)
        failWithErrno("cannot give the copy of " + shown + " to root");
    if (::fchmod(fd, mode) != 0)
        failWithErrno("cannot set the mode of the copy of " + shown);
}

// Walks one opened entry; with a parent (>= 0) it is copied there as
// `name`, without one it is only checked.
void walk(const OpenedSource& entry, const SourceRules& rules, int parent, const std::string& name,
    const std::string& shown, int depth)
{
    // The top entry has depth 0, so an entry at depth 64 is still taken and one at 65 refused.
    // This also bounds the recursion and the descriptors each level keeps open.
    if (depth > kMaxDepth)
        throw Refusal("the source is nested too deeply: " + shown);
    const bool copying = parent >= 0;
    if (S_ISREG(entry.status.st_mode)) {
        if (!copying)
            return;
        Descriptor copy(
            ::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!copy.valid())
            failWithErrno("cannot make the copy of " + shown);
        copyFileContent(entry.fd.get(), copy.get(), shown);
        // Only "executable by anyone" survives from the source's mode: 0640 becomes 0644, 0710
        // becomes 0755, and a set-user-ID bit is dropped.
        finishEntry(copy.get(), (entry.status.st_mode & 0111) != 0 ? 0755 : 0644, rules, shown);
        // Closed by hand because close can still report a write error, which the destructor would
        // ignore; release() keeps it from being closed twice.
        if (::close(copy.release()) != 0)
            failWithErrno("cannot write the copy of " + shown);
        return;
    }

    Descriptor target;
    if (copying) {
        // Fails if the name exists, so a copy is never merged into an older folder.
        if (::mkdirat(parent, name.c_str(), 0700) != 0)
            failWithErrno("cannot make the copy of " + shown);
        target = Descriptor(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!target.valid())
            failWithErrno("cannot open the copy of " + shown);
    }
    // A listing of its own, so that each walk reads the folder from its start.
    const Listing listing = openListing(entry.fd.get(), ".");
    if (!listing)
        failWithErrno("cannot list " + shown);
    for (;;) {
        // readdir returns null both at the end and on an error, and only a changed errno tells
        // which.
        errno = 0;
        const dirent* item = ::readdir(listing.get());
        if (item == nullptr) {
            if (errno != 0)
                failWithErrno("cannot list " + shown);
            break;
        }
        const std::string child = item->d_name;
        if (child == "." || child == "..")
            continue;
        const std::string childShown = std::string(shown).append("/").append(child);
        OpenedSource opened;
        // Each walk looks at the entries afresh, so one added after checkSource still meets the
        // same rules while copying.
        if (::fstatat(entry.fd.get(), child.c_str(), &opened.status, AT_SYMLINK_NOFOLLOW) != 0)
            failWithErrno("cannot read " + childShown);
        // Must come before the open, so that a device is refused unopened.
        refuseUnlessPlain(opened.status, rules, childShown);
        opened.fd = openChecked(entry.fd.get(), child.c_str(), opened.status, childShown);
        // Passing -1 on keeps the whole subtree in checking mode.
        walk(opened, rules, copying ? target.get() : -1, child, childShown, depth + 1);
    }
    if (copying)
        finishEntry(target.get(), 0755, rules, shown);
}

} // namespace

OpenedSource openSource(const std::string& path, const SourceRules& rules)
{
    OpenedSource source;
    if (::lstat(path.c_str(), &source.status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Refusal("the source " + path + " does not exist");
        failWithErrno("cannot read the source " + path);
    }
    // Tested ahead of refuseUnlessPlain to give a message about the source itself and not about
    // something it holds.
    if (S_ISLNK(source.status.st_mode))
        throw Refusal("the source " + path + " is a symbolic link");
    refuseUnlessPlain(source.status, rules, path);
    source.fd = openChecked(AT_FDCWD, path.c_str(), source.status, path);
    return source;
}

void checkSource(const OpenedSource& source, const SourceRules& rules, const std::string& shown)
{
    walk(source, rules, -1, std::string(), shown, 0);
}

// A regular file is read through source.fd from its current offset. checkSource does not move that
// offset, but a copy leaves it at the end, so an opened file serves for one copy.
void copySource(const OpenedSource& source, const SourceRules& rules, int parent, const std::string& name,
    const std::string& shown)
{
    walk(source, rules, parent, name, shown, 0);
}

// True means nothing is left under that name, so an entry that was never there counts as removed.
// A symbolic link is itself unlinked and its target left alone.
bool removeTree(int parent, const std::string& name)
{
    struct stat status { };
    if (::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(parent, name.c_str(), 0) == 0;
    Listing folder = openListing(parent, name.c_str());
    if (!folder)
        return false;
    bool removed = true;
    for (const dirent* item = ::readdir(folder.get()); item != nullptr; item = ::readdir(folder.get())) {
        const std::string child = item->d_name;
        // The call stands before the && so that the remaining children are still removed after one
        // has failed.
        if (child != "." && child != "..")
            removed = removeTree(::dirfd(folder.get()), child) && removed;
    }
    folder.reset();
    return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 && removed;
}

} // namespace adminhelper
