#include "VeneerFuzzEntries.h"

#include "packages/PackageKey.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <memory>

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/err.h>
#include <openssl/pem.h>

namespace qpfuzz {

namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

QByteArray pemOf(EVP_PKEY* key)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1)
        return QByteArray();
    BUF_MEM* memory = nullptr;
    BIO_get_mem_ptr(bio.get(), &memory);
    return QByteArray(memory->data, static_cast<int>(memory->length));
}

} // namespace

bool packageKey(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return true;
    // The first byte cuts the rest into a signature and the key's text.
    const std::size_t cut = std::min<std::size_t>(size - 1, std::size_t(data[0]) * 8);
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    const QByteArray signature = rest.left(static_cast<int>(cut));
    const QByteArray pem = rest.mid(static_cast<int>(cut));

    const packages::PublicKey key = packages::publicKeyOf(pem);
    ERR_clear_error();
    if (!key)
        return true;
    // A key reads back from the PEM it writes as the same key.
    const packages::PublicKey again = packages::publicKeyOf(pemOf(key.get()));
    ERR_clear_error();
    if (!again || EVP_PKEY_eq(key.get(), again.get()) != 1)
        return false;

    // No signature made without the private key verifies (the seeds hold
    // none made with it).
    QByteArray content("a package's bytes");
    QBuffer package(&content);
    package.open(QIODevice::ReadOnly);
    const bool matches = packages::signatureMatches(key.get(), package, signature);
    ERR_clear_error();
    return !matches;
}

} // namespace qpfuzz
