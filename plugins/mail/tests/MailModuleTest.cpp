// The mail module as the host loads it and runs it on an extension thread.

#include "HandOffFixture.h"
#include "LoadedExtension.h"
#include "testsupport/Eventually.h"

#include <QSignalSpy>

class MailModuleTest : public HandOffFixture { };

TEST_F(MailModuleTest, TheHostRunsTheHandOffOnItsThreadAndTheMailCommandGetsTheAttachment)
{
    runner().addInstalledProgram(QStringLiteral("xdg-email"), QStringLiteral("/usr/bin/xdg-email"));
    auto controller = loadModule(QStringLiteral(QP_MODULE_FOLDER));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->enable());
    EXPECT_TRUE(controller->isExecutionThreaded());
    QSignalSpy executed(controller.get(), &PluginController::signalExecuted);
    QSignalSpy messages(controller.get(), &PluginController::signalShowMsg);
    // The first hand-off of a run works as every later one does.
    for (int run = 1; run <= 2; ++run) {
        controller->execute(QImage(30, 20, QImage::Format_RGB32));
        ASSERT_TRUE(testsupport::eventually([&] { return executed.size() == run; }));
        ASSERT_EQ(runner().calls().size(), run);
        const auto call = runner().calls().last();
        EXPECT_EQ(call.program, QStringLiteral("/usr/bin/xdg-email"));
        ASSERT_EQ(call.arguments.size(), 2);
        EXPECT_TRUE(QFileInfo(call.arguments[1]).isFile());
    }
    EXPECT_NE(runner().calls()[0].arguments[1], runner().calls()[1].arguments[1]);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(controller->disable(false));
}
