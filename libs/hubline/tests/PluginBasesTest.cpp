/*
 * Checks the contract between the host and an extension: the two plugin base classes, their
 * signals, and the string constants both sides must spell alike. Bare fills in the operations with
 * empty bodies so that either base can be instantiated, and the tests then look only at what the
 * base itself supplies. The key tests compare literal text, so changing a constant's value fails
 * here.
 */
#include "hubline/ExtensionPlatform.h"
#include "hubline/PluginAbstract.h"
#include "hubline/PluginKeys.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cstring>

namespace {

// The smallest extension of each kind: the operations an extension must
// implement, doing nothing.
template <typename Base> class Bare : public Base {
public:
    // Passes a null parent, which the first test expects back from parent() and uiParent().
    Bare()
        : Base(nullptr)
    {
    }
    void onEnable() override { }
    void onDisable() override { }
    void showSettings(QWidget*) override { }
    void setAttribute(const QString&, int) override { }
    void setAttribute(const QString&, double) override { }
    void setAttribute(const QString&, const QString&) override { }
    void execute(const QImage&) override { }
    void abort() override { }
    const QString& getToolTipText() override { return m_tip; }
    QString getApplicationId() const override { return QStringLiteral("bare"); }
    QString getApplicationName() const override { return QStringLiteral("Bare"); }

private:
    // getToolTipText returns a reference, so the empty text has to live in the object and not in a
    // local.
    QString m_tip;
};

} // namespace

TEST(PluginBases, EachBaseAnswersItsTypeCodeAndStartsWithoutUiParent)
{
    Bare<PluginNotThreaded> notThreaded;
    Bare<PluginThreaded> threaded;
    // The type is asked through the interface, the view the host has. The casts back down compile
    // only while the bases do not inherit PluginAbstract virtually.
    PluginAbstract& a = notThreaded;
    PluginAbstract& b = threaded;
    EXPECT_EQ(a.getPluginType(), 1);
    EXPECT_EQ(b.getPluginType(), 0);
    EXPECT_EQ(notThreaded.uiParent(), nullptr);
    EXPECT_EQ(threaded.uiParent(), nullptr);
    EXPECT_EQ(notThreaded.parent(), nullptr);

    // The host reaches the base from the interface pointer by a static cast.
    EXPECT_EQ(static_cast<PluginNotThreaded*>(&a), &notThreaded);
    EXPECT_EQ(static_cast<PluginThreaded*>(&b), &threaded);
}

TEST(PluginBases, SignalsCarryTheirArgumentsAndTheLinkFlagDefaultsToFalse)
{
    Bare<PluginNotThreaded> extension;
    // A spy records only what is emitted after it is attached, so both are made before the first
    // emit.
    QSignalSpy messages(&extension, &PluginNotThreaded::signalShowMsg);
    QSignalSpy executed(&extension, &PluginNotThreaded::signalExecuted);
    emit extension.signalShowMsg(QStringLiteral("Saved"));
    emit extension.signalShowMsg(QStringLiteral("Open"), true);
    emit extension.signalExecuted();
    ASSERT_EQ(messages.size(), 2);
    // The first index picks the emission and the second the argument; messages[0][1] is the flag
    // the first emit left out.
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Saved"));
    EXPECT_FALSE(messages[0][1].toBool());
    EXPECT_TRUE(messages[1][1].toBool());
    EXPECT_EQ(executed.size(), 1);
}

TEST(PluginKeys, EveryKeyIsItsOwnNameInTheContractsOrder)
{
    // keys and names are paired by position and the loop runs over the length of names, so a new
    // key must be added to both arrays at the same place.
    const QString keys[] = {PluginKeys::DLL_PATH, PluginKeys::FRAMEWORKS_PATH, PluginKeys::QT_PLUGINS_PATH,
        PluginKeys::PLUGIN_DLL_PATH, PluginKeys::LANGUAGE, PluginKeys::LOG_PATH, PluginKeys::PASTE_SIZE,
        PluginKeys::STAY_ALWAYS_ON_TOP, PluginKeys::PROPOSED_IMG_QUALITY, PluginKeys::KEEP_LOGIN_INFOS,
        PluginKeys::MOUSE_ID, PluginKeys::PLUGIN_VERSION};
    const char* names[] = {"DLL_PATH", "FRAMEWORKS_PATH", "QT_PLUGINS_PATH", "PLUGIN_DLL_PATH", "LANGUAGE",
        "LOG_PATH", "PASTE_SIZE", "STAY_ALWAYS_ON_TOP", "PROPOSED_IMG_QUALITY", "KEEP_LOGIN_INFOS",
        "MOUSE_ID", "PLUGIN_VERSION"};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(keys[i], QLatin1String(names[i]));
    // These constants are C strings: EXPECT_STREQ compares their characters, where EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(Modules::kOS, "mac");
    EXPECT_STREQ(Modules::kLibrarySuffix, ".so");
    EXPECT_STREQ(PluginSymbols::kCreatePluginInstance, "createPluginInstance");
    EXPECT_STREQ(PluginSymbols::kDestroyPluginInstance, "destroyPluginInstance");
}
