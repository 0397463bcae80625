#pragma once

#include "logbook/LogbookExport.h"

#include <QString>

namespace pb_utilities {

// Makes `path` a folder that only the current user can enter: missing
// folders are created with mode 0700; an existing one must be a real folder
// (not a link) owned by the user, and loses any group or other permissions.
LOGBOOK_EXPORT bool ensurePrivateFolder(const QString& path);

// `path` when ensurePrivateFolder accepts it; otherwise a fresh folder with
// a random name in the system temporary folder (mkdtemp, mode 0700), so the
// caller never falls back to a fixed name in a shared folder.
LOGBOOK_EXPORT QString preparePrivateFolder(const QString& path);

// The user's own files (settings, logs, scans, caches) are for the user
// alone whatever the umask: openPrivateFile opens `path` for writing with
// the extra open(2) flags (O_TRUNC, O_APPEND), creating it with mode 0600
// when it is missing, refusing a link in its place and tightening an
// existing file of the user's to 0600. Its folder must exist. The
// descriptor (close-on-exec), or -1 with errno set.
LOGBOOK_EXPORT int openPrivateFile(const QString& path, int flags);

// Makes `path` an existing file for the user alone (created empty when it
// is missing, its folder created 0700 when that is missing), for writers
// that open the file themselves and keep the mode they find.
LOGBOOK_EXPORT bool preparePrivateFile(const QString& path);

} // namespace pb_utilities
