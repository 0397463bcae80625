// The Dropbox module as the host loads and runs it.

#include "HandOffFixture.h"
#include "LoadedExtension.h"
#include "testsupport/Eventually.h"

#include <QSignalSpy>

class DropboxModuleTest : public HandOffFixture { };

TEST_F(DropboxModuleTest, TheHostLoadsTheModuleAndItsHandOffFillsTheFolder)
{
    const QString client = home() + QStringLiteral("/Dropbox");
    QDir().mkpath(client);
    QDir().mkpath(home() + QStringLiteral("/.dropbox"));
    QFile db(home() + QStringLiteral("/.dropbox/host.db"));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write(client.toUtf8().toBase64());
    // Closed by hand because db lives until the end of the test; the module could otherwise read a
    // file whose content is still buffered.
    db.close();

    auto controller = loadModule(QStringLiteral(QP_MODULE_FOLDER));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->enable());
    EXPECT_EQ(controller->getPluginInstance()->getPluginType(), 1);
    QSignalSpy messages(controller.get(), &PluginController::signalShowMsg);
    // The pixels are left unset, which is enough here because only the existence of the files is
    // checked.
    controller->execute(QImage(30, 20, QImage::Format_RGB32));
    ASSERT_TRUE(testsupport::eventually([&] { return messages.size() == 1; }));
    // The controller's message carries the prefix "Dropbox - ", which the plugin's own signal does
    // not have; a spy on the plugin would see the bare sentence.
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Dropbox - Files synchronized with Dropbox."));
    EXPECT_TRUE(QFileInfo::exists(client + QStringLiteral("/Quillpad/images/Quillpad Image 1.jpg")));
    EXPECT_TRUE(QFileInfo::exists(client + QStringLiteral("/Quillpad/docs/Quillpad 1.doc")));
    EXPECT_TRUE(controller->disable(false));
}
