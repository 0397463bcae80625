/*
 * Follows the interface language from the built-in table to the final choice. A skin id decides
 * which table applies, the skin's locale list narrows it, and the system language picks one entry,
 * with en_US as the fallback. languageTable, offeredBy and chooseUiLanguage are tested through
 * their arguments, whereas allLanguages and supportedLanguages remember earlier calls, so their
 * tests depend on what ran before in the same process.
 */
#include "veneer/languages/Internationalization.h"
#include "../EnvironmentVariables.h"
#include "veneer/SystemLanguage.h"

#include <gtest/gtest.h>

namespace {

QStringList localesOf(const QVector<AppLanguage>& languages)
{
    QStringList locales;
    for (const AppLanguage& language : languages)
        locales << language.locale;
    return locales;
}

// Both members can be changed while the skin is installed, and the next query sees the new values.
class FakeSkin : public SkinLanguageSource {
public:
    QString id;
    QStringList offered;
    QString skinId() const override { return id; }
    QStringList locales() const override { return offered; }
};

// Installs a skin for one test and removes it again.
class ScopedSkin {
public:
    // The address of the skin is handed over, so the FakeSkin must outlive this object. The tests
    // declare the skin first, which makes it the last to be destroyed.
    explicit ScopedSkin(const FakeSkin& skin) { Internationalization::setSkinSource(&skin); }
    ~ScopedSkin() { Internationalization::setSkinSource(nullptr); }
};

} // namespace

