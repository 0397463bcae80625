#pragma once

#include "handoff/HandOffExport.h"

#include <QImage>
#include <QString>

namespace handoff {

// `text` as one safe file-name component: path separators, control
// characters and the characters shells and file managers treat specially
// become "-", leading dots are dropped (no hidden files, no ".."), and an
// empty result becomes `fallback`.
HANDOFF_EXPORT QString safeNameComponent(const QString& text, const QString& fallback);

// Writes `image` as JPEG (quality -1: the writer's default) into `folder`,
// creating it for this user alone when missing, under a name that no other
// run has: "<baseName>-XXXXXX.jpg" with a random part. The path of the new
// file, or empty when it could not be written (nothing is left behind then).
HANDOFF_EXPORT QString writeUniqueImage(
    const QImage& image, const QString& folder, const QString& baseName, int quality = -1);

// A unique, not yet existing path "<folder>/<baseName>-XXXXXX.<suffix>" for a
// file another component writes; the folder is created when missing. Empty
// when the folder cannot be made.
HANDOFF_EXPORT QString uniquePath(const QString& folder, const QString& baseName, const QString& suffix);

} // namespace handoff
