// The frame as the host meets it: a library built on it, loaded with
// QLibrary, reached only through the two exported functions and the
// extension interface.

#include "framework/ExtSettingsComponent.h"
#include "framework/PluginBase.h"
#include "hubline/ComponentConnection.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <atomic>

namespace {

// What the host's components hear through the hub, in order.
class HubJournal : public QObject {
public:
    explicit HubJournal(PluginAbstract* known)
        : m_known(known)
    {
        // The journal is the context object of these connections, so they end when it is
        // destroyed.
        ComponentConnection* hub = ComponentConnection::getInstance();
        connect(hub, &ComponentConnection::signalRegisterExtSettings, this,
            [this](PluginAbstract* e, bool hasSettings, ESettingsType type) {
                // The flag and the enumerator are written as numbers: true with a type of value 2
                // gives "register it 1 2".
                lines << QStringLiteral("register %1 %2 %3").arg(who(e)).arg(hasSettings).arg(int(type));
            });
        connect(hub, &ComponentConnection::signalUnregisterExtSettings, this,
            [this](PluginAbstract* e) { lines << QStringLiteral("unregister ") + who(e); });
        connect(hub, &ComponentConnection::signalExtSettingsClosed, this,
            [this](PluginAbstract* e) { lines << QStringLiteral("closed ") + who(e); });
    }
    void know(PluginAbstract* known) { m_known = known; }
    QStringList lines;

private:
    QString who(PluginAbstract* e) const
    {
        // Only addresses are compared; the extension is not read. Null is therefore "other" as
        // long as a real extension is known.
        return e == m_known ? QStringLiteral("it") : QStringLiteral("other");
    }
    PluginAbstract* m_known;
};

// Loads the fixture library anew for each test and looks up its two entry points. A test must
// destroy the objects it created before it ends, because their code goes away with the library in
// TearDown.
class LoadedFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter's address travels to the library as hexadecimal text in the environment; the
        // tests expect the counter to rise when an extension object is destroyed.
        qputenv("QP_FRAME_FIXTURE_DESTROYED", QByteArray::number(reinterpret_cast<quintptr>(&destroyed), 16));
        library.setFileName(QStringLiteral(QP_FRAME_FIXTURE));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
        // resolve answers null for a missing symbol. The assertions below then fail SetUp, and the
        // test body does not run, so nothing is called through a null pointer.
        create = reinterpret_cast<CreatePluginInstanceFunction>(library.resolve("createPluginInstance"));
        destroy = reinterpret_cast<DestroyPluginInstanceFunction>(library.resolve("destroyPluginInstance"));
        ASSERT_NE(create, nullptr);
        ASSERT_NE(destroy, nullptr);
    }
    void TearDown() override
    {
        library.unload();
        qunsetenv("QP_FRAME_FIXTURE_DESTROYED");
    }

    std::atomic<int> destroyed{0};
    QLibrary library;
    CreatePluginInstanceFunction create = nullptr;
    DestroyPluginInstanceFunction destroy = nullptr;
};

