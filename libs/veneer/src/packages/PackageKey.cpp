/*
 * Wraps the OpenSSL calls that parse a PEM public key and verify a signature over a device's
 * content. The OpenSSL objects are held in unique_ptr, so every early return frees them.
 */
#include "PackageKey.h"

#include <QIODevice>

#include <openssl/bio.h>
#include <openssl/pem.h>

namespace packages {

namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

} // namespace

PublicKey publicKeyOf(const QByteArray& pem)
{
    // The BIO reads the bytes in place without copying them, so `pem` has to outlive it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), pem.size()));
    return PublicKey(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

bool signatureMatches(EVP_PKEY* key, QIODevice& content, const QByteArray& signature)
{
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1)
        return false;
    while (!content.atEnd()) {
        const QByteArray chunk = content.read(1 << 16);
        // An empty chunk before the end means that reading failed; going on would loop without
        // progress.
        if (chunk.isEmpty()
            || EVP_DigestVerifyUpdate(context.get(), chunk.constData(), size_t(chunk.size())) != 1)
            return false;
    }
    // Only 1 means a match; OpenSSL returns 0 or a negative value for a mismatch or an error.
    return EVP_DigestVerifyFinal(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()))
        == 1;
}

} // namespace packages
