/*
 * Splits, joins and judges the paths and names the helper is given, and opens folders from the
 * resulting components. A path goes through pathComponents first, because openFolder looks at no
 * component's text itself and relies on "." and ".." having been refused there. Refusals speak of
 * the argument or of what lies on its path, Failures of a system call.
 */
#include "PathChecks.h"

#include "HelperErrors.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

namespace adminhelper {

// Must be called right after the failing call, while errno still holds its reason.
void failWithErrno(const std::string& what)
{
    throw Failure(what + ": " + std::strerror(errno));
}

std::vector<std::string> pathComponents(const std::string& path, const std::string& what)
{
    if (path.empty() || path.front() != '/')
        throw Refusal(what + " '" + path + "' is not an absolute path");
    // PATH_MAX counts the closing zero byte, so a path of exactly that length is already too long.
    if (path.size() >= PATH_MAX)
        throw Refusal(what + " is longer than a path may be");
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        const std::string component = path.substr(start, end - start);
        if (component == "." || component == "..")
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once, on the way out
            throw Refusal(what + " '" + path + "' holds a '" + component + "' component");
        // The leading slash, doubled slashes and a trailing one yield empty pieces: "/a//b/" gives
        // just "a" and "b", and "/" gives no components at all.
        if (!component.empty())
            components.push_back(component);
        start = end + 1;
    }
    return components;
}

// The reverse of pathComponents; an empty list stands for the root, not for an empty path.
std::string joinComponents(const std::vector<std::string>& components)
{
    std::string path;
    for (const std::string& component : components)
        path += "/" + component;
    return path.empty() ? std::string("/") : path;
}

bool isSafeName(const std::string& name)
{
    // An empty name would mean the folder itself, and refusing a leading dot also rules out "."
    // and "..".
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.')
        return false;
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '.' || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

Descriptor openFolder(const std::vector<std::string>& components, bool create)
{
    Descriptor folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        failWithErrno("cannot open /");
    std::vector<std::string> reached;
    for (const std::string& component : components) {
        reached.push_back(component);
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        Descriptor next(::openat(folder.get(), component.c_str(), flags));
        bool made = false;
        if (!next.valid() && errno == ENOENT && create) {
            // EEXIST is no error: another process may have made the entry since the first open,
            // and the second open judges what is there now.
            if (::mkdirat(folder.get(), component.c_str(), 0755) != 0 && errno != EEXIST)
                failWithErrno("cannot make the folder " + joinComponents(reached));
            made = true;
            next = Descriptor(::openat(folder.get(), component.c_str(), flags));
        }
        if (!next.valid()) {
            // errno is still that of the last openat, since moving into an empty Descriptor closes
            // nothing. A link met with O_NOFOLLOW and O_DIRECTORY may report either code.
            if (errno == ELOOP || errno == ENOTDIR)
                throw Refusal(joinComponents(reached) + " is a symbolic link or not a folder");
            failWithErrno("cannot open the folder " + joinComponents(reached));
        }
        // The umask must not narrow what every user needs to read.
        if (made && ::fchmod(next.get(), 0755) != 0)
            failWithErrno("cannot set the mode of " + joinComponents(reached));
        // The parent is closed here, once its child is open, so only one folder stays open between
        // steps.
        folder = std::move(next);
    }
    return folder;
}

std::string temporarySiblingName(const std::string& name)
{
    static std::random_device source;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(source()));
    // "Blue" gives a name like ".Blue.new-0012ab34". The leading dot keeps it apart from every
    // name isSafeName accepts.
    return "." + name + ".new-" + suffix;
}

} // namespace adminhelper
