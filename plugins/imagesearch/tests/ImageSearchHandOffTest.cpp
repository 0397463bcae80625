// The upload the image search service receives, and which result page the
// reply can open, against a loopback HTTPS service.

#include "imagesearch/GoogleSearchByImage.h"

#include "HandOffFixture.h"
#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackHttpsServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// Each call opens the search extension's store in the given scope, writes one value and commits
// it. ASSERT_TRUE returns only from this helper, so a failed commit marks the test as failed while
// the caller runs on.
void store(QSettings::Scope scope, const QString& key, const QVariant& value)
{
    auto settings
        = platform::settings::openStore(scope, QString::fromUtf8(Definitions::applicationName_VevoVu),
            QStringLiteral("extensions/GoogleSearchByImage"));
    settings->setValue(key, value);
    ASSERT_TRUE(platform::settings::commit(*settings));
}

// Each test starts with a listening server whose upload address and certificate are already in the
// settings. A test that needs other settings overwrites them before it builds its plugin.
class ImageSearchHandOffTest : public HandOffFixture {
protected:
    ImageSearchHandOffTest()
    {
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion contains a return and
        // does not compile in a constructor.
        EXPECT_TRUE(m_server.listen());
        store(QSettings::UserScope, QStringLiteral("UPLOAD_ADDRESS"),
            m_server.url(QStringLiteral("/searchbyimage/upload")).toString());
        // The certificate goes into the system scope, unlike the address above. A test that wants
        // to withdraw it has to write to the same scope.
        store(QSettings::SystemScope, QStringLiteral("TRUSTED_CERTIFICATES"),
            m_server.certificate().certificatePem);
    }

    // Posts the image and waits for the service's reply to be handled.
    void search(GoogleSearchByImage& plugin, const QImage& image, const QByteArray& reply, int status = 200)
    {
        testsupport::ScriptedReply scripted;
        scripted.body = reply;
        scripted.status = status;
        m_server.setReply(QStringLiteral("/searchbyimage/upload"), scripted);
        // Requests add up over all searches of a test, so the wait is relative to this count. In
        // the third case of a table it is 2, and the wait ends when the server has seen 3. It must
        // be read before execute(), or a quick request would already be included and the wait
        // would run out.
        const int before = m_server.requests().size();
        plugin.execute(image);
        ASSERT_TRUE(testsupport::eventually([&] { return m_server.requests().size() == before + 1; }));
        // The reply is handled once the manager has released it.
        ASSERT_TRUE(testsupport::eventually(
            [&] { return m_network(plugin)->findChildren<QNetworkReply*>().isEmpty(); }));
    }
    // A function in spite of its prefix. It finds the manager through the QObject tree, so the
    // manager has to stay a descendant of the plugin. Qt makes the manager the parent of the
    // replies it creates, which is why an empty child list tells that the reply is gone.
    static QObject* m_network(GoogleSearchByImage& plugin)
    {
        return plugin.findChild<QNetworkAccessManager*>();
    }

    testsupport::LoopbackHttpsServer m_server;
};

// The form's parts in order: name and value.
QList<QPair<QByteArray, QByteArray>> parts(const QByteArray& body)
{
    QList<QPair<QByteArray, QByteArray>> result;
    // A part opens with two dashes and the boundary. The closing line has two more dashes at its
    // end, so it does not compare equal below and starts no part.
    const QByteArray delimiter = "--" + GoogleSearchByImage::s_boundary;
    // Splitting at the line feed leaves the carriage return on each line. That is why the
    // delimiter is compared with "\r" appended and a blank line shows up as "\r".
    const QList<QByteArray> pieces = body.split('\n');
    for (int i = 0; i < pieces.size(); ++i) {
        if (pieces[i] != delimiter + "\r")
            continue;
        const QByteArray header = pieces.value(i + 1);
        // The 6 is the length of name=" including the quote. In the line with both
        // name="encoded_image" and filename="", the first match is the field's name, because it
        // stands before the file name.
        const int start = header.indexOf("name=\"") + 6;
        const QByteArray name = header.mid(start, header.indexOf('"', start) - start);
        int value = i + 2;
        // Skips further header lines up to the blank one. A plain field has it at i + 2; the file
        // part has a Content-Type line as well, so there it is at i + 3.
        while (value < pieces.size() && pieces[value] != "\r")
            ++value;
        // The value is the single line after the blank one, without its carriage return; an empty
        // value arrives as "\r" and becomes empty. A value with a line feed inside would be cut at
        // that point.
        result.append({name, pieces.value(value + 1).chopped(1)});
    }
    return result;
}

} // namespace

