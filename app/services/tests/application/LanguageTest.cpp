/*
 * Checks that loading a language without a translation warns and still sets the layout direction,
 * and that the crash handler holder replaces and drops its handler. The language passes through
 * the stored settings, as loadLanguage() takes no argument.
 */
#include "ApplicationFixture.h"

#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

using namespace System;

namespace {
class Language : public ApplicationFixture { };
} // namespace

// No translation is built into these tests, so every language falls back to
// English; the layout still follows the configured language.
TEST_F(Language, AMissingTranslationFallsBackToEnglishButKeepsTheLanguagesDirection)
{
    CustomApplication& app = makeApp();
    const struct {
        QString language;
        Qt::LayoutDirection direction;
    } cases[] = {
        {QStringLiteral("ar_SA"), Qt::RightToLeft},
        {QStringLiteral("he_IL"), Qt::RightToLeft},
        {QStringLiteral("de_DE"), Qt::LeftToRight},
    };
    for (const auto& c : cases) {
        // Must be set before loadLanguage(), which picks the value up from the settings.
        pb_utilities::ConfigUi().set(configUi::language, c.language);
        app.loadLanguage();
        EXPECT_EQ(QGuiApplication::layoutDirection(), c.direction) << c.language.toStdString();
        // Warnings pile up over the cases, so only the last one belongs to this language.
        EXPECT_TRUE(messages(QtWarningMsg)
                        .last()
                        .startsWith(QStringLiteral("Error loading translation. Missing file")));
        EXPECT_TRUE(messages(QtWarningMsg).last().contains(c.language));
    }
}

TEST(CrashHandlerHolder, InstallReplacesTheHandlerAndResetDropsIt)
{
    CrashHandlerHolder holder;
    EXPECT_EQ(holder.get(), nullptr);
    CrashHandlerHolder::install(holder, QStringLiteral("/tmp/dumps"));
    ASSERT_NE(holder.get(), nullptr);
    EXPECT_TRUE(holder.get()->writeMinidump());
    // Installing over an existing handler must work. The new one may get the old one's address, so
    // the pointers are not compared.
    CrashHandlerHolder::install(holder, QStringLiteral("/tmp/dumps"));
    EXPECT_NE(holder.get(), nullptr);
    CrashHandlerHolder::reset(holder);
    EXPECT_EQ(holder.get(), nullptr);
}
