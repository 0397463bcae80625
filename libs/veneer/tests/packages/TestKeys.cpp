/*
 * Makes throwaway key pairs and detached signatures with OpenSSL for the signed package tests.
 */
#include "TestKeys.h"

#include <openssl/pem.h>

namespace packagetest {

Key makeKey()
{
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

QByteArray publicPem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The pointer leads into the BIO's own buffer, so the bytes are copied before the BIO is
    // freed.
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

QByteArray sign(EVP_PKEY* key, const QByteArray& content)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t size = 0;
    QByteArray signature;
    // The first call, without a buffer, gives the largest possible size; the second writes the
    // signature and its real length, which can be shorter, hence the second resize.
    if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestSign(context, nullptr, &size,
               reinterpret_cast<const unsigned char*>(content.constData()), size_t(content.size()))
            == 1) {
        signature.resize(int(size));
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
            reinterpret_cast<const unsigned char*>(content.constData()), size_t(content.size()));
        signature.resize(int(size));
    }
    EVP_MD_CTX_free(context);
    return signature;
}

} // namespace packagetest
