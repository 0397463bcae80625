/*
 * Posts forms to an HTTPS server on the loopback address and reads the outcome from three signals:
 * replied, serviceError and notAccessible. The fixture registers the server's certificate in the
 * machine settings before a test body runs, and the test for refusal takes it out again. Posting
 * is asynchronous, so a test first attaches its spies, then posts, then waits. The alert box is
 * tested without the fixture, by a timer that answers it while it blocks.
 */
#include "sharebase/ShareRequests.h"

#include "settings/TemporarySettingsFolders.h"
#include "sharebase/MultipartBody.h"
#include "sharebase/NoInternetAlert.h"
#include "sharebase/ShareStore.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackHttpsServer.h"
#include "testsupport/TestOutput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

class ShareRequestsTest : public ::testing::Test {
protected:
    // requests already exists when the certificate is stored, so a post can succeed only if trust
    // is looked up after construction. A failed listen is fatal, which makes googletest skip the
    // test body.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The test server's certificate is trusted through the machine setting.
        ShareStore::openMachine()->setValue(
            QStringLiteral("trustedCertificates"), QString::fromLatin1(server.certificate().certificatePem));
    }

    platform::settings::TemporarySettingsFolders folders;
    testsupport::LoopbackHttpsServer server;
    ShareRequests requests;
};

TEST_F(ShareRequestsTest, PostsTheFormWithTheScanAndHandsOnTheTrimmedReply)
{
    testsupport::ScriptedReply reply;
    // The reply is 19 bytes of padded XML, a zero byte and more text. The expected result is the
    // 16 characters of the tag: the text ends at the zero and is trimmed. The zero is appended on
    // its own because a literal converted without a length would stop there.
    reply.body = QByteArray("  <rsp stat=\"ok\"/>\n", 19) + QByteArray(1, '\0') + "after the zero";
    server.setReply(QStringLiteral("/upload?api_key=public"), reply);
    QSignalSpy replied(&requests, &ShareRequests::replied);

    QImage scan(40, 30, QImage::Format_RGB32);
    scan.fill(Qt::darkCyan);
    const QMap<QString, QString> headers{{QStringLiteral("X-Extra"), QStringLiteral("1")}};
    ASSERT_TRUE(requests.performPostRequest({{"title", "T"}, {"message", "Hi"}}, QStringLiteral("photo"),
        server.url(QStringLiteral("/upload?api_key=public")), &headers, scan, 1048576,
        QStringLiteral("scan.png")));

    ASSERT_TRUE(replied.wait(10000));
    EXPECT_EQ(replied.at(0).at(0).toString(), QStringLiteral("<rsp stat=\"ok\"/>"));
    ASSERT_EQ(server.requests().size(), 1);
    const testsupport::RecordedRequest sent = server.requests().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(
        sent.headers.value("content-type"), "multipart/form-data; boundary=" + MultipartBody::kBoundary);
    EXPECT_EQ(sent.headers.value("host"), "127.0.0.1");
    EXPECT_EQ(sent.headers.value("x-extra"), "1");
    // The builder makes the expected body from the image bytes the request kept, so this proves
    // that the body arrives unchanged, not that the builder's format is right. PNG is lossless,
    // which lets the next check compare pixels exactly.
    EXPECT_EQ(sent.body,
        MultipartBody::build(
            {{"title", "T"}, {"message", "Hi"}}, "photo", requests.lastImageBytes(), "scan.png")
            .body);
    EXPECT_EQ(QImage::fromData(requests.lastImageBytes(), "PNG"), scan.convertToFormat(QImage::Format_RGB32));
    // The answered reply, which holds the upload, does not outlive the answer.
    EXPECT_TRUE(testsupport::eventually(
        [this] { return requests.getNetworkManager()->findChildren<QNetworkReply*>().isEmpty(); }));
}

TEST_F(ShareRequestsTest, AServiceErrorAndAnEmptyReplyAreToldApart)
{
    testsupport::ScriptedReply refused;
    refused.status = 401;
    refused.body = "<error>invalid token</error>";
    server.setReply(QStringLiteral("/refused"), refused);
    testsupport::ScriptedReply blank;
    // Trimming leaves nothing of this body, and the test expects notAccessible for it, not replied
    // with an empty text.
    blank.body = " \n\t ";
    server.setReply(QStringLiteral("/blank"), blank);

    QSignalSpy errors(&requests, &ShareRequests::serviceError);
    QSignalSpy notAccessible(&requests, &ShareRequests::notAccessible);
    QSignalSpy replied(&requests, &ShareRequests::replied);
    QImage none;
    requests.performPostRequest({{"status", "x"}}, POST_REQUEST::noImage,
        server.url(QStringLiteral("/refused")), nullptr, none, 1048576, QString());
    ASSERT_TRUE(errors.wait(10000));
    EXPECT_EQ(
        errors.at(0).at(0).toString(), QStringLiteral("The service answered with an error (HTTP 401)."));

    requests.performPostRequest({{"status", "x"}}, POST_REQUEST::noImage,
        server.url(QStringLiteral("/blank")), nullptr, none, 1048576, QString());
    ASSERT_TRUE(notAccessible.wait(10000));
    EXPECT_EQ(replied.size(), 0);
}

TEST_F(ShareRequestsTest, AnUntrustedServerOrAClosedPortGetsNoAnswer)
{
    ShareStore::openMachine()->remove(QStringLiteral("trustedCertificates"));
    QSignalSpy notAccessible(&requests, &ShareRequests::notAccessible);
    QImage none;
    requests.performPostRequest(
        {}, POST_REQUEST::noImage, server.url(QStringLiteral("/x")), nullptr, none, 1048576, QString());
    ASSERT_TRUE(notAccessible.wait(10000));
    EXPECT_TRUE(server.requests().isEmpty()) << "nothing reaches a server that was not trusted";

    // Listening without naming a port lets the system pick a free one; once closed, that port has
    // no listener and a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_FALSE(ShareRequests::probe(QStringLiteral("127.0.0.1"), port, 3000).isEmpty());
    // An empty text means reachable. The certificate is no longer registered here, yet the probe
    // succeeds, so it tells reachability and not trust.
    EXPECT_TRUE(ShareRequests::probe(QStringLiteral("127.0.0.1"), server.port(), 3000).isEmpty());
}

TEST_F(ShareRequestsTest, AnEmptyImageIsNotPosted)
{
    QImage none;
    // The null image is refused because a field name is given for it; with POST_REQUEST::noImage a
    // null image is accepted, as in the tests above.
    EXPECT_FALSE(requests.performPostRequest({{"a", "1"}}, QStringLiteral("photo"),
        server.url(QStringLiteral("/x")), nullptr, none, 1048576, QString()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(NoInternetAlert, TellsTheUserWhichAddressCannotBeReached)
{
    QString shown;
    bool pictured = false;
    // Answers the box once it is up, as the user would.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown = box->text();
        const auto path = testsupport::testOutputFolder("NoInternetAlert") / "not-accessible.png";
        pictured = box->grab().save(QString::fromStdString(path.string()));
        ASSERT_FALSE(box->buttons().isEmpty());
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        answer.stop();
    });
    answer.start();
    // show blocks until the timer's click closes the box, so the timer has to be running already,
    // and shown and pictured have their values on return.
    NoInternetAlert::show(nullptr, QStringLiteral("up.example.invalid"));
    EXPECT_EQ(shown, QStringLiteral("The url up.example.invalid is not accessible."));
    EXPECT_TRUE(pictured);
}

} // namespace
