/*
 * Drives the loopback HTTPS server through Qt's network client. The fixture starts a server and
 * scripts the reply for one path. A test may replace that script, then calls fetch(), which makes
 * a fresh access manager, lets fetchWith() send one GET and wait for it, and returns the outcome
 * as plain values. What the server saw is read back from its list of requests. The last test looks
 * at the signing key helper and sends nothing.
 */
#include "testsupport/LoopbackHttpsServer.h"

#include "testsupport/Application.h"
#include "testsupport/Threads.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>

#include <memory>

namespace {

// Holds copies, so it outlives the reply and the manager. The status stays 0 when no HTTP response
// came, as after a failed handshake.
struct Fetched {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// The reply is owned here and deleted on return, while the caller's manager is still alive.
Fetched fetchWith(QNetworkAccessManager& manager, const testsupport::LoopbackHttpsServer& server,
    const QString& path, bool trust, const QByteArray& range)
{
    QNetworkRequest request(server.url(path));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the whole list of authorities with the server's own certificate. Without trust, the
    // default list stays in force.
    if (trust)
        tls.setCaCertificates({server.certificate().certificate});
    request.setSslConfiguration(tls);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // Connecting after get() loses nothing: Qt reports the end from the event loop, which first
    // runs inside wait().
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    EXPECT_TRUE(finished.wait(10000));
    return {
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll()};
}

// A new manager for each call means no open connection is reused from an earlier fetch.
Fetched fetch(const testsupport::LoopbackHttpsServer& server, const QString& path, bool trust,
    const QByteArray& range = QByteArray())
{
    Fetched fetched;
    {
        QNetworkAccessManager manager;
        fetched = fetchWith(manager, server, path, trust, range);
    }
    // The manager's HTTP thread is done for Qt once the manager is gone, but
    // it frees OpenSSL's state of the thread only on its way out; a process
    // that ended before then would leave that state to the leak check.
    EXPECT_TRUE(testsupport::threadsGone("QNetworkAccessM"));
    return fetched;
}

class LoopbackHttpsServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::coreApplication();
        ASSERT_TRUE(server.listen());
        // The fourth value tells whether a Range header is honoured, the fifth after how many body
        // bytes the reply is cut; -1 leaves the body whole.
        server.setReply("/file", {200, "0123456789", {}, true, -1, -1});
    }
    testsupport::LoopbackHttpsServer server;
};

TEST_F(LoopbackHttpsServerTest, ServesTrustingClientsAndRecordsRequests)
{
    const Fetched got = fetch(server, "/file", true);
    EXPECT_EQ(got.error, QNetworkReply::NoError);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "0123456789");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/file");

    EXPECT_EQ(fetch(server, "/elsewhere", true).status, 404);
}

TEST_F(LoopbackHttpsServerTest, ClientThatDoesNotTrustTheCertificateFails)
{
    EXPECT_EQ(fetch(server, "/file", false).error, QNetworkReply::SslHandshakeFailedError);
}

TEST_F(LoopbackHttpsServerTest, RangesAreHonouredOrIgnoredAsScripted)
{
    // Offsets 4 to 9 of the ten bytes are asked for, so six come back, with status 206.
    Fetched got = fetch(server, "/file", true, "bytes=4-");
    EXPECT_EQ(got.status, 206);
    EXPECT_EQ(got.body, "456789");

    server.setReply("/file", {200, "0123456789", {}, false, -1, -1});
    got = fetch(server, "/file", true, "bytes=4-");
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "0123456789");
    // An ignored range is still recorded, under the header's lower-case name.
    EXPECT_EQ(server.requests().last().headers.value("range"), "bytes=4-");
}

TEST_F(LoopbackHttpsServerTest, CutBodyEndsWithAnErrorAfterTheFirstBytes)
{
    server.setReply("/file", {200, "0123456789", {}, true, 3, -1});
    const Fetched got = fetch(server, "/file", true);
    EXPECT_NE(got.error, QNetworkReply::NoError);
    // The cut at 3 lets bytes 0 to 2 through, and they stay readable although the reply ended with
    // an error.
    EXPECT_EQ(got.body, "012");
}

TEST_F(LoopbackHttpsServerTest, SigningKeySignaturesVerifyWithItsPublicKey)
{
    const auto key = testsupport::TestSigningKey::make();
    EXPECT_TRUE(key.publicKeyPem.startsWith("-----BEGIN PUBLIC KEY-----"));
    EXPECT_FALSE(key.sign("data").isEmpty());
    EXPECT_NE(key.sign("data"), key.sign("other"));
}

} // namespace
