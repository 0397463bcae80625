#pragma once

#include <QByteArray>
#include <QString>

// The application key and secret of a share service, read from the
// "token.res" file its extension carries: 64-byte blocks enciphered with
// Blowfish under a key built at run time. They identify the program to the
// service; they are treated as public values but never logged. The file is
// read again on every call.
class ApplicationCredentials {
public:
    explicit ApplicationCredentials(const QString& serviceId);

    // The file in the user's extensions folder under the service id, else
    // under "<skin name>-<service id>"; empty when neither exists.
    QString tokenFilePath() const;
    bool readDataFromTokenFile(QByteArray& data) const;

    // Empty when the file is missing, unreadable or its blocks do not
    // decipher (a length that is not a multiple of 8).
    QString getTokenKey() const;
    QString getTokenSecret() const;
    QString getTokenExtra() const;
    // One block deciphered, not cut at its first blank; empty when it does
    // not decipher.
    QString decryptTokenKey(QByteArray& block) const;

    // The credentials a token file's content holds: the first block is the
    // key, the second the secret, the last (after two) the extra value.
    // Content that is not whole cipher blocks gives none; a block that does
    // not decipher gives an empty one.
    struct Tokens {
        QString key;
        QString secret;
        QString extra;
    };
    static Tokens tokensOf(const QByteArray& content, int seed);

    static constexpr int kBlockBytes = 64;
    static constexpr int kKeyLength = 64;
    // The seed of the run-time key; the machine setting "credentialsSeed"
    // may name another printable character.
    static int seed();
    static constexpr char kDefaultSeed = 'V';

private:
    // One block deciphered and cut at its first blank.
    static QString credentialOf(QByteArray block, int seed);

    QString m_serviceId;
};
