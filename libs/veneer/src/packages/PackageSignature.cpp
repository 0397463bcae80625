#include "veneer/packages/ModuleTools.h"

#include "PackageLog.h"
#include "veneer/ConfigGlobal.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// Packages are signed with SHA-256; larger files are refused unread.
constexpr qint64 kMaxSignedSize = qint64(1) << 31;
constexpr qint64 kMaxSignatureSize = 16 * 1024;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

std::unique_ptr<EVP_PKEY, KeyFree> publicKeyOf(const QByteArray& pem)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    return std::unique_ptr<EVP_PKEY, KeyFree>(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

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
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1)
        return false;
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSignedSize)
        return false;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 16);
        if (chunk.isEmpty()
            || EVP_DigestVerifyUpdate(context.get(), chunk.constData(), size_t(chunk.size())) != 1)
            return false;
    }
    return EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()))
        == 1;
}

} // namespace

QString ModuleTools::signaturePathOf(const QString& package)
{
    return package + QStringLiteral(".sig");
}

bool ModuleTools::checkPackageSignature(const QString& package)
{
    QString pem;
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
    const auto key = publicKeyOf(pem.toUtf8());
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
