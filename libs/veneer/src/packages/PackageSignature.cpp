/*
 * Decides whether a package may be installed, by checking a detached signature file against the
 * public key in the machine's settings. Without a configured key every package passes; with one, a
 * missing, oversized, unreadable or wrong signature refuses it. Module and skin installation both
 * ask here before they open the package.
 */
#include "veneer/packages/ModuleTools.h"

#include "PackageKey.h"
#include "PackageLog.h"
#include "veneer/ConfigGlobal.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

// Packages are signed with SHA-256; larger files are refused unread.
constexpr qint64 kMaxSignedSize = qint64(1) << 31;
constexpr qint64 kMaxSignatureSize = 16 * 1024;

// The size is tested before anything is read, so a signature of 16384 bytes is accepted and one of
// 16385 is not loaded at all.
bool readWhole(const QString& path, qint64 limit, QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    content = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool verified(EVP_PKEY* key, const QString& package, const QByteArray& signature)
{
    QFile file(package);
    return file.open(QIODevice::ReadOnly) && file.size() <= kMaxSignedSize
        && packages::signatureMatches(key, file, signature);
}

} // namespace

// The suffix is added to the full name: "abc.xpak" has its signature in "abc.xpak.sig".
QString ModuleTools::signaturePathOf(const QString& package)
{
    return package + QStringLiteral(".sig");
}

bool ModuleTools::checkPackageSignature(const QString& package)
{
    QString pem;
    // A setting that cannot be read refuses the package; it must not be mistaken for an empty one,
    // which lets packages pass.
    try {
        pem = pb_utilities::ConfigGlobal().packagePublicKey().trimmed();
    } catch (const std::exception& error) {
        QLOG_ERROR(packages::moduleToolsLogger())
            << "The package key setting cannot be read:" << error.what();
        return false;
    }
    const QString signaturePath = signaturePathOf(package);
    const bool signatureThere = QFileInfo(signaturePath).isFile();
    if (pem.isEmpty()) {
        // No key configured: nothing to verify against, as no key ships.
        if (signatureThere)
            QLOG_INFO(packages::moduleToolsLogger())
                << "No package key is configured; the signature is not checked:" << signaturePath;
        return true;
    }
    const auto key = packages::publicKeyOf(pem.toUtf8());
    // Text that is present but is not a key is refused as well, so a mistyped setting does not
    // switch the check off.
    if (!key) {
        QLOG_ERROR(packages::moduleToolsLogger())
            << "The package key setting holds no public key: every package is refused";
        return false;
    }
    QByteArray signature;
    if (!signatureThere || !readWhole(signaturePath, kMaxSignatureSize, signature) || signature.isEmpty()) {
        QLOG_ERROR(packages::moduleToolsLogger()) << "The package carries no signature: " << package;
        return false;
    }
    if (!verified(key.get(), package, signature)) {
        QLOG_ERROR(packages::moduleToolsLogger()) << "The package signature does not match: " << package;
        return false;
    }
    return true;
}
