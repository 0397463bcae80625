// The host ends of the signal hub, driven through the hub as extensions
// drive them.

#include "extensions/ExtensionComponents.h"
#include "extensions/PluginThread.h"

#include "support/ExtensionFolders.h"
#include "testsupport/Eventually.h"

#include "hubline/ComponentConnection.h"
#include "hubline/PluginAbstract.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include <map>

namespace {

// An extension as the components see it: an id, a name and what was shown.
class FakeExtension : public PluginAbstract {
public:
    // The one string serves as id and tooltip, and with " name" appended as the name.
    explicit FakeExtension(QString id)
        : m_id(std::move(id))
    {
    }
    void onEnable() override { }
    void onDisable() override { }
    void showSettings(QWidget* parent) override
    {
        ++shown;
        shownWithParent = parent != nullptr;
    }
    void setAttribute(const QString&, int) override { }
    void setAttribute(const QString&, double) override { }
    void setAttribute(const QString&, const QString&) override { }
    // Keeps only the size, which is enough to tell which image arrived. When a thread makes this
    // call, the test has to wait for the thread before it reads the field.
    void execute(const QImage& image) override { executedSize = image.size(); }
    void abort() override { ++aborted; }
    const QString& getToolTipText() override { return m_id; }
    QString getApplicationId() const override { return m_id; }
    QString getApplicationName() const override { return m_id + QStringLiteral(" name"); }
    int getPluginType() const override { return EPluginType_NotThreaded; }

    int shown = 0;
    bool shownWithParent = false;
    QSize executedSize;
    int aborted = 0;

private:
    QString m_id;
};

ComponentConnection* hub()
{
    return ComponentConnection::getInstance();
}

// Reads the stored setting through a new ConfigUi, so the tests see what the component has written
// and not a value it merely remembers.
QString chosen()
{
    return pb_utilities::ConfigUi().singleSwipePlugin();
}

} // namespace

