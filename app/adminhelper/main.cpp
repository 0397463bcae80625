// quillpad-admin-helper: the one program Quillpad runs with administrator
// rights (through pkexec and its polkit policy). It knows a few fixed verbs
// and treats every argument as hostile: paths are checked by the helper
// itself, it runs no other program but dpkg on a package it has copied and
// checked itself and, elevated, reads no environment but the caller's user
// id that pkexec sets.

#include "HelperErrors.h"
#include "HelperFolders.h"
#include "SystemPackage.h"
#include "Verbs.h"
#include "elevation/HelperProtocol.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QP_VERSION_TEXT
#error "QP_VERSION_TEXT names the program version"
#endif

namespace {

namespace protocol = platform::elevation::protocol;
using adminhelper::Failure;
using adminhelper::Refusal;

// The user pkexec acted for; elevated without it (root ran the helper
// itself) the caller is the real user.
std::optional<uid_t> elevatedCaller()
{
    const char* text = std::getenv("PKEXEC_UID");
    if (text == nullptr)
        return ::getuid();
    const std::string digits = text;
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::strtoul(digits.c_str(), nullptr, 10);
    if (value > static_cast<unsigned long>(static_cast<uid_t>(-1) - 1))
        return std::nullopt;
    return static_cast<uid_t>(value);
}

void requireArguments(int argc, int wanted, const char* verb)
{
    if (argc != wanted)
        throw Refusal(std::string(verb) + " takes " + std::to_string(wanted - 2) + " arguments");
}

int run(int argc, char** argv, bool elevated, std::optional<uid_t> caller)
{
    if (argc < 2)
        throw Refusal("no verb given");
    const std::string verb = argv[1];
    if (verb == protocol::kVersion) {
        std::printf("quillpad-admin-helper %s\n", QP_VERSION_TEXT);
        return protocol::kExitDone;
    }
    const adminhelper::HelperFolders folders = adminhelper::helperFolders(elevated);
    if (verb == protocol::kPlace) {
        requireArguments(argc, 4, protocol::kPlace);
        if (!caller)
            throw Refusal("the calling user is not known");
        adminhelper::place(folders, {elevated, *caller}, argv[2], argv[3]);
    } else if (verb == protocol::kSetSetting) {
        requireArguments(argc, 4, protocol::kSetSetting);
        adminhelper::setSetting(argv[2], argv[3]);
    } else if (verb == protocol::kInstallPackage) {
        requireArguments(argc, 4, protocol::kInstallPackage);
        adminhelper::installSystemPackage(elevated, argv[2], argv[3]);
    } else if (verb == protocol::kRemoveModule) {
        requireArguments(argc, 3, protocol::kRemoveModule);
        if (!adminhelper::removeModule(folders, argv[2]))
            std::fprintf(stderr,
                "quillpad-admin-helper: the module %s is removed, but some of its files "
                "stay in a hidden folder beside it\n",
                argv[2]);
    } else if (verb == protocol::kLinkActiveSkin) {
        requireArguments(argc, 3, protocol::kLinkActiveSkin);
        adminhelper::linkActiveSkin(folders, argv[2]);
    } else {
        throw Refusal("unknown verb '" + verb + "'");
    }
    return protocol::kExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    const bool elevated = ::geteuid() == 0;
    std::optional<uid_t> caller = ::getuid();
    if (elevated) {
        caller = elevatedCaller();
        // Nothing the caller set may steer a process with root's rights.
        ::clearenv();
    }
    // What is made for all users must be readable by all of them.
    ::umask(022);
    try {
        return run(argc, argv, elevated, caller);
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "quillpad-admin-helper: refused: %s\n", refusal.what());
        return protocol::kExitRefused;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "quillpad-admin-helper: failed: %s\n", failure.what());
        return protocol::kExitFailed;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillpad-admin-helper: failed: %s\n", error.what());
        return protocol::kExitFailed;
    }
}
