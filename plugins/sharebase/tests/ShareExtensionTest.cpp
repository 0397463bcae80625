// A share extension as the host meets it and as the user sees it: its
// library loaded with QLibrary, its window driven by input against a
// loopback service, every log line of the run looked through.

#include "FixtureSecrets.h"
#include "hubline/PluginAbstract.h"
#include "testsupport/QtMessages.h"

#include "hubline/ComponentConnection.h"
#include "keychain/InMemoryKeychain.h"
#include "logbook/PathsPool.h"
#include "settings/TemporarySettingsFolders.h"
#include "sharebase/ShareStore.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackHttpsServer.h"
#include "testsupport/TestOutput.h"
#include "testsupport/Windows.h"

#include <gtest/gtest.h>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLibrary>
#include <QMainWindow>
#include <QMessageAuthenticationCode>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

// Every Qt message of the process while it lives.
void picture(QWidget* widget, const char* name)
{
    // The result of save() is not checked, so a picture that cannot be written fails no test.
    const auto path = testsupport::testOutputFolder("ShareExtension") / name;
    widget->grab().save(QString::fromStdString(path.string()));
}

// Answers the next message box as a user would, keeping its text.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
    {
        // A message box can hold the test inside the extension's call with an event loop of its
        // own. The timer still fires in that loop, and its click is what lets the call return.
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A box that is not on show yet, or has no buttons, is left for the next tick.
            if (!box || !box->isVisible() || box->buttons().isEmpty())
                return;
            // The text, the picture and look() all come before the click, because the click closes
            // the box.
            texts << box->text();
            picture(box, "message-box.png");
            if (look)
                look(box);
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
        m_timer.start();
    }
    QStringList texts;
    // Sees each box before it is answered.
    std::function<void(QMessageBox*)> look;

private:
    // The connection has no context object, but the timer dies with this object, so the lambda
    // cannot run after it.
    QTimer m_timer;
};

// A loopback port bound but never listened on: connections to it are
// refused, and no other process can take it while the test runs.
class RefusingPort {
public:
    RefusingPort()
    {
        // The address asks for port 0, so the system picks a free one and getsockname() tells
        // which. If any step fails m_port stays 0, which the test checks for.
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~RefusingPort()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    // A copy would close the same descriptor twice.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Loads the fixture library, creates the extension through its exported functions and plays the
// host's part by showing the window it announces. Machine settings point the extension at a
// loopback HTTPS server. Tests call execute() and then follow the window through its named
// widgets.
class ShareExtensionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, since the port and the upload address written below belong to the listening
        // server.
        ASSERT_TRUE(server.listen());
        const std::unique_ptr<QSettings> machine = ShareStore::openMachine();
        machine->setValue(
            QStringLiteral("trustedCertificates"), QString::fromLatin1(server.certificate().certificatePem));
        machine->setValue(QStringLiteral("ShareFixtureHost"), QStringLiteral("127.0.0.1"));
        machine->setValue(QStringLiteral("ShareFixtureProbePort"), int(server.port()));
        machine->setValue(
            QStringLiteral("ShareFixtureUploadUrl"), server.url(QStringLiteral("/upload")).toString());

        library.setFileName(QStringLiteral(QP_SHARE_FIXTURE));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        // The lookup is by name and the cast is unchecked, so the function types must match what
        // the library exports.
        create = reinterpret_cast<CreatePluginInstanceFunction>(library.resolve("createPluginInstance"));
        destroy = reinterpret_cast<DestroyPluginInstanceFunction>(library.resolve("destroyPluginInstance"));
        ASSERT_TRUE(create && destroy);
        plugin = create(QStringLiteral("Fixture share"), QStringLiteral("ShareFixture"));
        ASSERT_NE(plugin, nullptr);
        // The cast trusts the extension to be of the not-threaded kind, which getPluginType()
        // confirms in a test of its own.
        auto* host = static_cast<PluginNotThreaded*>(plugin);
        // The host shows the window it is told of.
        QObject::connect(
            host, &PluginNotThreaded::signalDialogOpened, [this](QMainWindow* opened, const QString& id) {
                // Tests look at window straight after execute(), so the signal has to arrive
                // during that call.
                window = opened;
                openedId = id;
                opened->show();
            });
    }
    // The order matters: the window, the extension and any deferred objects run destructors that
    // lie in the library, so all must be gone before unload().
    void TearDown() override
    {
        // Still set only when the test ended with the window open; one that closed itself has
        // already cleared the pointer.
        if (window)
            delete window.data();
        destroy(plugin);
        // Deferred deletions of the library's objects run before it goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The id the window was opened with may be a literal of the library:
        // let go of it before the library goes, as the host does.
        openedId.clear();
        library.unload();
    }

