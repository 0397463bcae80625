#include "EnvironmentVariables.h"
#include "SettingsFixture.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"

#include <QDir>
#include <QPoint>

using pb_utilities::ConfigGlobal;
using pb_utilities::ConfigUi;

namespace {

class BrandDefaultsTest : public SettingsFixture {
protected:
    BrandDefaultsTest() { m_environment.setLocale(std::nullopt, "de_DE.UTF-8"); }

    void useSkin(const QString& skin)
    {
        rawStore(QSettings::SystemScope)->setValue(QStringLiteral("Ui/skinName"), skin);
    }

    // The brand-defaults file of a skin, with these values.
    void writeBrand(const QString& skin, const std::map<QString, QVariant>& values)
    {
        const QString folder = machineFolder() + QStringLiteral("/Quillpad/") + skin;
        ASSERT_TRUE(QDir().mkpath(folder));
        auto brand = platform::settings::openFile(folder + QStringLiteral("/Settings.tconf"));
        for (const auto& [key, value] : values)
            brand->setValue(key, value);
        ASSERT_TRUE(platform::settings::commit(*brand));
    }

    EnvironmentVariables m_environment;
};

} // namespace

TEST_F(BrandDefaultsTest, TheActiveSkinsBrandReplacesTheUsersValuesButNotTheLanguages)
{
    {
        ConfigUi user;
        user.set(configUi::jpegQuality, 50);
        user.set(configUi::refreshRate, 20);
        user.set(configUi::language, QStringLiteral("fr_FR"));
    }
    useSkin(QStringLiteral("blue"));
    writeBrand(QStringLiteral("blue"),
        {
            {QStringLiteral("Ui/jpegQuality"), 80},
            {QStringLiteral("Ui/fullscreen"), false},
            {QStringLiteral("Ui/windowPosition"), QPoint(3, 4)},
            {QStringLiteral("Ui/language"), QStringLiteral("de_DE")},
            {QStringLiteral("Ui/ocrLanguages"), QStringLiteral("Klingon")},
            {QStringLiteral("Ui/spokenlanguage"), QStringLiteral("skipped by name")},
            {QStringLiteral("Ui/alwaysOnTop"), QStringLiteral("yes")}, // does not fit a bool
            {QStringLiteral("Ui/proxyPassword"), QStringLiteral("brand-secret")},
            {QStringLiteral("Core/brandOnly"), 7},
        });

    ConfigGlobal().restoreUserSettingsToDefault();

    ConfigUi user;
    EXPECT_EQ(user.jpegQuality(), 80);
    EXPECT_FALSE(user.fullscreen());
    EXPECT_EQ(user.windownPosition(), QPoint(3, 4));
    EXPECT_EQ(user.refreshRate(), 20); // not in the brand: the user's value stays
    EXPECT_EQ(user.language(), QStringLiteral("fr_FR"));
    EXPECT_EQ(user.ocrLanguages(), (QStringList{"German", "English"}));
    EXPECT_TRUE(user.alwaysOnTop());
    EXPECT_EQ(user.proxyPassword(), QString());
    const auto raw = rawStore(QSettings::UserScope);
    EXPECT_FALSE(raw->contains(QStringLiteral("Ui/spokenlanguage")));
    EXPECT_FALSE(raw->contains(QStringLiteral("Ui/proxyPassword")));
    EXPECT_EQ(raw->value(QStringLiteral("Core/brandOnly")), QVariant(7));
    EXPECT_EQ(raw->value(QStringLiteral("Ui/jpegQuality")).userType(), int(QMetaType::Int));
}

TEST_F(BrandDefaultsTest, WithoutABrandFileOnlyTheOcrLanguagesAreSet)
{
    m_environment.setLocale(std::nullopt, "en_US.UTF-8");
    ConfigUi().set(configUi::jpegQuality, 50);
    ConfigGlobal().restoreUserSettingsToDefault();
    EXPECT_EQ(ConfigUi().jpegQuality(), 50);
    EXPECT_EQ(ConfigUi().ocrLanguages(), QStringList{"English"});
}

TEST_F(BrandDefaultsTest, ASkinNameThatLeavesItsFolderReadsNoBrand)
{
    writeBrand(QStringLiteral("blue"), {{QStringLiteral("Ui/jpegQuality"), 80}});
    useSkin(QStringLiteral("../Quillpad/blue"));
    ConfigGlobal().restoreUserSettingsToDefault();
    EXPECT_EQ(ConfigUi().jpegQuality(), 100);
    EXPECT_EQ(ConfigUi().ocrLanguages(), (QStringList{"German", "English"}));
}

TEST_F(BrandDefaultsTest, ARestoreIntoAStoreThatCannotBeWrittenIsReported)
{
    writeBrand(QStringLiteral("def"), {{QStringLiteral("Ui/jpegQuality"), 80}});
    blockUserStore();
    EXPECT_NE(attributeError([] {
        ConfigGlobal().restoreUserSettingsToDefault();
    }).find("Cannot write the brand defaults into the settings store"),
        std::string::npos);
}

TEST_F(BrandDefaultsTest, ClearResetsTheMachineKeys)
{
    {
        ConfigGlobal machine;
        machine.set(configGlobal::skinName, QStringLiteral("blue"));
        machine.set(configGlobal::loadDefaultSkin, true);
        machine.set(configGlobal::activeOcr, QStringLiteral("ocr.engine"));
        EXPECT_EQ(machine.skinName(), QStringLiteral("blue"));
        EXPECT_TRUE(machine.loadDefaultSkin());
        machine.clear();
    }
    ConfigGlobal machine;
    EXPECT_EQ(machine.skinName(), QStringLiteral("def"));
    EXPECT_FALSE(machine.loadDefaultSkin());
    EXPECT_EQ(machine.activeOcr(), QString());
    EXPECT_TRUE(machine.getFileName().startsWith(machineFolder())) << qPrintable(machine.getFileName());
    EXPECT_TRUE(ConfigUi().getFileName().startsWith(userFolder()));
}