// Each case registers extensions in order, may set the choice, removes at most one extension and
// compares the stored choice. When the chosen one goes, its predecessor takes over, or the new
// first one if it had no predecessor: from A, B, C, removing a chosen B gives A and removing a
// chosen A gives B.
TEST(SingleSwipeComponent, TheChoiceFollowsRegistrationsAndChangesOnlyWhenTheChosenOneGoes)
{
    struct Case {
        const char* what;
        std::vector<const char*> registered;
        const char* chosenBefore; // nullptr: as the registrations left it
        const char* removed;
        const char* chosenAfter;
    };
    const Case cases[] = {
        {"first registration with no choice chooses it", {"A", "B"}, nullptr, nullptr, "A"},
        {"the chosen second one goes: the one before it", {"A", "B"}, "B", "B", "A"},
        {"the chosen first one goes: the next first", {"A", "B", "C"}, "A", "A", "B"},
        {"the chosen middle one goes: the one before it", {"A", "B", "C"}, "B", "B", "A"},
        {"another one goes: the choice stays", {"A", "B", "C"}, "B", "C", "B"},
        {"one never registered goes: the choice stays", {"A", "B", "C"}, "C", "X", "C"},
        {"the last one goes: no choice", {"A"}, "A", "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExtensionFolders folders; // empties the choice
        // The component has to exist before the first emit, because it learns of registrations
        // only through the hub's signals.
        SingleSwipeComponent component;
        std::map<std::string, std::unique_ptr<FakeExtension>> extensions;
        // X is created for all cases but registered in none, which gives the case of an
        // unregistered extension a real object to send.
        for (const char* id : {"A", "B", "C", "X"})
            extensions[id] = std::make_unique<FakeExtension>(QString::fromLatin1(id));
        for (const char* id : c.registered)
            emit hub()->signalRegisterSingleSwipe(extensions[id].get(), true, 500);
        // The choice is written straight to the settings, behind the component's back, so the
        // removal that follows has to go by the stored value.
        if (c.chosenBefore)
            pb_utilities::ConfigUi().set(configUi::singleSwipePlugin, QString::fromLatin1(c.chosenBefore));
        if (c.removed)
            emit hub()->signalUnregisterSingleSwipe(extensions[c.removed].get());
        EXPECT_EQ(chosen(), QString::fromLatin1(c.chosenAfter));
    }
}

TEST(SingleSwipeComponent, TheChosenExtensionsDelayDecidesAndATriggerIsFollowedByARest)
{
    ExtensionFolders folders;
    SingleSwipeComponent component;
    FakeExtension a(QStringLiteral("A"));
    FakeExtension b(QStringLiteral("B"));
    // With nothing registered the delay falls back to 100000 and text recognition counts as
    // needed.
    EXPECT_EQ(component.selectedDelay(), 100000);
    EXPECT_TRUE(component.selectedNeedsOcr());
    EXPECT_FALSE(component.checkSingleSwipe(200000)); // nothing registered

    component.registerExtension(&a, false, 500);
    component.registerExtension(&a, true, 50); // the first flags stay
    component.registerExtension(&b, true, 2000);
    EXPECT_EQ(component.getExtensionNames(),
        (QList<QPair<QString, QString>>{{QStringLiteral("A"), QStringLiteral("A name")},
            {QStringLiteral("B"), QStringLiteral("B name")}}));
    // A was registered first and so became the choice. Its 500 applies, not the 50 of its repeated
    // registration nor the 2000 of B.
    EXPECT_EQ(component.selectedDelay(), 500);
    EXPECT_FALSE(component.selectedNeedsOcr());

    // Against the delay of 500, 400 is too short and 600 triggers. The check right after a trigger
    // is swallowed even though 600 would be enough, and the one after that triggers again.
    EXPECT_FALSE(component.checkSingleSwipe(400));
    EXPECT_TRUE(component.checkSingleSwipe(600));
    EXPECT_FALSE(component.checkSingleSwipe(600));
    EXPECT_TRUE(component.checkSingleSwipe(600));
    pb_utilities::ConfigUi().set(configUi::singleSwipeEnabled, false);
    EXPECT_FALSE(component.checkSingleSwipe(600));
    // Put back because the setting is shared and outlasts the objects of this test.
    pb_utilities::ConfigUi().set(configUi::singleSwipeEnabled, true);
}

// Covers both ways of opening settings. The user interface kind is shown inside the call and
// counts as open until the extension reports the close through the hub; the thread kind is shown
// later and closes without such a report.
TEST(ExtSettingsComponent, SettingsOpenOnTheUserInterfaceThreadAndCloseOnTheExtensionsReport)
{
    ExtSettingsComponent component(nullptr);
    QSignalSpy closed(&component, &ExtSettingsComponent::signalSettingsClosed);
    FakeExtension gui(QStringLiteral("Gui"));
    FakeExtension own(QStringLiteral("Own"));
    FakeExtension none(QStringLiteral("None"));
    // The flag says whether the extension has settings at all, and the type says on which thread
    // they are shown.
    emit hub()->signalRegisterExtSettings(&gui, true, ESettingsType_GuiThread);
    emit hub()->signalRegisterExtSettings(&gui, false, ESettingsType_None); // first flags stay
    emit hub()->signalRegisterExtSettings(&own, true, ESettingsType_SettingsThread);
    emit hub()->signalRegisterExtSettings(&none, false, ESettingsType_GuiThread);

    EXPECT_TRUE(component.isRegistered(QStringLiteral("Gui")));
    EXPECT_TRUE(component.hasSettings(QStringLiteral("Gui")));
    EXPECT_FALSE(component.hasSettings(QStringLiteral("None")));
    // An extension without settings and an id that was never registered are refused in the same
    // way.
    EXPECT_FALSE(component.showSettings(QStringLiteral("None"), nullptr));
    EXPECT_FALSE(component.showSettings(QStringLiteral("Unknown"), nullptr));

    QWidget parent;
    EXPECT_TRUE(component.showSettings(QStringLiteral("Gui"), &parent));
    // Can be checked at once, since this kind is shown before showSettings returns.
    EXPECT_EQ(gui.shown, 1);
    EXPECT_TRUE(gui.shownWithParent);
    EXPECT_TRUE(component.isSettingsOpen(QStringLiteral("Gui")));
    EXPECT_TRUE(component.showSettings(QStringLiteral("Gui"), &parent)); // shown again
    EXPECT_EQ(gui.shown, 2);
    emit hub()->signalExtSettingsClosed(&gui);
    EXPECT_FALSE(component.isSettingsOpen(QStringLiteral("Gui")));
    EXPECT_EQ(closed.size(), 1);

    // The other kind opens from the event loop, without a parent, and a
    // second request while it is open starts nothing.
    EXPECT_TRUE(component.showSettings(QStringLiteral("Own"), nullptr));
    EXPECT_FALSE(component.showSettings(QStringLiteral("Own"), nullptr));
    // The fake sends no report of its own, so this second close comes from the component once the
    // extension's showSettings has returned.
    ASSERT_TRUE(testsupport::eventually([&] { return closed.size() == 2; }));
    EXPECT_EQ(own.shown, 1);
    EXPECT_FALSE(own.shownWithParent);
    EXPECT_FALSE(component.isSettingsOpen(QStringLiteral("Own")));

    // A report from an extension that never registered still closes.
    FakeExtension stranger(QStringLiteral("Stranger"));
    emit hub()->signalExtSettingsClosed(&stranger);
    EXPECT_EQ(closed.size(), 3);

    // Both ways of unregistering are covered: the hub's signal with the extension, and the direct
    // call with its id.
    emit hub()->signalUnregisterExtSettings(&gui);
    component.unregisterExtension(QStringLiteral("Own"));
    EXPECT_FALSE(component.isRegistered(QStringLiteral("Gui")));
    EXPECT_FALSE(component.isRegistered(QStringLiteral("Own")));
}

TEST(ExtActionComponent, OnlyTheCleanImageActionHasAnEffect)
{
    ExtActionComponent component;
    QSignalSpy cleaned(&component, &ExtActionComponent::cleanImage);
    FakeExtension a(QStringLiteral("A"));
    // The cast makes an action other than CleanImage; it has to pass without a signal and without
    // disturbing the real one that follows.
    emit hub()->signalExecuteAction(&a, static_cast<EActionType>(1));
    EXPECT_EQ(cleaned.size(), 0);
    emit hub()->signalExecuteAction(&a, EActionType_CleanImage);
    EXPECT_EQ(cleaned.size(), 1);
}

// Both threads work on the same fake, so its counters add up over the test: abort reaches 1 after
// the first thread and 2 after the second.
TEST(ExtensionThreads, EachRunsItsCallOnceAndAbortReachesTheExtensionEvenAfterTheRun)
{
    FakeExtension extension(QStringLiteral("A"));
    QImage image(30, 20, QImage::Format_RGB32);
    PluginThread run(&extension, image);
    // Assigning a new image only lets go of the shared pixels. The thread holds its own reference
    // and still has to deliver 30 by 20.
    image = QImage(5, 5, QImage::Format_RGB32); // the caller's own image changes at once
    QSignalSpy finished(&run, &QThread::finished);
    run.start(QThread::InheritPriority);
    // wait() returns true only when the thread has ended, which is what makes it valid to read the
    // fake's plain fields afterwards.
    ASSERT_TRUE(run.wait(10000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(extension.executedSize, QSize(30, 20));
    // The thread has already ended here; abort() does not look at that and still calls the
    // extension.
    run.abort();
    EXPECT_EQ(extension.aborted, 1);

    PluginSettingsThread settings(&extension);
    settings.start(QThread::InheritPriority);
    ASSERT_TRUE(settings.wait(10000));
    EXPECT_EQ(extension.shown, 1);
    EXPECT_FALSE(extension.shownWithParent);
    settings.abort();
    EXPECT_EQ(extension.aborted, 2);
}
