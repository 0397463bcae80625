#pragma once

#include <QString>

#include <functional>

// Saving over a file the user chose without ever losing the file that is
// there: the new contents are written beside it and renamed into place only
// once complete, so a failed save leaves the old file as it was.
namespace shell {

// Copies `source` to `target` through a file beside the target.
bool copyFileSafely(const QString& source, const QString& target, QString* error = nullptr);

// `write` makes the new file at the path it is given (beside the target,
// with the target's suffix, so writers that choose the kind by the suffix
// choose as for the target); on success it replaces the target.
bool replaceFileSafely(const QString& target, const std::function<bool(const QString& path)>& write,
    QString* error = nullptr);

} // namespace shell
