#pragma once

#include <QString>

namespace shell {

// What the program writes under the user's folders (logs, device data,
// previews, the scan store's files) is the user's alone: from now on new
// folders are made 0700 and new files 0600, whatever umask the desktop
// started the program with.
void keepNewFilesPrivate();

// Removes what a run that was killed left of the scan store in the private
// temporary folder (the images moved out of memory, "manager*.bin"); the
// number of files removed. Only the one running instance may call it: the
// files of a live run have the same names.
int removeLeftoverScanFiles(const QString& tempDir);

// Removes the folders ("package-XXXXXX") that a run killed while it read a
// package's description left in the private temporary folder; the number of
// folders removed. Only the one running instance may call it.
int removeLeftoverPackageFolders(const QString& tempDir);

} // namespace shell