    // Gives null when no child has that name and type. The callers use the result without a check,
    // so a renamed widget crashes the test instead of failing it.
    template <class T> T* find(const char* name) const { return window->findChild<T*>(QLatin1String(name)); }
    // In these tests page 2 is the post step and page 3 the view step.
    int page() const { return find<QStackedWidget>("stackedWidget")->currentIndex(); }
    // The library has its own copy of the overlay's class: found by name.
    bool overlayShown() const
    {
        for (QWidget* child : window->findChildren<QWidget*>())
            if (qstrcmp(child->metaObject()->className(), "Overlay") == 0)
                return child->isVisible();
        // The false returned next would satisfy the tests that expect no overlay, so its absence
        // is recorded as a failure.
        ADD_FAILURE() << "no overlay";
        return false;
    }

    // The first member, so the settings written in SetUp() land in the temporary folders, and
    // these outlast the server and the library.
    platform::settings::TemporarySettingsFolders folders;
    testsupport::LoopbackHttpsServer server;
    QLibrary library;
    CreatePluginInstanceFunction create = nullptr;
    DestroyPluginInstanceFunction destroy = nullptr;
    PluginAbstract* plugin = nullptr;
    // Becomes null by itself when the window is deleted, which is how the tests see that the
    // extension let it go.
    QPointer<QMainWindow> window;
    QString openedId;
};

QImage scan()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(250, 245, 230));
    // Ten dark lines, at heights 40 to 148, on a pale ground, like writing on paper.
    for (int y = 40; y < 160; y += 12)
        for (int x = 30; x < 290; ++x)
            image.setPixel(x, y, qRgb(30, 30, 60));
    return image;
}

// Opens no window: it runs under the address sanitizer too.
class ShareExtensionLibrary : public ShareExtensionTest { };

TEST_F(ShareExtensionLibrary, AnswersNameIdAndTypeAndRegistersItsSettingsPageOnEachEnable)
{
    EXPECT_EQ(plugin->getApplicationName(), QStringLiteral("Fixture share"));
    EXPECT_EQ(plugin->getToolTipText(), QStringLiteral("Fixture share"));
    EXPECT_EQ(plugin->getApplicationId(), QStringLiteral("ShareFixture"));
    EXPECT_EQ(plugin->getPluginType(), int(EPluginType_NotThreaded));

    QStringList heard;
    ComponentConnection* hub = ComponentConnection::getInstance();
    // Declared after the list, so the connections end before the list does.
    QObject guard;
    QObject::connect(hub, &ComponentConnection::signalRegisterExtSettings, &guard,
        [&](PluginAbstract* e, bool hasSettings, ESettingsType type) {
            // The first number tells whether the signal carried this very extension: 1 is yes.
            heard << QStringLiteral("register %1 %2 %3").arg(e == plugin).arg(hasSettings).arg(int(type));
        });
    QObject::connect(hub, &ComponentConnection::signalUnregisterExtSettings, &guard,
        [&](PluginAbstract* e) { heard << QStringLiteral("unregister %1").arg(e == plugin); });
    plugin->onEnable();
    plugin->onDisable();
    plugin->onEnable();
    // No events are processed in between, so the signals must be sent within onEnable() and
    // onDisable() themselves.
    EXPECT_EQ(heard, QStringList({"register 1 1 2", "unregister 1", "register 1 1 2"}));
    plugin->onDisable();
}

