/*
 * Readies the engine's folder before use: creates it if needed, clears old logs on the first call
 * and puts the shipped firmware into its "hal" folder. The firmware is accepted only when its
 * SHA-256 equals the one in the manifest beside it, checked on the source and again on the copy. A
 * caller gets the path and digest of a checked file, or an empty VerifiedFirmware after any
 * failure, with the reason in the log.
 */
#include "shell/controller/EngineFolder.h"

#include "ControllerLog.h"
#include "shell/controller/FirmwareManifest.h"

#include "foundation/io/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace shell {

namespace {

const char* const kSignature = "void ControlWindow::prepareFirmwareFileAndLogsDir()";
const QString kFirmwarePattern = QStringLiteral("quillpad_firmware*.bin");

// Sorted by name without regard to case, which decides the file placeFirmware takes. The order is
// by character, not by number: "quillpad_firmware_10.bin" comes before "quillpad_firmware_9.bin".
// A folder that does not exist gives an empty list.
QStringList firmwareNames(const QString& folder)
{
    QDir dir(
        folder, kFirmwarePattern, QDir::Name | QDir::IgnoreCase, QDir::AllEntries | QDir::NoDotAndDotDot);
    return dir.entryList();
}

// Lower-case hexadecimal SHA-256 of a plain file; empty when it cannot be read.
QString digestOf(const QString& path)
{
    QFile file;
    if (!oal::openRegularFile(file, path))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    // Digests are compared as text, so the manifest's value has to be in the same lower-case form.
    return QString::fromLatin1(hash.result().toHex());
}

// The digest the installed manifest gives for `name`; empty when the
// manifest is missing or does not list the name.
QString manifestDigest(const QString& firmwareDir, const QString& name)
{
    QFile manifest;
    if (!oal::openRegularFile(
            manifest, QDir(firmwareDir).absoluteFilePath(QString::fromLatin1(kFirmwareManifestName))))
        return QString();
    return digestInManifest(manifest, name);
}

// Writes beside the target and renames into place only when complete, so
// the engine never finds a half-written image.
bool copyAtomically(const QString& source, const QString& target, QString& error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file; leaving this function without a commit discards it and
    // keeps any existing target.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        // Reads at most 65536 bytes at a time, so a large image is never held in memory whole:
        // 150000 bytes take chunks of 65536, 65536 and 18928.
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk alone is not a failure; the file's error state tells a failed read from
        // the end of the data.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            error = in.errorString();
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    // Errors held back while writing can still surface here, so the copy counts only once commit
    // succeeds.
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

// Removes plain files directly inside "logs"; subfolders stay. The names are listed once, before
// the first removal.
void emptyLogFolder(const QString& engineDir)
{
    QDir logs(QDir(engineDir).absolutePath() + QDir::separator() + QStringLiteral("logs"),
        QStringLiteral("*.*"), QDir::Name | QDir::IgnoreCase, QDir::Files);
    for (const QString& name : logs.entryList())
        logs.remove(name);
}

VerifiedFirmware placeFirmware(const QString& halPath, const QString& firmwareDir)
{
    const QStringList installed = firmwareNames(halPath);
    const QStringList shipped = firmwareNames(firmwareDir);
    // With nothing shipped, the files already in "hal" are left alone, but none is reported as
    // verified.
    if (shipped.isEmpty()) {
        LOG4CPLUS_WARN(controllerLogger(), "There is no firmware file");
        return {};
    }
    const QString& name = shipped.first();
    QDir hal(halPath);
    // Files under any other name are removed so that the engine does not find two versions. A
    // failed removal is only logged and does not stop the rest.
    for (const QString& other : installed)
        if (other != name && !hal.remove(other))
            LOG4CPLUS_WARN(controllerLogger(),
                "Could not remove the old firmware file "
                    << (halPath + QDir::separator() + other).toStdString());

    const QString source = QDir(firmwareDir).absolutePath() + QDir::separator() + name;
    const QString target = halPath + QDir::separator() + name;
    // Nothing reaches the scanner that the installed manifest does not vouch for.
    const QString expected = manifestDigest(firmwareDir, name);
    // This must come before the comparisons: digestOf gives an empty string for an unreadable
    // file, which would equal an empty expected digest.
    if (expected.isEmpty()) {
        LOG4CPLUS_ERROR(controllerLogger(),
            "The firmware file " << source.toStdString() << " has no digest in "
                                 << QDir(firmwareDir)
                                        .absoluteFilePath(QString::fromLatin1(kFirmwareManifestName))
                                        .toStdString()
                                 << "; it is not used.");
        return {};
    }
    if (digestOf(source) != expected) {
        LOG4CPLUS_ERROR(controllerLogger(),
            "The firmware file " << source.toStdString() << " does not match its digest; it is not used.");
        return {};
    }
    // A missing or unreadable target has an empty digest and so counts as different, which leads
    // to the copy.
    if (digestOf(target) == expected) {
        LOG4CPLUS_INFO(controllerLogger(), "The FW file already in hal : " << target.toStdString());
        return {target, expected};
    }
    LOG4CPLUS_INFO(controllerLogger(),
        "Copy firmware file:" << source.toStdString() << " to hal: " << target.toStdString());
    QString error;
    if (!copyAtomically(source, target, error)) {
        LOG4CPLUS_ERROR(controllerLogger(),
            "Could not copy the firmware file to " << target.toStdString() << ": " << error.toStdString());
        return {};
    }
    // The source was read once for its digest and again for the copy, and could differ between the
    // two. Hashing the target checks the bytes that were really written.
    if (digestOf(target) != expected) {
        LOG4CPLUS_ERROR(controllerLogger(),
            "The firmware file " << source.toStdString() << " changed while it was copied; it is not used.");
        QFile::remove(target);
        return {};
    }
    return {target, expected};
}

} // namespace

const char* const kFirmwareManifestName = "firmware.sha256";

// firstCall is both read and cleared, so the caller must keep the variable between calls; later
// calls then leave the logs of the running program alone.
VerifiedFirmware prepareEngineFolder(const QString& engineDir, const QString& firmwareDir, bool& firstCall)
{
    const Trace trace(kSignature);
    try {
        const QDir engine(engineDir);
        const QString absolute = engine.absolutePath();
        if (!engine.exists()) {
            // mkdir makes one level only, so the parent folder must exist. A failure is logged and
            // the work goes on.
            if (!QDir().mkdir(absolute))
                LOG4CPLUS_ERROR(controllerLogger(),
                    "Could not create folder for ScanningEngine" << absolute.toStdString());
        } else if (firstCall) {
            emptyLogFolder(engineDir);
        }
        firstCall = false;

        const QString halPath = absolute + QDir::separator() + QStringLiteral("hal");
        LOG4CPLUS_INFO(controllerLogger(), "Hal folder is : " << halPath.toStdString());
        if (!QDir(halPath).exists())
            QDir().mkdir(halPath);
        return placeFirmware(halPath, firmwareDir);
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "Preparing the engine folder failed: " << e.what());
    }
    // Reached only after an exception was caught above.
    return {};
}

} // namespace shell
