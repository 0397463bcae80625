#pragma once

#include <QString>

#include <functional>

// Saving over a file the user chose without ever losing the file that is
// there: the new contents are written beside it and renamed into place only
// once complete, so a failed save leaves the old file as it was.
namespace shell {

// Copies `source` to `target` through a file beside the target. On failure
// `error` gets the system's reason, and `diskFull` tells whether it was
// that no space was left.
bool copyFileSafely(
    const QString& source, const QString& target, QString* error = nullptr, bool* diskFull = nullptr);

// `write` makes the new file at the path it is given: a file of
// `workFolder` (the program's private one) with the target's suffix, so
// writers that choose the kind by the suffix choose as for the target. On
// success it is copied over the target as copyFileSafely does; a crash while
// it is written leaves nothing beside the target, only a file in
// `workFolder` that removeLeftoverSaves clears at the next start. `copy`
// takes the written file over the target (a page with its pictures, say).
using SafeCopy = std::function<bool(const QString& source, const QString& target, QString* error)>;
bool replaceFileSafely(const QString& target, const QString& workFolder,
    const std::function<bool(const QString& path)>& write, QString* error = nullptr, bool* diskFull = nullptr,
    const SafeCopy& copy = {});

// Removes the files an interrupted save left in `workFolder`. Call while no
// save runs (at start-up).
void removeLeftoverSaves(const QString& workFolder);

} // namespace shell