TEST_F(ShareExtensionTest, AWholeShareLogsNoTokenSecretOrSignature)
{
    testsupport::ScriptedReply posted;
    posted.body = "<rsp><link>https://photos.example.invalid/p/42</link></rsp>";
    server.setReply(QStringLiteral("/upload"), posted);
    platform::keychain::InMemoryKeychain keychain;
    // While this lives the login goes to the keychain in memory and not to the user's own.
    platform::keychain::ScopedKeychain useKeychain(keychain);
    // Set before execute(), so that the login is stored during the run and any log line about
    // storing it is looked through as well.
    ShareStore::open(QStringLiteral("ShareFixture"))->setValue(ShareStore::kKeepLoginInfos, true);

    // Begins before the extension is enabled, so the messages of the sign-in and the upload are
    // all in the capture.
    testsupport::QtMessages capture;
    plugin->onEnable();
    plugin->execute(scan());
    ASSERT_TRUE(window);
    EXPECT_EQ(openedId, QStringLiteral("ShareFixture"));
    // Nothing is typed to log in: the fixture service signs in at once and the flow goes on to the
    // post step. The wait covers the check of the host.
    ASSERT_TRUE(testsupport::eventually([&] { return window->isVisible() && page() == 2; }));
    EXPECT_TRUE(find<QLabel>("step3")->isEnabled());
    EXPECT_FALSE(find<QLabel>("step1")->isEnabled());

    auto* message = find<QPlainTextEdit>("postMessage");
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("A scan of my notes"));
    // The text has 18 characters, which leaves 122.
    EXPECT_EQ(find<QLabel>("wordCounter")->text(), QString::number(140 - 18));
    picture(window, "post-step.png");

    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    // The upload gets a longer wait than the steps inside the window.
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 3; }, std::chrono::seconds(20)));
    EXPECT_EQ(find<QPushButton>("link")->text(), QStringLiteral("Open the posted scan"));
    EXPECT_FALSE(overlayShown());
    picture(window, "view-step.png");

    // What the service received is what the user wrote, signed.
    ASSERT_EQ(server.requests().size(), 1);
    const testsupport::RecordedRequest sent = server.requests().first();
    EXPECT_TRUE(sent.body.contains("A scan of my notes"));
    EXPECT_TRUE(sent.body.contains(FixtureSecrets::kToken.toUtf8()));
    EXPECT_EQ(sent.headers.value("authorization"), "Bearer " + FixtureSecrets::kToken.toUtf8());
    // The kept login went to the keyring.
    EXPECT_TRUE(
        keychain.contains(QStringLiteral("Pebble Cord/extensions/ShareFixture"), QStringLiteral("token")));

    QTest::mouseClick(find<QPushButton>("closeButton"), Qt::LeftButton);
    // The window is gone before the log is collected, so the messages of closing it are included.
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));

    // Worked out here on its own, HMAC-SHA1 of the message under the secret, so that the logs can
    // be searched for the value the extension would have sent.
    QByteArray signature = QMessageAuthenticationCode::hash(
        "A scan of my notes", FixtureSecrets::kSecret.toUtf8(), QCryptographicHash::Sha1)
                               .toBase64();
    QStringList lines = capture.messages();
    QFile shareLog(pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->logDir()
        + QStringLiteral("/AppShare.log"));
    ASSERT_TRUE(shareLog.open(QIODevice::ReadOnly));
    const QStringList extensionLines = QString::fromUtf8(shareLog.readAll()).split(QLatin1Char('\n'));
    // Shows that this is the log the extension writes to. Without it, and the count below, an
    // empty log would pass the search for secrets.
    EXPECT_TRUE(extensionLines.join(QString()).contains(QStringLiteral("ShareFixturePlugin created")));
    lines += extensionLines;
    EXPECT_GT(lines.size(), 10);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(FixtureSecrets::kToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(FixtureSecrets::kSecret)) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromLatin1(signature))) << line.toStdString();
        // Base64 of a 20-byte hash ends in an equals sign, which turns into %3D in a URL, so the
        // plain search above would not find the encoded form.
        EXPECT_FALSE(
            line.contains(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(signature)))));
    }
    plugin->onDisable();
}

TEST_F(ShareExtensionTest, AnUnreachableHostIsToldAndTheWindowCloses)
{
    // Listening and closing again yields a port number on which nobody answers.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    // Replaces the port written in SetUp(); execute() has to work with the new value.
    ShareStore::openMachine()->setValue(QStringLiteral("ShareFixtureProbePort"), port);

    // Must exist before execute(), since the box opens and is answered during that call.
    MessageBoxAnswerer user;
    plugin->execute(scan());
    EXPECT_EQ(user.texts, QStringList{QStringLiteral("The url 127.0.0.1 is not accessible.")});
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));
}

