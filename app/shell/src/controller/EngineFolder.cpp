#include "shell/controller/EngineFolder.h"

#include "ControllerLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace shell {

namespace {

const char* const kSignature = "void ControlWindow::prepareFirmwareFileAndLogsDir()";
const QString kFirmwarePattern = QStringLiteral("quillpad_firmware*.bin");

QStringList firmwareNames(const QString& folder)
{
    QDir dir(folder, kFirmwarePattern, QDir::Name | QDir::IgnoreCase, QDir::AllEntries | QDir::NoDotAndDotDot);
    return dir.entryList();
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

// Same size and same digest: the shipped firmware is already in place.
bool sameContents(const QString& a, const QString& b)
{
    const QFileInfo infoA(a), infoB(b);
    if (!infoA.isFile() || !infoB.isFile() || infoA.size() != infoB.size())
        return false;
    const QByteArray digestA = digestOf(a);
    return !digestA.isEmpty() && digestA == digestOf(b);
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
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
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
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

void emptyLogFolder(const QString& engineDir)
{
    QDir logs(QDir(engineDir).absolutePath() + QDir::separator() + QStringLiteral("logs"), QStringLiteral("*.*"),
        QDir::Name | QDir::IgnoreCase, QDir::Files);
    for (const QString& name : logs.entryList())
        logs.remove(name);
}

void placeFirmware(const QString& halPath, const QString& programDir)
{
    const QStringList installed = firmwareNames(halPath);
    const QStringList shipped = firmwareNames(programDir);
    if (shipped.isEmpty()) {
        LOG4CPLUS_WARN(controllerLogger(), "There is no firmware file");
        return;
    }
    const QString name = shipped.first();
    QDir hal(halPath);
    for (const QString& other : installed)
        if (other != name && !hal.remove(other))
            LOG4CPLUS_WARN(controllerLogger(),
                "Could not remove the old firmware file " << (halPath + QDir::separator() + other).toStdString());

    const QString source = QDir(programDir).absolutePath() + QDir::separator() + name;
    const QString target = halPath + QDir::separator() + name;
    if (sameContents(source, target)) {
        LOG4CPLUS_INFO(controllerLogger(), "The FW file already in hal : " << target.toStdString());
        return;
    }
    LOG4CPLUS_INFO(controllerLogger(),
        "Copy firmware file:" << source.toStdString() << " to hal: " << target.toStdString());
    QString error;
    if (!copyAtomically(source, target, error))
        LOG4CPLUS_ERROR(controllerLogger(),
            "Could not copy the firmware file to " << target.toStdString() << ": " << error.toStdString());
}

} // namespace

void prepareEngineFolder(const QString& engineDir, const QString& programDir, bool& firstCall)
{
    const Trace trace(kSignature);
    try {
        const QDir engine(engineDir);
        const QString absolute = engine.absolutePath();
        if (!engine.exists()) {
            if (!QDir().mkdir(absolute))
                LOG4CPLUS_ERROR(controllerLogger(), "Could not create folder for ScanningEngine" << absolute.toStdString());
        } else if (firstCall) {
            emptyLogFolder(engineDir);
        }
        firstCall = false;

        const QString halPath = absolute + QDir::separator() + QStringLiteral("hal");
        LOG4CPLUS_INFO(controllerLogger(), "Hal folder is : " << halPath.toStdString());
        if (!QDir(halPath).exists())
            QDir().mkdir(halPath);
        placeFirmware(halPath, programDir);
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "Preparing the engine folder failed: " << e.what());
    }
}

} // namespace shell
