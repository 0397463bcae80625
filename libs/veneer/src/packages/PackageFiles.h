#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace packages {

// The package tools' temporary folder of the path registry.
QString tempFolder();

// A folder of its own below the temporary folder, for one call, removed
// with the object: calls on other threads never read each other's files.
std::unique_ptr<QTemporaryDir> scratchFolder();

// Walks the package's entries named like "description.xml" (any case), in
// archive order, extracting each into a scratch folder and handing the
// extracted file to `read` until it answers true. False when none did.
bool readDescriptions(const QString& package, const std::function<bool(const QString& file)>& read);

// The file name up to its first dot.
QString baseNameOf(const QString& path);

// Visible files and folders of a folder, without "." and "..", in name
// order ignoring case.
QStringList entriesOf(const QString& folder);

// Extracts the package into `destination` when every entry lies under the
// one top folder `id` (the extractor refuses absolute names, ".." and
// links). False, with nothing left behind, otherwise.
bool extractModuleFolder(const QString& package, const QString& id, const QString& destination);

} // namespace packages
