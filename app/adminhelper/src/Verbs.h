#pragma once

#include "HelperFolders.h"
#include "TreeCopy.h"

#include <string>

namespace adminhelper {

// The helper's verbs. Each checks its arguments itself, throws Refusal for
// one it will not act on and Failure when the operation fails; either way
// nothing half-done remains.

// Copies the source into a hidden sibling of the destination, then swaps it
// into place in one rename, so the destination is at every moment the old
// or the new one; the old one is removed afterwards. The destination must
// be a direct child (a safe name) of the extensions or the skins folder.
void place(const HelperFolders& folders, const SourceRules& rules, const std::string& source,
    const std::string& destination);

// Removes the module folder `id` of the all-users extensions folder. The id
// must be a safe name: it names a direct child of that folder and nothing
// else. The folder is first renamed to a hidden name, so the module is gone
// in one step, then deleted; a link of that name is removed itself, never
// followed; anything else of that name is refused. Nothing to remove is no
// error. Returns false when the module is gone but some of its hidden copy
// could not be deleted.
bool removeModule(const HelperFolders& folders, const std::string& id);

// Writes one of "Ui.activeOcr", "Ui.activeOcrVersion", "Ui.skinName" into the
// machine-wide settings store the program reads.
void setSetting(const std::string& key, const std::string& value);

// Points the active skin link at an installed skin folder: the new link is
// made under a hidden name and renamed over the old one, so it is never
// missing.
void linkActiveSkin(const HelperFolders& folders, const std::string& destination);

} // namespace adminhelper
