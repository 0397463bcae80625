/*
 * Sends update checks from one StandardRequester to the fixture's server and sorts each answer
 * into none, offer or error. SetUp fills request with values that the resulting offer must still
 * carry. Most tests call check, which sets the server's reply for the root path and then lets
 * checkNow start the request and wait for its signal. Tests that need another address, other
 * trusted certificates or a stalling server prepare these themselves and call checkNow directly.
 */
#include "support/UpdateServerFixture.h"

#include "testsupport/Eventually.h"
#include "updater/StandardRequester.h"

#include <QSignalSpy>

using namespace updater;

namespace {

class RequesterTest : public UpdateServerFixture {
protected:
    // kind names the signal that came and stays empty if none did. info is set only for an offer,
    // error only for an error.
    struct Outcome {
        QString kind;
        QString error;
        UpdateInfo info;
    };

    Outcome check(const QByteArray& replyBody, int status = 200)
    {
        server.setReply("/", {status, replyBody, {}, true, -1, -1});
        return checkNow();
    }

    Outcome checkNow()
    {
        // New spies in each call start from zero, although the same requester serves several
        // checks in one test.
        QSignalSpy none(&requester, &AbstractRequester::noNewUpdate);
        QSignalSpy offers(&requester, &AbstractRequester::newUpdate);
        QSignalSpy errors(&requester, &AbstractRequester::error);
        requester.checkForUpdate(request, false);
        EXPECT_TRUE(testsupport_wait([&] { return none.count() + offers.count() + errors.count() > 0; }));
        Outcome o;
        if (none.count())
            o.kind = "none";
        if (offers.count()) {
            o.kind = "offer";
            o.info = offers[0][0].value<UpdateInfo>();
        }
        if (errors.count()) {
            o.kind = "error";
            o.error = errors[0][0].toString();
        }
        // The wait ends with the first signal; a check that has emitted two of them by now fails
        // here.
        EXPECT_EQ(none.count() + offers.count() + errors.count(), 1);
        return o;
    }

    template <typename F> static bool testsupport_wait(F condition)
    {
        // Ten seconds is the upper limit, which leaves a stalled check room to end through the
        // requester's own time-out.
        return testsupport::eventually(condition, std::chrono::seconds(10));
    }

    void SetUp() override
    {
        UpdateServerFixture::SetUp();
        ComponentInfo installed;
        installed.setName("Quillpad-Master");
        request.setCurrentVersion({installed});
        request.setServerUrl(server.url("/").toString());
        // The folder need not exist, as it is only compared as text.
        request.setDownloadDir("/kept/folder");
        // Differs on purpose from the brand in the server's offer, so the result shows which of
        // the two won.
        request.systemInfo().setBrand("requested");
    }

    StandardRequester requester;
    UpdateInfo request;
};

// This offer claims more than a server may decide: besides the new component it sends a brand, a
// path and a verified flag. The brand must give way to the one in the request, and the other two
// must not be taken over.
const QByteArray kOffer
    = "<UpdateInfo><SystemInfo><ComponentSystemInfo><brand>server</brand>"
      "</ComponentSystemInfo></SystemInfo><NewUpdate><ComponentInfo><name>Ext</name>"
      "<path>/etc/passwd</path><verified>true</verified></ComponentInfo></NewUpdate></UpdateInfo>";

} // namespace

TEST_F(RequesterTest, PostsTheDocumentAsUtf8AndReadsAnOffer)
{
    // One letter outside ASCII, two bytes in UTF-8. Finding the same two bytes in the sent body
    // shows that the encoding agrees with the charset in the header.
    request.systemInfo().setCpuType(QString::fromUtf8("Prozessor \xc3\xbc"));
    const Outcome o = check(kOffer);
    ASSERT_EQ(o.kind, "offer");
    ASSERT_EQ(o.info.newUpdate().size(), 1);
    EXPECT_EQ(o.info.newUpdate()[0].name(), "Ext");
    // Where a file lies and whether it is verified are never the server's word.
    EXPECT_TRUE(o.info.newUpdate()[0].path().isEmpty());
    EXPECT_FALSE(o.info.newUpdate()[0].verified());
    // The reply has no current version, so this entry can only come from the request.
    ASSERT_EQ(o.info.currentVersion().size(), 1);
    EXPECT_EQ(o.info.systemInfo().brand(), "requested");
    EXPECT_EQ(o.info.downloadDir(), "/kept/folder");
    EXPECT_EQ(o.info.serverUrl(), request.serverUrl());

    const testsupport::RecordedRequest sent = server.requests().last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.headers.value("content-type"), "text/xml; charset=utf-8");
    EXPECT_TRUE(sent.body.startsWith("<UpdateInfo>"));
    EXPECT_TRUE(sent.body.contains("Prozessor \xc3\xbc")) << sent.body.toStdString();
}

