/*
 * Generates an RSA pair in the constructor, writes both halves as PEM files into a temporary
 * folder and hands out settings that point at them. The object has to outlive the use of those
 * settings, because they carry file paths rather than key material.
 */
#pragma once

// An RSA key pair made at test time: the encrypted private key and the public
// key as PEM files in a temporary folder.

#include "device/hwdata/HardwareDataKeys.h"
#include "testsupport/TempDir.h"

#include <QByteArray>
#include <QString>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace hwdatatest {

class TestKeys {
public:
    explicit TestKeys(std::string passPhrase)
        : m_passPhrase(std::move(passPhrase))
    {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        if (!key)
            throw std::runtime_error("no RSA key");
        write("private.pem", [&](BIO* bio) {
            // The pass phrase is passed as pointer and length, so OpenSSL needs no callback and
            // the last two arguments stay null.
            return PEM_write_bio_PrivateKey(bio, key, EVP_aes_256_cbc(),
                reinterpret_cast<const unsigned char*>(m_passPhrase.data()),
                static_cast<int>(m_passPhrase.size()), nullptr, nullptr);
        });
        m_publicKeyPem = write("public.pem", [&](BIO* bio) { return PEM_write_bio_PUBKEY(bio, key); });
        EVP_PKEY_free(key);
    }

    QString path(const std::string& name) const { return QString::fromStdString((m_dir / name).string()); }
    const QByteArray& publicKeyPem() const { return m_publicKeyPem; }

    Utilities::HardwareDataKeySettings settings() const
    {
        Utilities::HardwareDataKeySettings keys;
        keys.privateKeyLocation = path("private.pem");
        // The callback captures this local copy instead of the object, so it does not depend on
        // the lifetime of TestKeys.
        const std::string passPhrase = m_passPhrase;
        // Called more than once: each call returns a copy.
        keys.passPhrase = [passPhrase] { return passPhrase; }; // NOLINT(performance-no-automatic-move)
        keys.publicKeyLocation = path("public.pem");
        return keys;
    }

private:
    // Lets the writer fill a memory BIO, then stores the bytes in the folder and returns them. The
    // writer must return 1 on success, as the OpenSSL PEM functions do.
    template <class Writer> QByteArray write(const std::string& name, Writer writer)
    {
        BIO* bio = BIO_new(BIO_s_mem());
        if (!bio || writer(bio) != 1)
            throw std::runtime_error("cannot write " + name);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        // Copies the bytes, since data points into the BIO's own buffer and becomes invalid once
        // the BIO is freed.
        QByteArray pem(data, static_cast<int>(size));
        BIO_free(bio);
        // Binary mode prevents line-end translation, so the file matches the returned bytes.
        std::ofstream out(m_dir / name, std::ios::binary);
        out.write(pem.constData(), pem.size());
        return pem;
    }

    testsupport::TempDir m_dir{"qp-hwdata-keys"};
    std::string m_passPhrase;
    QByteArray m_publicKeyPem;
};

} // namespace hwdatatest
