#pragma once

#include <QString>

// Folder removal and the numbered names under which finished scans are
// stored. A scan name pair is the file-name prefix ("SCAN0000") and the scans
// folder name ("000MOUSE") of the user settings; each carries one block of
// digits at its start or end that counts scans within a folder and folders.
namespace Utilities {

// `name` made safe to use as one entry inside a folder: separators ("/" and
// "\"), NUL and other control characters become "_", and a name of dots
// only ("." or "..") has its dots replaced too, so that the result can never
// name the folder itself or one above it. An empty name stays empty.
QString safeFileName(const QString& name);

// Deletes the folder tree at `path`; returns the number of entries visited,
// the folder itself included, or 0 when path is not an existing folder. A
// symbolic link is removed as a link: what it points at is left alone.
// Failures are reported on standard output and do not stop the walk.
int deleteRecursive(const QString& path);

// Advances the digit counter of name, keeping its width ("SCAN0099" gives
// "SCAN0100"); false when it wrapped to all zeros or name has no digits (then
// it is left unchanged). With several blocks of digits the last one counts.
bool incrementNumberInName(QString& name);

// Fills an empty prefix or folder (both then) from the user settings and,
// with increment, advances the pair: the prefix, and the folder when the
// prefix wrapped. False when every name is used and both are back at zero.
// Values read from the settings are made safe with safeFileName.
bool nextScanFileName(QString& prefix, QString& folder, bool increment);

// The base path of scan files: the temporary folder, "FilePreview_", the
// scans folder and the prefix of the user settings, for example
// <temp>/FilePreview_/000MOUSE/SCAN0000. The folder is not created.
QString defaultScanFilePath();

} // namespace Utilities