TEST_F(ImageSearchHandOffTest, TheUploadCarriesTheFieldsInOrderWithTheHeightFirst)
{
    GoogleSearchByImage plugin(QStringLiteral("Search"), QStringLiteral("GoogleSearchByImage"));
    // The sides differ so that swapped fields show: height 3 must arrive in bih and width 2 in
    // biw.
    QImage image(2, 3, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    search(plugin, image, QByteArray());
    const testsupport::RecordedRequest request = m_server.requests().last();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QByteArray("/searchbyimage/upload"));
    EXPECT_EQ(request.headers.value("content-type"),
        QByteArray("multipart/form-data; boundary=----WebKitFormBoundary99xDDqDTfFTMdkso"));
    EXPECT_EQ(request.headers.value("content-length").toInt(), request.body.size());
    EXPECT_TRUE(request.body.endsWith("------WebKitFormBoundary99xDDqDTfFTMdkso--\r\n"));
    // The three line ends close the Content-Type line, form the blank line and end an empty value:
    // the file part is present but carries no data.
    EXPECT_TRUE(
        request.body.contains("Content-Disposition: form-data; name=\"encoded_image\"; filename=\"\"\r\n"
                              "Content-Type: application/octet-stream\r\n\r\n\r\n"));

    const auto fields = parts(request.body);
    QList<QByteArray> names;
    for (const auto& field : fields)
        names.append(field.first);
    EXPECT_EQ(
        names, QList<QByteArray>({"image_url", "encoded_image", "image_content", "num", "hl", "bih", "biw"}));
    // Fatal, because the lines below index the list up to 6.
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0].second, QByteArray());
    EXPECT_EQ(fields[1].second, QByteArray());
    const QByteArray encoded = fields[2].second;
    // The image travels in the URL-safe Base64 alphabet, which has '-' and '_' in place of '+' and
    // '/'. Decoding therefore needs the matching option too.
    EXPECT_FALSE(encoded.contains('+'));
    EXPECT_FALSE(encoded.contains('/'));
    const QImage decoded
        = QImage::fromData(QByteArray::fromBase64(encoded, QByteArray::Base64UrlEncoding), "JPEG");
    // JPEG is lossy, so the size is compared and not the pixels.
    EXPECT_EQ(decoded.size(), QSize(2, 3));
    EXPECT_EQ(fields[3].second, QByteArray("10"));
    EXPECT_EQ(fields[4].second, QByteArray("en"));
    EXPECT_EQ(fields[5].second, QByteArray("3"));
    EXPECT_EQ(fields[6].second, QByteArray("2"));
}

TEST_F(ImageSearchHandOffTest, OnlyTheFirstHttpsLinkOnTheServiceHostIsOpened)
{
    const QString own = m_server.url(QStringLiteral("/search?tbs=sbi:AMhZ&hl=en")).toString();
    const QString other = m_server.url(QStringLiteral("/second")).toString();
    // Host, port and path equal those of the accepted link; the scheme alone makes the difference
    // in the refusal case.
    const QString plain = QString(own).replace(QStringLiteral("https://"), QStringLiteral("http://"));
    const struct {
        const char* name;
        QString reply;
        QString opened; // empty: nothing
    } cases[] = {
        {"an attribute value", QStringLiteral("<a href=\"%1\"class=x>").arg(own), own},
        {"two links: the first", QStringLiteral("<a href=\"%1\">\n<a href=\"%2\">").arg(own, other), own},
        {"plain http is refused", QStringLiteral("<a href=\"%1\">").arg(plain), {}},
        {"another host is refused", QStringLiteral("<a href=\"https://elsewhere.invalid/x\">"), {}},
        {"another host before the service's",
            QStringLiteral("<a href=\"https://elsewhere.invalid/x\"> <a href=\"%1\">").arg(other), other},
        {"no link", QStringLiteral("<html>nothing</html>"), {}},
    };
    GoogleSearchByImage plugin(QStringLiteral("Search"), QStringLiteral("GoogleSearchByImage"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case opened, since the whole list is compared below. The
        // server's requests are not reset, which search() allows for by counting.
        runner().clear();
        // The pixels are left uninitialised; only the reply matters here.
        search(plugin, QImage(4, 4, QImage::Format_RGB32), c.reply.toUtf8());
        // Comparing the whole list also catches a page opened twice. A refused link must give an
        // empty list, not a list with one empty address.
        EXPECT_EQ(openedUrls(), c.opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(c.opened)});
    }
}

