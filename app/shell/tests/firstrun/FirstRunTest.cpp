#include "shell/firstrun/FirstRun.h"

#include "FirstRunFixture.h"
#include "testsupport/RecordingAppender.h"
#include "veneer/ConfigUi.h"

#include <QStringList>

using shell::applyFirstRunDefaults;
using shell::validateInterfaceLanguage;

namespace {

QVector<AppLanguage> languages(const QStringList& locales)
{
    QVector<AppLanguage> result;
    for (const QString& locale : locales)
        result.append({locale, locale + QStringLiteral(" (English)"), locale + QStringLiteral(" (native)")});
    return result;
}

const QStringList kWithGerman{QStringLiteral("en_US"), QStringLiteral("de_DE"), QStringLiteral("fr_FR")};
const QStringList kWithoutGerman{QStringLiteral("en_US"), QStringLiteral("fr_FR")};

} // namespace

TEST_F(FirstRunFixture, TheInterfaceLanguageIsKeptOnlyWhenItContainsAnOfferedLocale)
{
    struct Case {
        std::optional<QString> stored; // nothing stored when empty
        QStringList offered;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, kWithGerman, QStringLiteral("en_US")},
        {QStringLiteral("de_DE"), kWithGerman, QStringLiteral("de_DE")},
        {QStringLiteral("de_DE"), kWithoutGerman, QStringLiteral("en_US")},
        {QStringLiteral("xxde_DE"), kWithGerman, QStringLiteral("xxde_DE")}, // contains an offered code
        {QStringLiteral("EN_US"), kWithGerman, QStringLiteral("en_US")}, // the test is case-sensitive
        {QString(), kWithGerman, QStringLiteral("en_US")},
        {QStringLiteral("de"), kWithGerman, QStringLiteral("en_US")},
        {QStringLiteral("fr_FR"), QStringList(), QStringLiteral("en_US")}, // nothing offered
    };
    for (const Case& c : cases) {
        const std::string what = c.stored ? c.stored->toStdString() : std::string("(absent)");
        rawStore(QSettings::UserScope)->clear();
        if (c.stored)
            store(QStringLiteral("language"), *c.stored);
        validateInterfaceLanguage(languages(c.offered));
        EXPECT_EQ(stored(QStringLiteral("language")).toString(), c.expected) << what;
    }
}

TEST_F(FirstRunFixture, AFirstRunRegistersLaunchAtLoginAndTakesTheBrandDefaultsButNotItsLanguage)
{
    writeBrand(
        {{QStringLiteral("Ui/jpegQuality"), 80}, {QStringLiteral("Ui/language"), QStringLiteral("de_DE")}});
    LaunchAtLoginHelper launch(launchController());
    applyFirstRunDefaults(launch, languages(kWithGerman));

    EXPECT_TRUE(launch.isEnabled());
    EXPECT_EQ(pb_utilities::ConfigUi().jpegQuality(), 80);
    EXPECT_EQ(stored(QStringLiteral("language")).toString(), QStringLiteral("en_US"));
    // Only the normal end of the first run clears the flag: a crash before
    // it repeats the step at the next start.
    EXPECT_TRUE(pb_utilities::ConfigUi().isFirstRun());
    EXPECT_FALSE(stored(QStringLiteral("isFirstRun")).isValid());
    ASSERT_TRUE(launch.disable());
    applyFirstRunDefaults(launch, languages(kWithGerman));
    EXPECT_TRUE(launch.isEnabled());
}

TEST_F(FirstRunFixture, ALaterRunLeavesLoginAndSettingsAloneAndStillChecksTheLanguage)
{
    writeBrand({{QStringLiteral("Ui/jpegQuality"), 80}});
    store(QStringLiteral("isFirstRun"), false);
    store(QStringLiteral("jpegQuality"), 55);
    store(QStringLiteral("language"), QStringLiteral("de_DE"));
    LaunchAtLoginHelper launch(launchController());
    applyFirstRunDefaults(launch, languages(kWithoutGerman));

    EXPECT_FALSE(launch.isEnabled());
    EXPECT_EQ(pb_utilities::ConfigUi().jpegQuality(), 55);
    EXPECT_EQ(stored(QStringLiteral("language")).toString(), QStringLiteral("en_US"));
}

TEST_F(FirstRunFixture, AnUnreadableFirstRunFlagIsLoggedAndTheStartGoesOn)
{
    store(QStringLiteral("isFirstRun"), QStringLiteral("perhaps"));
    store(QStringLiteral("language"), QStringLiteral("xx_XX"));
    testsupport::RecordedLogger log("Ui.Demo");
    LaunchAtLoginHelper launch(launchController());
    applyFirstRunDefaults(launch, languages(kWithGerman));

    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(stored(QStringLiteral("isFirstRun")).toString(), QStringLiteral("perhaps")) << "bad value lost";
    EXPECT_EQ(stored(QStringLiteral("language")).toString(), QStringLiteral("en_US"));
}