// The program's main window stays on top by default and may sit at either
// edge of the screen: the share window and its message open above it and
// wholly on the screen, beside the main window where that fits.
TEST_F(ShareExtensionTest, TheWindowAndItsMessageOpenOnTheScreenAboveAnAlwaysOnTopMainWindow)
{
    RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    ShareStore::openMachine()->setValue(QStringLiteral("ShareFixtureProbePort"), refusing.port());

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int mainWidth = 440;
    struct Case {
        const char* edge;
        int mainX;
    };
    // QRect::right() is the last column inside, hence the + 1. On a screen from 0 to 1919 the main
    // window starts at 1480 and covers 1480 to 1919.
    const Case cases[] = {{"left", area.left()}, {"right", area.right() + 1 - mainWidth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        QMainWindow main;
        main.setWindowFlag(Qt::WindowStaysOnTopHint);
        main.setGeometry(c.mainX, area.top() + 80, mainWidth, 600);
        main.show();
        ASSERT_TRUE(testsupport::windowExposed(&main));
        // Set again on each pass, because every pass has a main window of its own.
        static_cast<PluginNotThreaded*>(plugin)->uiParent(&main);

        // Kept outside the lambda because the box, and soon the share window too, are gone when
        // execute() has returned.
        QRect windowFrame;
        bool windowOnTop = false;
        QRect boxFrame;
        bool boxOnTop = false;
        MessageBoxAnswerer user;
        // This is the moment when the share window and its message are both on the screen, so the
        // frames and flags are read here.
        user.look = [&](QMessageBox* box) {
            boxFrame = box->frameGeometry();
            boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (window) {
                windowFrame = window->frameGeometry();
                windowOnTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                // The whole screen: the main window, the share window and its message.
                const auto path = testsupport::testOutputFolder("ShareExtension")
                    / (std::string("share-window-main-") + c.edge + ".png");
                QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path.string()));
            }
        };
        plugin->execute(scan());
        ASSERT_EQ(user.texts, QStringList{QStringLiteral("The url 127.0.0.1 is not accessible.")});
        EXPECT_TRUE(area.contains(windowFrame)) << windowFrame.x() << "," << windowFrame.y();
        EXPECT_TRUE(windowOnTop);
        EXPECT_TRUE(area.contains(boxFrame)) << boxFrame.x() << "," << boxFrame.y();
        EXPECT_TRUE(boxOnTop);
        // At the right edge the share window lines up with the main window's right side. At the
        // left edge that would put it partly off the screen, so it stops at the screen's left
        // side.
        if (c.mainX > area.left())
            EXPECT_EQ(windowFrame.right(), main.frameGeometry().right())
                << "beside the main window, as it fits";
        else
            EXPECT_EQ(windowFrame.left(), area.left()) << "moved only as far as the screen needs";
        // The window of this pass must be gone before the next one, or its frame could be taken
        // for the new one.
        ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));
    }
}

TEST_F(ShareExtensionTest, AnEmptyImageIsToldAndTheWindowCloses)
{
    MessageBoxAnswerer user;
    // A width of 0 makes a null image. The host can be reached here, so the message is about the
    // image alone.
    plugin->execute(QImage(0, 10, QImage::Format_RGB32));
    EXPECT_EQ(user.texts, QStringList{QStringLiteral("There is no image to post.")});
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));
}

TEST_F(ShareExtensionTest, AServiceErrorIsShownAndTheUploadCoverLifted)
{
    testsupport::ScriptedReply refused;
    // The host still accepts connections, so the flow reaches the post step and fails only at the
    // upload.
    refused.status = 503;
    refused.body = "<error>busy</error>";
    server.setReply(QStringLiteral("/upload"), refused);
    plugin->execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }));

    MessageBoxAnswerer user;
    QTest::mouseClick(find<QPushButton>("postButton"), Qt::LeftButton);
    ASSERT_TRUE(testsupport::eventually([&] { return !user.texts.isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(user.texts.first(), QStringLiteral("The service answered with an error (HTTP 503)."));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(page(), 2) << "the user may post again";
}

TEST_F(ShareExtensionTest, TheMessageIsCutAtTheLimitAndTheCounterCountsDown)
{
    plugin->execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }));
    auto* message = find<QPlainTextEdit>("postMessage");
    auto* counter = find<QLabel>("wordCounter");
    EXPECT_EQ(counter->text(), QStringLiteral("140"));

    // Pasting 200 characters keeps the first 140.
    QString pasted;
    // The letters run through the alphabet, so a text cut or shifted at the wrong place does not
    // compare equal.
    for (int i = 0; i < 200; ++i)
        pasted += QChar('a' + i % 26);
    message->setFocus();
    // Goes in as one insertion, as a paste does, and so passes the limit in a single change.
    message->insertPlainText(pasted);
    EXPECT_EQ(message->toPlainText(), pasted.left(140));
    EXPECT_EQ(counter->text(), QStringLiteral("0"));

    // A character typed in the middle pushes the last one out.
    message->clear();
    // 139 characters leave room for one more, which the Z below takes.
    QTest::keyClicks(message, pasted.left(139));
    EXPECT_EQ(counter->text(), QStringLiteral("1"));
    QTest::keyClick(message, Qt::Key_Z);
    EXPECT_EQ(counter->text(), QStringLiteral("0"));
    QTextCursor cursor = message->textCursor();
    cursor.setPosition(10);
    message->setTextCursor(cursor);
    QTest::keyClick(message, Qt::Key_X);
    EXPECT_EQ(message->toPlainText().size(), 140);
    EXPECT_EQ(message->toPlainText().mid(10, 1), QStringLiteral("x"));
    // 10 + 1 + 129 = 140: the X moves the rest along by one and the Z typed at the end drops out.
    EXPECT_EQ(message->toPlainText(), (pasted.left(10) + "x" + pasted.mid(10, 129)));
    picture(window, "message-limit.png");
}

} // namespace

