/*
 * Runs the public address lookup against a local scripted server, both through the blocking
 * fetchPublicIp() and through the object with its done() signal. The tests pin down which replies
 * count as an address, that failures become the text "N/A", and how the time-out behaves. Client
 * and server share one thread, so the server can answer only while the lookup runs an event loop.
 */
#include "services/network/PublicIP.h"

#include "testsupport/Application.h"

#include "network/LoopbackHttpResponder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>

namespace {

class PublicIPLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::coreApplication();
        // The responder is on loopback; a proxy from the environment must not
        // stand in between.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
};

} // namespace

TEST_F(PublicIPLookup, AcceptsOnlyAnAddressAndHandsItOnAsItCame)
{
    using Answer = LoopbackHttpResponder::Answer;
    struct Case {
        const char* name;
        Answer answer;
        QString expected;
    };
    // The explicit length of 17 (12 + 1 + 4) keeps the zero byte and the text after it in the
    // reply. The last case begins with a valid address and exceeds kMaxAnswerBytes by the 11
    // characters of that address, so length alone must rule it out.
    const Case cases[] = {
        {"IPv4", {200, "203.0.113.7"}, "203.0.113.7"},
        {"IPv6", {200, "2001:db8::1"}, "2001:db8::1"},
        {"line end kept", {200, "203.0.113.7\n"}, "203.0.113.7\n"},
        {"cut at a zero byte", {200, QByteArray("198.51.100.2\0junk", 17)}, "198.51.100.2"},
        {"empty body", {200, ""}, "N/A"},
        {"not an address", {200, "<html><body>hello</body></html>"}, "N/A"},
        {"address with trailing words", {200, "203.0.113.7 and more"}, "N/A"},
        {"server error with an address", {500, "203.0.113.7"}, "N/A"},
        {"not found", {404, "203.0.113.7"}, "N/A"},
        {"far too long", {200, QByteArray(1 << 20, '1')}, "N/A"},
        {"just too long", {200, "203.0.113.7" + QByteArray(System::PublicIP::kMaxAnswerBytes, ' ')}, "N/A"},
    };
    for (const Case& c : cases) {
        LoopbackHttpResponder server(c.answer);
        ASSERT_TRUE(server.isListening());
        EXPECT_EQ(System::PublicIP::fetchPublicIp(10000, server.url()), c.expected) << c.name;
        // Exactly one request means that a refused reply is not tried again.
        EXPECT_EQ(server.requests(), 1) << c.name;
    }
}

TEST_F(PublicIPLookup, ErrorTextTellsSuccessFromFailure)
{
    LoopbackHttpResponder good({200, "203.0.113.7"});
    LoopbackHttpResponder bad({503, "busy"});
    for (auto [server, failed] : {std::pair{&good, false}, std::pair{&bad, true}}) {
        System::PublicIP lookup(server->url());
        QEventLoop loop;
        // Connected before the download starts, so that the signal cannot be missed and leave the
        // loop running.
        QObject::connect(&lookup, &System::PublicIP::done, &loop, &QEventLoop::quit);
        lookup.startDownload();
        EXPECT_TRUE(lookup.address().isNull());
        loop.exec();
        // Success is told by a null error text, not merely an empty one.
        EXPECT_EQ(lookup.errorText().isNull(), !failed);
        EXPECT_EQ(lookup.address(), failed ? QString("N/A") : QString("203.0.113.7"));
    }
}

TEST_F(PublicIPLookup, GivesUpWhenNoAnswerComesInTime)
{
    LoopbackHttpResponder server({200, "", true});
    EXPECT_EQ(System::PublicIP::fetchPublicIp(150, server.url()), "N/A");
}

TEST_F(PublicIPLookup, WithoutTimeOutWaitsForTheAnswerOrTheError)
{
    LoopbackHttpResponder server({200, "192.0.2.1"});
    // Zero and negative values must not expire at once: the reply can arrive only after the event
    // loop has run for a while.
    EXPECT_EQ(System::PublicIP::fetchPublicIp(0, server.url()), "192.0.2.1");
    EXPECT_EQ(System::PublicIP::fetchPublicIp(-1, server.url()), "192.0.2.1");

    // Nothing listens on a port that was just closed: the refusal ends the wait.
    QUrl closed;
    {
        LoopbackHttpResponder gone({});
        // The URL must be read while the server is alive, since the port is known only then.
        // Leaving the block closes the port.
        closed = gone.url();
    }
    EXPECT_EQ(System::PublicIP::fetchPublicIp(0, closed), "N/A");
}
