#pragma once

#include "updater/UpdateRecords.h"
#include "updater/UpdaterSettings.h"

#include "testsupport/LoopbackHttpsServer.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>

// The machine trusts the loopback server's certificate for updater requests.
inline void trustLoopbackServer(const testsupport::LoopbackHttpsServer& server)
{
    updater::ConfigUpdaterMachine().set(updater::ConfigUpdaterMachine::trustedCertificatesKey,
        QString::fromLatin1(server.certificate().certificatePem));
}

// A loopback update server trusted through the machine's trusted
// certificates, a download folder, and a signing key whose public half is
// the machine's update key (unless a test removes it).
class UpdateServerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        trustLoopbackServer(server);
        updater::ConfigUpdaterMachine().set(
            updater::ConfigUpdaterMachine::updatePublicKeyKey, QString::fromLatin1(signingKey.publicKeyPem));
    }
    void TearDown() override { updater::ConfigUpdaterMachine().resetToFactoryDefaults(); }

    void removeUpdateKey()
    {
        updater::ConfigUpdaterMachine().set(updater::ConfigUpdaterMachine::updatePublicKeyKey, QString());
    }

    // A component whose file the server serves at /files/<name>, with its
    // size, digests and signature as an honest server describes it.
    updater::ComponentInfo offer(
        const QString& name, const QByteArray& content, testsupport::ScriptedReply reply = {})
    {
        reply.body = content;
        server.setReply("/files/" + name, reply);
        updater::ComponentInfo c;
        c.setName(name.section('.', 0, 0));
        c.setVersion("2.0");
        c.setUrl(server.url("/files/" + name).toString());
        c.setSize(content.size());
        c.setMd5(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex()));
        c.setParam("sha256",
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        c.setParam("signature", QString::fromLatin1(signingKey.sign(content).toBase64()));
        return c;
    }

    static QByteArray content(int size, char seed = 'a')
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(seed + (i * 7 + i / 13) % 26);
        return bytes;
    }

    QString folder() const { return QString::fromStdString(dir.path().string()); }
    QString file(const QString& name) const { return folder() + "/" + name; }
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::LoopbackHttpsServer server;
    testsupport::TestSigningKey signingKey = testsupport::TestSigningKey::make();
    testsupport::TempDir dir{"qp-updater-downloads"};
};
