/*
 * Carries out the helper's verbs on the all-users folders, the active skin link and the
 * machine-wide settings. A path argument is split into components and checked first; after that
 * the parent folder is opened once and the later steps name entries relative to that descriptor.
 * New content and folders to be deleted get a hidden name in the same folder, so that a single
 * rename makes the change visible. A request that is not acceptable ends in Refusal, a failed
 * operation in Failure, and no state is kept between calls.
 */
#include "Verbs.h"

#include "HelperErrors.h"
#include "PathChecks.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigKeys.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace adminhelper {

namespace {

// Longest setting value taken (module ids, versions, skin ids are short).
constexpr int kMaxValueLength = 256;
// Attempts at a free hidden name before giving up.
constexpr int kNameAttempts = 16;

// The parent stays split into components, so that it is compared with the helper's folders part by
// part and not by spelling.
struct Destination {
    std::vector<std::string> parent;
    std::string name;
};

// A destination that is a safe-named direct child of one of the folders.
Destination checkedDestination(const std::string& destination, const std::vector<std::string>& allowedParents)
{
    // For "/a/extensions/m" the components are a, extensions and m: m becomes the name, and the
    // first two must equal an allowed folder exactly. A deeper path such as "/a/extensions/m/n"
    // leaves three parent components, matches nothing and is refused.
    std::vector<std::string> components = pathComponents(destination, "the destination");
    if (components.empty())
        throw Refusal("the destination is the root folder");
    Destination checked;
    checked.name = components.back();
    components.pop_back();
    checked.parent = components;
    bool allowed = false;
    for (const std::string& parent : allowedParents)
        allowed = allowed || pathComponents(parent, "a helper folder") == checked.parent;
    if (!allowed)
        throw Refusal("the destination " + destination + " is not inside the all-users folders");
    if (!isSafeName(checked.name))
        throw Refusal("the destination name '" + checked.name + "' is not a safe name");
    return checked;
}

// Moves the finished copy to the destination name: in one rename when
// nothing is there, else by exchanging the two, after which the temporary
// name holds the old destination (removed with the temporary entry).
void putInPlace(int parent, TemporaryEntry& copy, const std::string& name, const std::string& shown)
{
    // RENAME_NOREPLACE fails with EEXIST instead of overwriting, which tells the two cases apart
    // without a separate look at the destination. After success the temporary name no longer
    // exists, hence the release.
    if (::renameat2(parent, copy.name().c_str(), parent, name.c_str(), RENAME_NOREPLACE) == 0) {
        copy.release();
        return;
    }
    if (errno != EEXIST)
        failWithErrno("cannot move the copy to " + shown);
    // The entry stays armed here: after the exchange its name holds the old destination, and after
    // a failed exchange it still holds the new copy. Either is removed by its destructor.
    if (::renameat2(parent, copy.name().c_str(), parent, name.c_str(), RENAME_EXCHANGE) != 0)
        failWithErrno("cannot replace " + shown);
}

// Returns null for a key outside the list. The name is put together from the store's own group, so
// "Ui.skinName" matches only when the group is "Ui", with case significant.
const pb_utilities::ConfigKey* settingKey(const pb_utilities::ConfigGlobal& global, const std::string& key)
{
    // The machine-wide keys an installation may set, by the names the
    // settings file shows them under ("group.name").
    for (const pb_utilities::ConfigKey* candidate :
        {&configGlobal::activeOcr, &configGlobal::activeOcrVersion, &configGlobal::skinName}) {
        if ((global.group() + QLatin1Char('.') + candidate->first).toStdString() == key)
            return candidate;
    }
    return nullptr;
}

// Turns the raw argument into text, or refuses it before anything is written.
QString checkedValue(const std::string& value)
{
    // Malformed bytes decode to replacement characters, which encode to other bytes than came in,
    // so the comparison after the round trip finds them.
    QString text = QString::fromUtf8(value.data(), static_cast<int>(value.size()));
    if (text.toUtf8() != QByteArray(value.data(), static_cast<int>(value.size())))
        throw Refusal("the value is not UTF-8 text");
    // The size counts UTF-16 units, so a character outside the basic plane takes two of the 256.
    if (text.size() > kMaxValueLength)
        throw Refusal("the value is longer than " + std::to_string(kMaxValueLength) + " characters");
    // Line and paragraph separators have Unicode categories of their own, so the control category
    // alone would let them through.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            throw Refusal("the value holds a control character");
    }
    return text;
}

} // namespace

