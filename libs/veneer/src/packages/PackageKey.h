#pragma once

#include <QByteArray>

#include <openssl/evp.h>

#include <memory>

class QIODevice;

namespace packages {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PublicKey = std::unique_ptr<EVP_PKEY, KeyFree>;

// The public key of PEM text ("-----BEGIN PUBLIC KEY-----"), or null for
// text that holds none.
PublicKey publicKeyOf(const QByteArray& pem);

// Whether `signature` signs the SHA-256 digest of everything `content` reads
// from where it stands, under `key`. False when the device cannot be read.
bool signatureMatches(EVP_PKEY* key, QIODevice& content, const QByteArray& signature);

} // namespace packages