TEST_F(LoadedFrameFixture, AnswersItsNameIdAndTypeAndIsFreedThroughItsInterfacePointer)
{
    PluginAbstract* plugin = create(QStringLiteral("Frame fixture"), QStringLiteral("FrameFixture"));
    ASSERT_NE(plugin, nullptr);
    // The host holds the interface sub-object, not the QObject in front of it.
    auto* object = dynamic_cast<QObject*>(plugin);
    ASSERT_NE(object, nullptr);
    // As void pointers the two addresses are compared as they stand. They differ, so the interface
    // pointer must not be reinterpreted as a QObject; the dynamic_cast above finds the right
    // address.
    EXPECT_NE(static_cast<void*>(object), static_cast<void*>(plugin));

    EXPECT_EQ(plugin->getApplicationName(), QStringLiteral("Frame fixture"));
    EXPECT_EQ(plugin->getToolTipText(), plugin->getApplicationName());
    EXPECT_EQ(plugin->getApplicationId(), QStringLiteral("FrameFixture"));
    EXPECT_EQ(plugin->getPluginType(), int(EPluginType_NotThreaded));

    // Attributes are ignored: nothing the extension answers changes.
    plugin->setAttribute(QStringLiteral("PASTE_SIZE"), 3);
    plugin->setAttribute(QStringLiteral("PASTE_SIZE"), 2.5);
    plugin->setAttribute(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
    EXPECT_EQ(plugin->getApplicationName(), QStringLiteral("Frame fixture"));
    EXPECT_EQ(plugin->getApplicationId(), QStringLiteral("FrameFixture"));

    // Deleting null runs no destructor, so the counter stays at 0 until the real object is
    // destroyed.
    destroy(nullptr);
    EXPECT_EQ(destroyed.load(), 0);
    destroy(plugin);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST_F(LoadedFrameFixture, EnableDisableEnableRegistersUnregistersAndRegistersTheSettingsPage)
{
    PluginAbstract* plugin = create(QStringLiteral("Frame fixture"), QStringLiteral("FrameFixture"));
    ASSERT_NE(plugin, nullptr);
    HubJournal journal(plugin);

    plugin->onEnable();
    plugin->onDisable();
    plugin->onEnable();
    // The fixture's settings dialog has no parent here and is expected to report its end before
    // showSettings returns, since "closed it" must stand ahead of the last "unregister it".
    plugin->showSettings(nullptr);
    plugin->onDisable();

    // The list is compared whole, so order and repeats count: the second onEnable must register
    // again, although the page was registered once before.
    EXPECT_EQ(journal.lines,
        QStringList({"register it 1 2", "unregister it", "register it 1 2", "closed it", "unregister it"}));
    destroy(plugin);
}

// A threaded extension on the frame, built into the test.
class ThreadedFramePlugin : public PluginBase<PluginThreaded> {
public:
    using PluginBase<PluginThreaded>::PluginBase;
    void execute(const QImage&) override { }
    void abort() override { }
};

TEST(PluginBase, TakesItsTypeFromItsBaseAndKeepsNoParent)
{
    ThreadedFramePlugin plugin(QStringLiteral("Worker"), QStringLiteral("W"));
    EXPECT_EQ(plugin.getPluginType(), int(EPluginType_Threaded));
    EXPECT_EQ(plugin.parent(), nullptr);
    EXPECT_EQ(plugin.uiParent(), nullptr);
    // Two calls give the same address only if both refer to one stored string; texts returned by
    // value would be separate temporaries.
    EXPECT_EQ(&plugin.getToolTipText(), &plugin.getToolTipText()) << "the name is handed out by reference";
    EXPECT_EQ(plugin.getApplicationId(), QStringLiteral("W"));
}

TEST(ExtSettingsComponent, ForwardsEachRequestToTheHubWithItsArguments)
{
    ThreadedFramePlugin plugin(QStringLiteral("Worker"), QStringLiteral("W"));
    HubJournal journal(&plugin);
    Api::ExtSettingsComponent component;
    component.registerExtension(&plugin, false, ESettingsType_SettingsThread);
    component.settingsClosed(&plugin);
    component.unregisterExtension(nullptr);
    // The false flag and the settings type appear as 0 and 1, and the null passed to
    // unregisterExtension is journalled as "other".
    EXPECT_EQ(journal.lines, QStringList({"register it 0 1", "closed it", "unregister other"}));
}

} // namespace

// The module's own translations are there for the interface language while
// one of its objects lives; they go with the last, before the host may
// unload the library whose resources they read.
TEST_F(LoadedFrameFixture, CarriesItsTranslationsInTheInterfaceLanguageWhileAnObjectLives)
{
    // Looks the text up afresh at each call, so the answer follows the translators installed at
    // that moment. Without a matching one, translate returns the source text "Settings".
    const auto text = [] { return QCoreApplication::translate("FrameFixture", "Settings"); };
    struct Case {
        const char* language;
        const char* whileAlive;
    };
    // Only the German case expects a translated text; the other two expect the source text to show
    // through.
    for (const Case& c :
        {Case{"de_DE", "Einstellungen"}, Case{"en_US", "Settings"}, Case{"fr_FR", "Settings"}}) {
        SCOPED_TRACE(c.language);
        testsupport::TempHome home;
        // The language has to be set before the first create: acquire reads it only when the
        // module's count leaves zero.
        pb_utilities::ConfigUi().set(configUi::language, QString::fromLatin1(c.language));
        EXPECT_EQ(text(), QStringLiteral("Settings"));

        PluginAbstract* first = create(QStringLiteral("Frame fixture"), QStringLiteral("FrameFixture"));
        PluginAbstract* second = create(QStringLiteral("Frame fixture"), QStringLiteral("FrameFixture"));
        EXPECT_EQ(text(), QString::fromUtf8(c.whileAlive));
        // The count goes from 2 to 1, so the translation must stay. The second destroy brings it
        // to 0 and removes it, which also lets the next turn load for another language.
        destroy(first);
        EXPECT_EQ(text(), QString::fromUtf8(c.whileAlive));
        destroy(second);
        EXPECT_EQ(text(), QStringLiteral("Settings"));
    }
}
