#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace testsupport {

// A self-signed server certificate for "localhost" and 127.0.0.1 with its
// private key, made anew by OpenSSL for each test run, so no key material
// is ever checked in.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    // The certificate in PEM form, for the client's trust setting.
    QByteArray certificatePem;

    // Throws std::runtime_error when OpenSSL cannot make one.
    static TestCertificate make();
};

// A key pair for detached signatures (EC P-256), in PEM form, made anew by
// OpenSSL. sign() gives the DER signature of SHA-256 over the data.
struct TestSigningKey {
    QByteArray privateKeyPem;
    QByteArray publicKeyPem;

    static TestSigningKey make();
    QByteArray sign(const QByteArray& data) const;
};

} // namespace testsupport