namespace {

TEST_F(ShareExtensionTest, KeysMoveTheFlowAndCloseTheWindow)
{
    testsupport::ScriptedReply posted;
    posted.body = "<rsp><link>https://photos.example.invalid/p/7</link></rsp>";
    server.setReply(QStringLiteral("/upload"), posted);
    plugin->execute(scan());
    ASSERT_TRUE(window);
    // The keys below act on the active window, so the test waits for that as well as for the page.
    ASSERT_TRUE(testsupport::eventually([&] { return window->isActiveWindow() && page() == 2; }));

    // Command with Shift and Q does nothing; Return on the post page uploads.
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    // The Shift variant must not be taken for the shortcut that closes the window at the end of
    // this test.
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 3; }, std::chrono::seconds(20)));
    // Return on the view page closes the window; the extension lets it go.
    QTest::keyClick(window, Qt::Key_Enter);
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));

    // A later run gets a fresh window, which Command+Q closes.
    plugin->execute(scan());
    // The same extension object has run before; the handler from SetUp() stores the new window in
    // the cleared pointer.
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventually([&] { return window->isActiveWindow() && page() == 2; }));
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::eventually([&] { return window.isNull(); }));
}

TEST_F(ShareExtensionTest, TheLogoDropsTheLoginAndStartsAtTheLoginStepAgain)
{
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);
    ShareStore::open(QStringLiteral("ShareFixture"))->setValue(ShareStore::kKeepLoginInfos, true);
    plugin->execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventually([&] { return page() == 2; }));
    ASSERT_TRUE(
        keychain.contains(QStringLiteral("Pebble Cord/extensions/ShareFixture"), QStringLiteral("token")));

    // The fixture service signs in at once, so the flow comes back to the
    // post step, now with a login it has just stored anew.
    keychain.clear();
    // The stale value makes the check below tell a login stored anew from one left in place.
    keychain.write(QStringLiteral("Pebble Cord/extensions/ShareFixture"), QStringLiteral("token"),
        QStringLiteral("stale"));
    QTest::mouseClick(find<QPushButton>("logo"), Qt::LeftButton);
    // Checked without waiting: the new sign-in has to finish within the click.
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(
        keychain.read(QStringLiteral("Pebble Cord/extensions/ShareFixture"), QStringLiteral("token")).secret,
        FixtureSecrets::kToken);
    EXPECT_TRUE(find<QPlainTextEdit>("postMessage")->toPlainText().isEmpty());
}

} // namespace

namespace {

TEST_F(ShareExtensionTest, TheWindowsKeepLoginBoxSavesAndDropsTheLogin)
{
    // Starts empty and with no setting for keeping the login, so the box must come up unticked.
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);
    const QString service = QStringLiteral("Pebble Cord/extensions/ShareFixture");
    plugin->execute(scan());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testsupport::eventually([&] { return window->isActiveWindow() && page() == 2; }));
    auto* keep = find<QCheckBox>("checkBox_keepLoginInfos");
    EXPECT_FALSE(keep->isChecked());
    EXPECT_EQ(keychain.count(), 0) << "nothing is kept unless asked";

    // The sign-in is already over, so ticking the box has to store the login in hand at once,
    // without another one.
    QTest::mouseClick(keep, Qt::LeftButton);
    EXPECT_TRUE(
        ShareStore::open(QStringLiteral("ShareFixture"))->value(ShareStore::kKeepLoginInfos).toBool());
    EXPECT_EQ(keychain.read(service, QStringLiteral("token")).secret, FixtureSecrets::kToken);

    QTest::mouseClick(keep, Qt::LeftButton);
    // Unticking clears the setting and the stored login together. The last check makes sure that
    // the token is not in the plain settings either.
    EXPECT_FALSE(
        ShareStore::open(QStringLiteral("ShareFixture"))->value(ShareStore::kKeepLoginInfos).toBool());
    EXPECT_EQ(keychain.count(), 0);
    EXPECT_FALSE(ShareStore::open(QStringLiteral("ShareFixture"))->contains(QStringLiteral("token")));
}

} // namespace
