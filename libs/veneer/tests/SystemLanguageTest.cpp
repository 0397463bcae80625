/*
 * Checks how the locale environment variables are turned into a language preference and into the
 * name of the default OCR language. Each case sets the variables through an EnvironmentVariables
 * object and then calls the function in the same process, so both functions have to follow the
 * environment as it stands at the call.
 */
#include "veneer/SystemLanguage.h"
#include "EnvironmentVariables.h"

#include <gtest/gtest.h>

TEST(SystemLanguage, ThePreferenceComesFromTheLocaleEnvironment)
{
    // LANGUAGE may hold a list, and its first entry wins over LANG: pt_BR:en gives pt-br. A script
    // modifier moves between language and region, so sr_RS@latin becomes sr-latn-rs.
    const struct {
        std::optional<std::string> language;
        std::optional<std::string> lang;
        const char* preference;
    } cases[] = {
        {std::nullopt, "de_DE.UTF-8", "de-de"},
        {"pt_BR:en", "de_DE.UTF-8", "pt-br"},
        {std::nullopt, "sr_RS@latin", "sr-latn-rs"},
        // Chinese by script, as the interface and OCR languages are chosen.
        {std::nullopt, "zh_CN.UTF-8", "zh-hans"},
        {std::nullopt, "zh_CN", "zh-hans"},
        {std::nullopt, "zh_SG.GB18030", "zh-hans"},
        {std::nullopt, "zh_TW.UTF-8", "zh-hant"},
        {std::nullopt, "zh_HK", "zh-hant"},
        {"zh_TW:en", "de_DE.UTF-8", "zh-hant"},
        {std::nullopt, "zh", "zh"},
        {"fr", "C", ""}, // LANGUAGE does not count under the C locale
        {std::nullopt, "POSIX", ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang.value_or("(unset)") + " / " + c.language.value_or("(unset)"));
        EnvironmentVariables environment;
        environment.setLocale(c.language, c.lang);
        EXPECT_EQ(mac::getMacUserLanguage(), QString::fromLatin1(c.preference));
    }
    // The variables pile up here: LC_MESSAGES overrides the LANG set before it, then LC_ALL
    // overrides both.
    EnvironmentVariables environment;
    environment.setLocale(std::nullopt, "en_US.UTF-8");
    environment.set("LC_MESSAGES", "nl_BE.UTF-8");
    EXPECT_EQ(mac::getMacUserLanguage(), QStringLiteral("nl-be"));
    environment.set("LC_ALL", "it_IT.UTF-8");
    EXPECT_EQ(mac::getMacUserLanguage(), QStringLiteral("it-it"));
}

TEST(SystemLanguage, TheDefaultOcrLanguageTakesTheFirstMatchingRule)
{
    // haw_US and ha_NG start with the same two letters, so comparing just those would confuse
    // Hawaiian with Hausa. Locales without a rule of their own, such as fa_IR or a bare zh, end at
    // English.
    const struct {
        const char* locale;
        const char* ocr;
    } cases[] = {
        {"de_AT", "German"},
        {"de_CH", "SwissGerman"},
        {"nl_NL", "Dutch"},
        {"nl_BE", "DutchBelgian"},
        {"pt_PT", "PortugueseStandard"},
        {"pt_BR", "PortugueseBrazilian"},
        {"haw_US", "Hawaiian"},
        {"ha_NG", "Hausa"},
        {"en_US", "English"},
        {"en_AU", "English"},
        {"en_GB", "British"},
        {"zh_TW", "ChineseTaiwan"},
        {"zh_CN", "ChinesePRC"},
        {"zh", "English"},
        {"uz_UZ", "English"},
        {"uz_UZ@cyrillic", "UzbekCyrillic"},
        {"fa_IR", "English"},
        {"hi_IN", "English"},
        {"ko_KR.UTF-8", "Korean"},
        {"C", "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EnvironmentVariables environment;
        environment.setLocale(std::nullopt, std::string(c.locale));
        EXPECT_EQ(mac::getDefaultOcrLanguage(), QString::fromLatin1(c.ocr));
    }
}
