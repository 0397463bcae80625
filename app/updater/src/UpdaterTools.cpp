#include "updater/UpdaterTools.h"

#include "UpdaterLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace updater {

namespace {

constexpr qint64 kChunk = 1 << 20;

// Feeds the whole content of an open file to `consume`, chunk by chunk,
// from its start; false when a read fails.
template <typename Consume> bool readChunks(QFile& file, Consume consume)
{
    if (!file.seek(0))
        return false;
    QByteArray chunk;
    while (!file.atEnd()) {
        chunk = file.read(kChunk);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        if (chunk.isEmpty())
            break;
        consume(chunk);
    }
    return true;
}

QString hashOf(QFile* file, QCryptographicHash::Algorithm algorithm)
{
    const bool wasOpen = file->isOpen();
    if (!wasOpen && !file->open(QIODevice::ReadOnly)) {
        QLOG_ERROR(toolsLog()) << "Cannot calculate checksum: Invalid file.";
        return QStringLiteral("NO_HASH");
    }
    const qint64 position = file->pos();
    QElapsedTimer clock;
    clock.start();
    QCryptographicHash hash(algorithm);
    const bool ok = readChunks(*file, [&hash](const QByteArray& chunk) { hash.addData(chunk); });
    QString result = ok ? QString::fromLatin1(hash.result().toHex()) : QStringLiteral("NO_HASH");
    QLOG_DEBUG(toolsLog()) << "Md5 sum of" << file->fileName().section(QLatin1Char('/'), -1) << ":" << result
                           << QStringLiteral("(calculated in %1ms)").arg(clock.elapsed());
    file->seek(position);
    if (!wasOpen)
        file->close();
    return result;
}

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free_all(bio); }
};

} // namespace

QString md5Of(QFile* file)
{
    return hashOf(file, QCryptographicHash::Md5);
}

QString md5Of(const QString& filePath)
{
    QFile file(filePath);
    return md5Of(&file);
}

QString sha256Of(const QString& filePath)
{
    QFile file(filePath);
    return hashOf(&file, QCryptographicHash::Sha256);
}

bool verifyComponents(const UpdateInfo& info)
{
    for (const ComponentInfo& component : info.newUpdate())
        if (component.md5() != md5Of(component.path()))
            return false;
    return true;
}

bool verifySignature(const QString& filePath, const QByteArray& signature, const QByteArray& publicKeyPem)
{
    if (signature.isEmpty() || publicKeyPem.isEmpty())
        return false;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.constData(), publicKeyPem.size()));
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool updated = true;
    const bool read = readChunks(file, [&](const QByteArray& chunk) {
        updated = updated && EVP_DigestVerifyUpdate(ctx.get(), chunk.constData(), size_t(chunk.size())) == 1;
    });
    return read && updated
        && EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()))
        == 1;
}

FileCheck checkComponentFile(
    const ComponentInfo& component, const QString& filePath, const QByteArray& publicKeyPem)
{
    if (QFileInfo(filePath).size() != component.size())
        return FileCheck::WrongSize;
    if (md5Of(filePath) != component.md5())
        return FileCheck::WrongMd5;
    const QString sha256 = component.param(QStringLiteral("sha256"));
    if (sha256.isEmpty() || sha256Of(filePath) != sha256.toLower())
        return FileCheck::WrongSha256;
    if (!publicKeyPem.isEmpty()) {
        const QByteArray signature
            = QByteArray::fromBase64(component.param(QStringLiteral("signature")).toLatin1());
        if (!verifySignature(filePath, signature, publicKeyPem))
            return FileCheck::BadSignature;
    }
    return FileCheck::Good;
}

QString safeComponentFileName(const QString& url)
{
    const QString path = QUrl(url, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    QString name = path.section(QLatin1Char('/'), -1);
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9 _()+\\-][A-Za-z0-9 ._()+\\-]*$"));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || !safe.match(name).hasMatch())
        return QString();
    return name;
}

bool isDirectlyInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QFileInfo file(path);
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString expected = QFileInfo(folder).canonicalFilePath();
    return !parent.isEmpty() && parent == expected && !file.isSymLink()
        && file.fileName() != QLatin1String("..") && file.fileName() != QLatin1String(".");
}

QString noUpdateKeyMessage()
{
    return QCoreApplication::translate("StandardInstaller",
        "Updates are downloaded but cannot be installed: no update signing key is configured on this "
        "computer.");
}

} // namespace updater
