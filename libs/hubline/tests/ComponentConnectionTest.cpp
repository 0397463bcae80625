#include "hubline/ComponentConnection.h"

#include "HubProbes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>

#include <thread>

namespace {

PluginAbstract* fakeExtension(quintptr address)
{
    return reinterpret_cast<PluginAbstract*>(address);
}

// Connects the recorder the way the host's components do: by signature text,
// automatic connection.
void connectHost(HubRecorder& r)
{
    ComponentConnection* hub = ComponentConnection::getInstance();
    QObject::connect(hub, SIGNAL(signalRegisterSingleSwipe(PluginAbstract*, bool, int)), &r,
        SLOT(registerSingleSwipe(PluginAbstract*, bool, int)));
    QObject::connect(hub, SIGNAL(signalUnregisterSingleSwipe(PluginAbstract*)), &r,
        SLOT(unregisterSingleSwipe(PluginAbstract*)));
    QObject::connect(hub, SIGNAL(signalRegisterExtSettings(PluginAbstract*, bool, ESettingsType)), &r,
        SLOT(registerExtension(PluginAbstract*, bool, ESettingsType)));
    QObject::connect(hub, SIGNAL(signalUnregisterExtSettings(PluginAbstract*)), &r,
        SLOT(unregisterExtension(PluginAbstract*)));
    QObject::connect(
        hub, SIGNAL(signalExtSettingsClosed(PluginAbstract*)), &r, SLOT(extSettingsClosed(PluginAbstract*)));
    QObject::connect(hub, SIGNAL(signalExecuteAction(PluginAbstract*, EActionType)), &r,
        SLOT(executeAction(PluginAbstract*, EActionType)));
}

void emitAllSix(PluginAbstract* e)
{
    ComponentConnection* hub = ComponentConnection::getInstance();
    emit hub->signalRegisterSingleSwipe(e, true, 250);
    emit hub->signalUnregisterSingleSwipe(e);
    emit hub->signalRegisterExtSettings(e, true, ESettingsType_GuiThread);
    emit hub->signalUnregisterExtSettings(e);
    emit hub->signalExtSettingsClosed(e);
    emit hub->signalExecuteAction(e, EActionType_CleanImage);
}

const QStringList kAllSixFromAb = {
    "registerSingleSwipe ab 1 250",
    "unregisterSingleSwipe ab",
    "registerExtension ab 1 2",
    "unregisterExtension ab",
    "extSettingsClosed ab",
    "executeAction ab 0",
};

bool processEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

class ComponentConnectionTest : public ::testing::Test {
protected:
    void TearDown() override { ComponentConnection::destroy(); }
};

} // namespace

TEST_F(ComponentConnectionTest, GetInstanceReturnsOneHubUntilDestroyed)
{
    ComponentConnection* hub = ComponentConnection::getInstance();
    EXPECT_EQ(ComponentConnection::getInstance(), hub);
    EXPECT_STREQ(hub->metaObject()->className(), "ComponentConnection");
    EXPECT_EQ(hub->parent(), nullptr);

    ComponentConnection::destroy();
    ComponentConnection::destroy(); // no hub: nothing happens
    EXPECT_NE(ComponentConnection::getInstance(), nullptr);
}

TEST_F(ComponentConnectionTest, SignalsReachReceiversInOrderWithTheirArgumentsUnchanged)
{
    HubRecorder recorder;
    connectHost(recorder);
    emitAllSix(fakeExtension(0xab));
    emit ComponentConnection::getInstance()->signalExtSettingsClosed(nullptr);
    EXPECT_EQ(recorder.heard, kAllSixFromAb + QStringList{"extSettingsClosed 0"});
}

TEST_F(ComponentConnectionTest, RequestFromAWorkerThreadIsDeliveredOnTheMainThread)
{
    HubRecorder recorder;
    connectHost(recorder);
    std::thread worker([] { emitAllSix(fakeExtension(0xab)); });
    worker.join();
    EXPECT_TRUE(recorder.heard.isEmpty()) << "queued calls run only in the main thread's event loop";

    ASSERT_TRUE(processEventsUntil([&] { return recorder.heard.size() == 6; }));
    EXPECT_EQ(recorder.heard, kAllSixFromAb);
    for (QThread* thread : recorder.threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST_F(ComponentConnectionTest, InvokingBySignalNameEmitsTheSameWay)
{
    HubRecorder recorder;
    connectHost(recorder);
    QMetaObject::invokeMethod(ComponentConnection::getInstance(), "signalExecuteAction",
        Q_ARG(PluginAbstract*, fakeExtension(0xab)), Q_ARG(EActionType, EActionType_CleanImage));
    EXPECT_EQ(recorder.heard, QStringList{"executeAction ab 0"});
}

TEST_F(ComponentConnectionTest, ExtensionFacadeSignalsRaiseTheHubs)
{
    HubRecorder recorder;
    connectHost(recorder);
    SettingsFacade facade;
    emit facade.signalRegisterExtension(fakeExtension(0xab), false, ESettingsType_SettingsThread);
    emit facade.signalUnregisterExtension(fakeExtension(0xab));
    emit facade.signalSettingsClosed(fakeExtension(0xab));
    EXPECT_EQ(recorder.heard,
        (QStringList{"registerExtension ab 0 1", "unregisterExtension ab", "extSettingsClosed ab"}));
}

TEST_F(ComponentConnectionTest, RequestsBeforeAConnectionAndToADestroyedHubAreLost)
{
    emit ComponentConnection::getInstance()->signalUnregisterSingleSwipe(fakeExtension(0xab));
    HubRecorder recorder;
    connectHost(recorder);
    EXPECT_TRUE(recorder.heard.isEmpty());

    ComponentConnection::destroy();
    emitAllSix(fakeExtension(0xab)); // a new hub, without the old connections
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.heard.isEmpty());
}