TEST_F(RequesterTest, RepliesWithoutOffersAndSecondChecksStartAfresh)
{
    // A missing NewUpdate element and an empty one both mean that there is no update.
    EXPECT_EQ(check("<UpdateInfo><SystemInfo/></UpdateInfo>").kind, "none");
    EXPECT_EQ(check("<UpdateInfo><NewUpdate></NewUpdate></UpdateInfo>").kind, "none");
    ASSERT_EQ(check(kOffer).kind, "offer");
    const Outcome second = check("<UpdateInfo><NewUpdate><ComponentInfo><name>Other</name></ComponentInfo>"
                                 "</NewUpdate></UpdateInfo>");
    // Size 1 with the name Other shows that Ext from the check before was not kept.
    ASSERT_EQ(second.info.newUpdate().size(), 1);
    EXPECT_EQ(second.info.newUpdate()[0].name(), "Other");
}

TEST_F(RequesterTest, BadRepliesBecomeErrorTexts)
{
    // An empty body is an error, not a lack of updates.
    EXPECT_EQ(check("").error, "invalid server response: ");
    // The message quotes the reply with its angle brackets escaped, so a view that renders markup
    // shows it as plain text.
    EXPECT_EQ(check("<html><b>down</b></html>").error,
        "invalid server response: &lt;html&gt;&lt;b&gt;down&lt;/b&gt;&lt;/html&gt;");
    // The length has to be given, because QByteArray would otherwise end at the NUL: 13 bytes of
    // document, the NUL and 8 bytes behind it make 22. What follows the NUL does not spoil the
    // document before it.
    EXPECT_EQ(check(QByteArray("<UpdateInfo/>\0<garbage", 22)).kind, "none");
    // The error status counts even though the body is a valid offer.
    EXPECT_TRUE(check(kOffer, 404).error.startsWith("Network error: "));
    // A redirection is not followed: its body is read as the document.
    EXPECT_EQ(check("<UpdateInfo/>", 302).kind, "none");
    // A size no package has, or none at all.
    for (const char* size : {"999999999999999", "4294967297", "-1"}) {
        SCOPED_TRACE(size);
        const QByteArray offer = "<UpdateInfo><NewUpdate><ComponentInfo><name>Ext</name><size>"
            + QByteArray(size) + "</size></ComponentInfo></NewUpdate></UpdateInfo>";
        EXPECT_TRUE(check(offer).error.startsWith("invalid server response: "));
    }
    // 4294967296, or 2 to the power of 32, is still accepted while one more is refused above, so
    // the limit itself is allowed. The size must be read into a type wider than 32 bits.
    EXPECT_EQ(check("<UpdateInfo><NewUpdate><ComponentInfo><name>Ext</name><size>4294967296</size>"
                    "</ComponentInfo></NewUpdate></UpdateInfo>")
                  .kind,
        "offer");
}

TEST_F(RequesterTest, RefusesPlainHttpAndUntrustedServers)
{
    // Host and port stay the same, so only the scheme can cause the error.
    request.setServerUrl("http://127.0.0.1:" + QString::number(server.port()) + "/");
    EXPECT_TRUE(checkNow().error.startsWith("Network error: "));
    EXPECT_TRUE(server.requests().isEmpty());

    // Back to the address that works, so that the second half differs only in the trusted
    // certificates.
    request.setServerUrl(server.url("/").toString());
    ConfigUpdaterMachine().set(ConfigUpdaterMachine::trustedCertificatesKey, QString());
    // A valid offer is waiting, so an error can only come from the connection and not from the
    // document.
    server.setReply("/", {200, kOffer, {}, true, -1, -1});
    EXPECT_TRUE(checkNow().error.startsWith("Network error: "));
}

TEST_F(RequesterTest, StalledServerEndsTheCheckWithAnError)
{
    // Only the first five bytes of the offer arrive. The check must report the time-out and not
    // treat the fragment as an invalid document.
    server.setReply("/", {200, kOffer, {}, true, -1, 5});
    requester.setTimeout(300);
    const Outcome o = checkNow();
    EXPECT_EQ(o.kind, "error");
    EXPECT_TRUE(o.error.contains("did not answer in time"));
}