void place(const HelperFolders& folders, const SourceRules& rules, const std::string& source,
    const std::string& destination)
{
    // Arguments and the whole source are checked before the copy starts, so a refused source
    // leaves no partial tree beside the destination.
    const Destination target = checkedDestination(destination, {folders.extensions, folders.skins});
    const std::string sourcePath = joinComponents(pathComponents(source, "the source"));
    const OpenedSource opened = openSource(sourcePath, rules);
    checkSource(opened, rules, sourcePath);

    const Descriptor parent = openFolder(target.parent, true);
    const std::string shown = joinComponents(target.parent) + "/" + target.name;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // One entry per attempt: its destructor clears a partial copy when copySource or
        // putInPlace throws.
        TemporaryEntry copy(parent.get(), temporarySiblingName(target.name));
        struct stat existing { };
        if (::fstatat(parent.get(), copy.name().c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            // The name belongs to something this call did not make. Without the release, the
            // destructor would delete it.
            copy.release();
            continue;
        }
        copySource(opened, rules, parent.get(), copy.name(), sourcePath);
        putInPlace(parent.get(), copy, target.name, shown);
        return;
    }
    throw Failure("no free temporary name beside " + shown);
}

bool removeModule(const HelperFolders& folders, const std::string& id)
{
    if (!isSafeName(id))
        throw Refusal("the module id '" + id + "' is not a safe name");
    const std::string shown = folders.extensions + "/" + id;
    // No extensions folder: nothing is installed for all users.
    struct stat root { };
    // Only a missing folder counts as nothing to do; any other lstat error is left for openFolder
    // to meet.
    if (::lstat(folders.extensions.c_str(), &root) != 0 && errno == ENOENT)
        return true;
    const Descriptor parent = openFolder(pathComponents(folders.extensions, "the extensions folder"), false);
    struct stat module { };
    // The entry itself is examined, not what a link points to, so that the link case below can be
    // told from a real folder.
    if (::fstatat(parent.get(), id.c_str(), &module, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return true;
        failWithErrno("cannot read " + shown);
    }
    if (S_ISLNK(module.st_mode)) {
        if (::unlinkat(parent.get(), id.c_str(), 0) != 0)
            failWithErrno("cannot remove the link " + shown);
        return true;
    }
    if (!S_ISDIR(module.st_mode))
        throw Refusal(shown + " is not a module folder");
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string hidden = temporarySiblingName(id);
        if (::renameat2(parent.get(), id.c_str(), parent.get(), hidden.c_str(), RENAME_NOREPLACE) != 0) {
            // The hidden name is taken: another one is tried while the module still stands under
            // its id.
            if (errno == EEXIST)
                continue;
            failWithErrno("cannot remove " + shown);
        }
        // From here the module is gone under its id, so leftovers are reported by the result and
        // not by a throw.
        return removeTree(parent.get(), hidden);
    }
    throw Failure("no free temporary name beside " + shown);
}

void setSetting(const std::string& key, const std::string& value)
{
    // The machine-wide store is where the program reads it: /etc/xdg with the
    // environment cleared, QP_SYSTEM_SETTINGS_DIR when not elevated.
    try {
        pb_utilities::ConfigGlobal global;
        // The key is settled before the value is looked at, so an unknown key is refused whatever
        // the value holds.
        const pb_utilities::ConfigKey* setting = settingKey(global, key);
        if (setting == nullptr)
            throw Refusal("'" + key + "' is not a setting the helper may write");
        global.set(*setting, checkedValue(value));
    } catch (const Refusal&) {
        // Passed on unchanged, so that the general handler below cannot report a refusal as a
        // failed write.
        throw;
    } catch (const std::exception& error) {
        throw Failure(std::string("cannot write the setting: ") + error.what());
    }
}

void linkActiveSkin(const HelperFolders& folders, const std::string& destination)
{
    const Destination target = checkedDestination(destination, {folders.skins});
    const Descriptor skins = openFolder(target.parent, false);
    struct stat skin { };
    // A link inside the skins folder is refused even when it leads to a folder, since its own type
    // is what counts.
    if (::fstatat(skins.get(), target.name.c_str(), &skin, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(skin.st_mode))
        throw Refusal("the destination " + destination + " is not an installed skin folder");

    // The link's path must have at least one component, because its last one is taken as the link
    // name.
    std::vector<std::string> linkPath = pathComponents(folders.activeSkinLink, "the active skin link");
    const std::string linkName = linkPath.back();
    linkPath.pop_back();
    const Descriptor linkFolder = openFolder(linkPath, false);
    const std::string linkTarget = joinComponents(target.parent) + "/" + target.name;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string temporary = temporarySiblingName(linkName);
        // symlinkat never overwrites, so a taken name shows as EEXIST and needs no look beforehand
        // as in place().
        if (::symlinkat(linkTarget.c_str(), linkFolder.get(), temporary.c_str()) != 0) {
            if (errno == EEXIST)
                continue;
            failWithErrno("cannot make the active skin link");
        }
        // A plain rename is used because an existing link is meant to be replaced.
        if (::renameat(linkFolder.get(), temporary.c_str(), linkFolder.get(), linkName.c_str()) != 0) {
            // The cleanup may change errno, which the message still needs.
            const int reason = errno;
            ::unlinkat(linkFolder.get(), temporary.c_str(), 0);
            errno = reason;
            failWithErrno("cannot replace the active skin link " + folders.activeSkinLink);
        }
        return;
    }
    throw Failure("no free temporary name beside " + folders.activeSkinLink);
}

} // namespace adminhelper
