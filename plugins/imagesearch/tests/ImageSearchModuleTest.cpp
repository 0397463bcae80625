// The search-by-image module as the host loads it and runs it against a
// loopback service.

#include "HandOffFixture.h"
#include "LoadedExtension.h"
#include "logbook/Definitions.h"
#include "settings/TypedSettings.h"
#include "testsupport/Eventually.h"
#include "testsupport/LoopbackHttpsServer.h"

#include <QSignalSpy>

class ImageSearchModuleTest : public HandOffFixture { };

TEST_F(ImageSearchModuleTest, TheHostLoadsTheModuleAndTheResultPageOpens)
{
    testsupport::LoopbackHttpsServer server;
    ASSERT_TRUE(server.listen());
    // The address goes to the user scope and the certificate to the system scope. Both are
    // committed before the module is loaded, so they are in place whenever the extension reads
    // them.
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        auto settings
            = platform::settings::openStore(scope, QString::fromUtf8(Definitions::applicationName_VevoVu),
                QStringLiteral("extensions/GoogleSearchByImage"));
        if (scope == QSettings::UserScope)
            settings->setValue(QStringLiteral("UPLOAD_ADDRESS"),
                server.url(QStringLiteral("/searchbyimage/upload")).toString());
        else
            settings->setValue(QStringLiteral("TRUSTED_CERTIFICATES"), server.certificate().certificatePem);
        ASSERT_TRUE(platform::settings::commit(*settings));
    }
    const QUrl result = server.url(QStringLiteral("/search?tbs=sbi"));
    testsupport::ScriptedReply reply;
    reply.body = "<a href=\"" + result.toEncoded() + "\">";
    server.setReply(QStringLiteral("/searchbyimage/upload"), reply);

    auto controller = loadModule(QStringLiteral(QP_MODULE_FOLDER));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->enable());
    // The spy has to be connected before execute(), or a message sent early would be missed and
    // the check for none would pass wrongly.
    QSignalSpy messages(controller.get(), &PluginController::signalShowMsg);
    controller->execute(QImage(30, 20, QImage::Format_RGB32));
    // The upload and its reply run through the event loop after execute() has returned. The opened
    // page is the last step of the chain, so once it is there the request count and the messages
    // can be checked.
    ASSERT_TRUE(testsupport::eventually([&] { return openedUrls().size() == 1; }));
    EXPECT_EQ(openedUrls()[0], result);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(controller->disable(false));
}
