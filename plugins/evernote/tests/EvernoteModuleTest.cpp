// The Evernote module as the host loads it and runs it on an extension thread.

#include "HandOffFixture.h"
#include "LoadedExtension.h"
#include "testsupport/Eventually.h"

#include <QSignalSpy>

// Loads the built module, enables it and executes it with a small image, then checks what the user
// is told, which program was started and with what first argument, and that no temporary file is
// left. The result arrives by signals, so both spies are connected before execute.
class EvernoteModuleTest : public HandOffFixture { };

TEST_F(EvernoteModuleTest, TheHostRunsTheHandOffOnItsThreadAndTheClientGetsTheNote)
{
    ocr().setAutoFinish(false);
    runner().addInstalledProgram(QStringLiteral("evernote"), QStringLiteral("/usr/bin/evernote"));
    auto controller = loadModule(QStringLiteral(QP_MODULE_FOLDER));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->enable());
    EXPECT_TRUE(controller->isExecutionThreaded());
    QSignalSpy messages(controller.get(), &PluginController::signalShowMsg);
    QSignalSpy executed(controller.get(), &PluginController::signalExecuted);
    controller->execute(QImage(30, 20, QImage::Format_RGB32));
    // Execution is threaded, so execute may return before the signals come. ASSERT ends the test
    // here if they do not, since messages[0] below needs an entry.
    ASSERT_TRUE(testsupport::eventually([&] { return executed.size() == 1 && messages.size() == 1; }));
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Evernote - Files synchronized with Evernote."));
    ASSERT_EQ(runner().calls().size(), 1);
    EXPECT_EQ(runner().calls()[0].program, QStringLiteral("/usr/bin/evernote"));
    EXPECT_EQ(runner().calls()[0].arguments.value(0), QStringLiteral("createNote"));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(controller->disable(false));
}
