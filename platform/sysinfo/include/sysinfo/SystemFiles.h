#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::sysinfo {

// Read-only access to the system's description files below a root folder:
// "/" on a running machine, a fixture tree in tests. Missing, unreadable or
// oversized files read as nothing; no call throws.
class SystemFiles {
public:
    explicit SystemFiles(QString rootFolder = QStringLiteral("/"));

    const QString& rootFolder() const { return m_rootFolder; }
    // True when the files are the running machine's own, so that live
    // sources (screens, the current OpenGL context) describe the same machine.
    bool isLiveSystem() const;

    // The whole file at a path relative to the root ("proc/meminfo").
    std::optional<QByteArray> read(const QString& relativePath) const;
    // The file's first line without surrounding blanks; nothing when the file
    // is missing or that line is empty.
    std::optional<QString> readLine(const QString& relativePath) const;
    // Names in a folder (files, folders and links), sorted; empty when absent.
    QStringList list(const QString& relativeFolder) const;
    // The last part of the target of a symbolic link ("i915" for a driver link).
    QString linkTargetName(const QString& relativePath) const;

    QString absolutePath(const QString& relativePath) const;

private:
    QString m_rootFolder;
};

} // namespace platform::sysinfo
