#pragma once

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

// Key pairs made at test time for signed packages.
namespace packagetest {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// A fresh P-256 key pair.
Key makeKey();
// Its public key as PEM text, as the machine setting holds it.
QByteArray publicPem(EVP_PKEY* key);
// A SHA-256 signature of the content.
QByteArray sign(EVP_PKEY* key, const QByteArray& content);

} // namespace packagetest