TEST(Internationalization, TheTableHoldsEveryLanguageInOrderWithItsNames)
{
    const QVector<AppLanguage> table = Internationalization::languageTable(QStringLiteral("def"));
    ASSERT_EQ(table.size(), 22);
    EXPECT_EQ(table.first(), (AppLanguage{"en_US", "English", "English"}));
    EXPECT_EQ(table.last().locale, QStringLiteral("uk_UA"));
    const struct {
        const char* locale;
        const char* englishName;
        const char* nativeName;
    } rows[] = {
        {"ar_SA", "Arabic", "العربية"},
        {"zh_TW", "Chinese Traditional", "繁體中文"},
        {"cs_CZ", "Czech", "Česká"},
        {"de_DE", "German", "Deutsch"},
        {"pt_BR", "Portuguese", "Português"},
        {"tr_TR", "Turkish", "Türkçe"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        const AppLanguage expected{QString::fromUtf8(row.locale), QString::fromUtf8(row.englishName),
            QString::fromUtf8(row.nativeName)};
        EXPECT_TRUE(table.contains(expected));
    }
    // Simplified Chinese must stand directly before Traditional. Should both rows be missing,
    // indexOf gives -1 twice and the comparison of 0 with -1 still fails.
    EXPECT_EQ(table.indexOf(AppLanguage{"zh_CN", "Chinese Simplified", QString::fromUtf8("简体中文")}) + 1,
        table.indexOf(AppLanguage{"zh_TW", "Chinese Traditional", QString::fromUtf8("繁體中文")}));
}

TEST(Internationalization, OnlyThePartnerSkinDropsTraditionalChinese)
{
    // The id is compared with its letter case: KYE loses one of the 22 languages, kye loses none.
    const struct {
        const char* skinId;
        int size;
        bool traditionalChinese;
    } cases[] = {{"KYE", 21, false}, {"kye", 22, true}, {"", 22, true}, {"def", 22, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skinId);
        const QStringList locales
            = localesOf(Internationalization::languageTable(QString::fromLatin1(c.skinId)));
        EXPECT_EQ(locales.size(), c.size);
        EXPECT_EQ(locales.contains(QStringLiteral("zh_TW")), c.traditionalChinese);
    }
}

TEST(Internationalization, TheTableIsDecidedByTheSkinOfTheFirstCall)
{
    FakeSkin skin;
    skin.id = QStringLiteral("KYE");
    ScopedSkin active(skin);
    // The first allLanguages call in the process fixes the table. An earlier call under another
    // skin id would have kept 22 entries and broken this test.
    EXPECT_EQ(Internationalization::allLanguages().size(), 21);
    skin.id = QStringLiteral("def");
    EXPECT_EQ(Internationalization::allLanguages().size(), 21);
    // Comparing addresses shows that callers share one table instead of getting a copy each.
    EXPECT_EQ(&Internationalization::allLanguages(), &Internationalization::allLanguages());
}

TEST(Internationalization, TheSkinNarrowsTheLanguagesAndEnglishIsAlwaysOffered)
{
    // The result follows the table's order, not the skin's: de_DE, fr_FR comes back with French
    // first. Unknown locales such as xx_XX are dropped, and an empty list means no narrowing at
    // all.
    const QVector<AppLanguage> table = Internationalization::languageTable(QString());
    const struct {
        QStringList skinLocales;
        QStringList offered;
    } cases[] = {
        {{"de_DE", "fr_FR"}, {"en_US", "fr_FR", "de_DE"}},
        {{"de_DE", "xx_XX"}, {"en_US", "de_DE"}},
        {{"de_de"}, {"en_US"}}, // letter case matters
        {{" de_DE"}, {"en_US"}}, // entries are not trimmed
        {{}, localesOf(table)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skinLocales.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(localesOf(Internationalization::offeredBy(table, c.skinLocales)), c.offered);
    }
}

TEST(Internationalization, SupportedLanguagesKeepWhatEarlierSkinsOffered)
{
    FakeSkin skin;
    // The empty entry between the two locales must simply be ignored.
    skin.offered = QStringList{QStringLiteral("de_DE"), QString(), QStringLiteral("fr_FR")};
    ScopedSkin active(skin);
    EXPECT_EQ(
        localesOf(Internationalization::supportedLanguages()), (QStringList{"en_US", "fr_FR", "de_DE"}));
    // The second skin offers Italian alone, yet French and German stay because the list grows over
    // the life of the process.
    skin.offered = QStringList{QStringLiteral("it_IT")};
    EXPECT_EQ(localesOf(Internationalization::supportedLanguages()),
        (QStringList{"en_US", "fr_FR", "de_DE", "it_IT"}));
}

TEST(Internationalization, TheUserInterfaceLanguageFollowsTheSystemLanguage)
{
    const QVector<AppLanguage> all = Internationalization::languageTable(QString());
    const QVector<AppLanguage> germanSkin
        = Internationalization::offeredBy(all, QStringList{QStringLiteral("de_DE")});
    // A region without its own entry falls back to the language, so pt-pt gives pt_BR. Chinese is
    // matched by the exact codes zh-hans and zh-hant; zh, zh-hk and zh-hans-cn all end at English
    // rather than guess a script.
    const struct {
        const char* systemLanguage;
        const QVector<AppLanguage>* offered;
        const char* locale;
    } cases[] = {
        {"de", &all, "de_DE"},
        {"de-ch", &all, "de_DE"},
        {"pt", &all, "pt_BR"},
        {"pt-pt", &all, "pt_BR"},
        {"en-gb", &all, "en_US"},
        {"nb", &all, "en_US"},
        {"zh-hans", &all, "zh_CN"},
        {"zh-hant", &all, "zh_TW"},
        {"zh-hk", &all, "en_US"},
        {"zh", &all, "en_US"},
        {"zh-hans-cn", &all, "en_US"},
        {"fr", &germanSkin, "en_US"},
        {"", &all, "en_US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemLanguage);
        EXPECT_EQ(Internationalization::chooseUiLanguage(*c.offered, QString::fromLatin1(c.systemLanguage)),
            QString::fromLatin1(c.locale));
    }
    // Without zh_TW in the table, zh-hant goes to English and not to Simplified Chinese.
    const QVector<AppLanguage> partner = Internationalization::languageTable(QStringLiteral("KYE"));
    EXPECT_EQ(
        Internationalization::chooseUiLanguage(partner, QStringLiteral("zh-hant")), QStringLiteral("en_US"));
}

TEST(Internationalization, TheUserInterfaceLanguageReadsTheUsersLocale)
{
    EnvironmentVariables environment;
    const QVector<AppLanguage> all = Internationalization::languageTable(QString());
    // Runs both steps together. zh_HK.UTF-8 first becomes zh-hant and then zh_TW, although the
    // code zh-hk passed directly would have given en_US.
    for (const auto& [lang, locale] :
        {std::pair{"zh_CN.UTF-8", "zh_CN"}, std::pair{"zh_CN", "zh_CN"}, std::pair{"zh_TW.UTF-8", "zh_TW"},
            std::pair{"zh_HK.UTF-8", "zh_TW"}, std::pair{"zh_SG", "zh_CN"}, std::pair{"zh", "en_US"},
            std::pair{"de_AT.UTF-8", "de_DE"}, std::pair{"pt_PT.UTF-8", "pt_BR"}}) {
        environment.setLocale(std::nullopt, lang);
        EXPECT_EQ(
            Internationalization::chooseUiLanguage(all, mac::getMacUserLanguage()), QLatin1String(locale))
            << lang;
    }
    // getUiLanguage does the whole chain by itself. The C locale yields an empty preference, which
    // leads to en_US.
    environment.setLocale(std::nullopt, "ru_RU.UTF-8");
    EXPECT_EQ(Internationalization::getUiLanguage(), QStringLiteral("ru_RU"));
    environment.setLocale(std::nullopt, "C");
    EXPECT_EQ(Internationalization::getUiLanguage(), QStringLiteral("en_US"));
}
