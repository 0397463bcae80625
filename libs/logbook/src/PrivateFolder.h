#pragma once

#include <QString>

namespace pb_utilities {

// Makes `path` a folder that only the current user can enter: missing
// folders are created with mode 0700; an existing one must be a real folder
// (not a link) owned by the user, and loses any group or other permissions.
bool ensurePrivateFolder(const QString& path);

// `path` when ensurePrivateFolder accepts it; otherwise a fresh folder with
// a random name in the system temporary folder (mkdtemp, mode 0700), so the
// caller never falls back to a fixed name in a shared folder.
QString preparePrivateFolder(const QString& path);

} // namespace pb_utilities