TEST_F(ImageSearchHandOffTest, AnUntrustedServiceGetsNothingAndOpensNothing)
{
    // Replaces the certificate stored by the fixture, and does so before the plugin is
    // constructed.
    store(QSettings::SystemScope, QStringLiteral("TRUSTED_CERTIFICATES"), QByteArray());
    GoogleSearchByImage plugin(QStringLiteral("Search"), QStringLiteral("GoogleSearchByImage"));
    // search() cannot be used here: it waits for a request to reach the server, and this test
    // expects none. The scripted page holds a link that would be accepted, so a reply that got
    // through would show up in openedUrls().
    testsupport::ScriptedReply scripted;
    scripted.body
        = QStringLiteral("<a href=\"%1\">").arg(m_server.url(QStringLiteral("/r")).toString()).toUtf8();
    m_server.setReply(QStringLiteral("/searchbyimage/upload"), scripted);
    plugin.execute(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(
        testsupport::eventually([&] { return m_network(plugin)->findChildren<QNetworkReply*>().isEmpty(); }));
    // The TLS handshake comes before the HTTP request, so a rejected certificate means the image
    // never leaves the program.
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_TRUE(openedUrls().isEmpty());
}

// A search that brings no result page is told in the program's window with
// what to do: an upload the service refuses, a reply without a result page,
// no browser for the page.
TEST_F(ImageSearchHandOffTest, ASearchWithoutAResultPageTellsTheUserWhatToDo)
{
    // Shared by the last two cases, which differ only in whether a browser can be started.
    const QString page = QStringLiteral("<a href=\"%1\">").arg(m_server.url(QStringLiteral("/r")).toString());
    const QString notSent = QStringLiteral(
        "The image search failed: the scan could not be sent to the service. Check your internet connection, "
        "then try again.");
    const QString noPage
        = QStringLiteral("The image search failed: the service sent no result page. Try again later.");
    const QString noBrowser = QStringLiteral(
        "The search result could not be shown: no web browser could be started. Choose a default web browser "
        "in your desktop's settings, then try again.");
    const struct {
        const char* name;
        int status;
        QString reply;
        bool browser;
        QStringList shown;
    } cases[] = {
        {"the service refuses the upload", 503, QStringLiteral("busy"), true, {notSent}},
        {"no result page", 200, QStringLiteral("<html>nothing</html>"), true, {noPage}},
        {"no web browser", 200, page, false, {noBrowser}},
        {"a result page opened", 200, page, true, {}},
    };
    // One plugin runs through all the cases, so a failed search must not keep the next one from
    // working.
    GoogleSearchByImage plugin(QStringLiteral("Search"), QStringLiteral("GoogleSearchByImage"));
    QStringList shown;
    QObject::connect(
        &plugin, &PluginNotThreaded::signalShowMsg, [&](const QString& message, bool) { shown << message; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // Set again in each pass, so the refusal in the third case does not carry over into the
        // fourth.
        runner().setOpensUrls(c.browser);
        search(plugin, QImage(4, 4, QImage::Format_RGB32), c.reply.toUtf8(), c.status);
        // The full list is compared: a failure is reported exactly once, and an opened page brings
        // no message.
        EXPECT_EQ(shown, c.shown);
    }
}
