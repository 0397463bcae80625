#pragma once

#include "updater/UpdateRecords.h"

#include <QByteArray>
#include <QString>

class QFile;

namespace updater {

// MD5 of the whole content as 32 lowercase hex characters, read in chunks
// from the start; the file keeps its open state and position. "NO_HASH" when
// the file cannot be read.
QString md5Of(QFile* file);
QString md5Of(const QString& filePath);
// The same with SHA-256 (64 lowercase hex characters).
QString sha256Of(const QString& filePath);
// True when every offered component's md5 equals its file's digest.
bool verifyComponents(const UpdateInfo& info);

// Whether `signature` (DER, as the server sends it base64-encoded in the
// component's "signature" parameter) is a valid signature of SHA-256 over
// the file's content under the PEM public key. False for an unreadable
// key, file or signature.
bool verifySignature(const QString& filePath, const QByteArray& signature, const QByteArray& publicKeyPem);

// The outcome of checking a downloaded component's file.
enum class FileCheck { Good, WrongSize, WrongMd5, WrongSha256, BadSignature };

// Size, MD5 and SHA-256 (the component's "sha256" parameter) always; the
// signature too when a public key is given.
FileCheck checkComponentFile(
    const ComponentInfo& component, const QString& filePath, const QByteArray& publicKeyPem);

// The file name a component's URL gives (its last path segment, decoded),
// or an empty string when that name is not safe to create in the download
// folder: empty, "." or "..", starting with a dot, or holding characters
// outside letters, digits, blank and "._-+()".
QString safeComponentFileName(const QString& url);

// Whether `path` names a file directly inside `folder` (after resolving
// "." and ".." and symbolic links of the folder).
bool isDirectlyInside(const QString& path, const QString& folder);

// The text the user reads when no update key is configured.
QString noUpdateKeyMessage();

} // namespace updater
