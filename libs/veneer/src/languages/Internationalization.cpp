#include "veneer/languages/Internationalization.h"

#include "veneer/SystemLanguage.h"

namespace {

const SkinLanguageSource* g_skinSource = nullptr;

// The partner edition with this skin offers no Traditional Chinese.
const QLatin1String kPartnerSkinWithoutTraditionalChinese("KYE");
const QLatin1String kTraditionalChinese("zh_TW");
const QLatin1String kFallbackLocale("en_US");

QString defaultLanguageSetting();

} // namespace

void Internationalization::setSkinSource(const SkinLanguageSource* source)
{
    g_skinSource = source;
}

QVector<AppLanguage> Internationalization::languageTable(const QString& skinId)
{
    struct Row {
        const char* locale;
        const char* englishName;
        const char* nativeName;
    };
    static const Row kRows[] = {
        {"en_US", "English", "English"},
        {"ar_SA", "Arabic", "العربية"},
        {"zh_CN", "Chinese Simplified", "简体中文"},
        {"zh_TW", "Chinese Traditional", "繁體中文"},
        {"cs_CZ", "Czech", "Česká"},
        {"nl_NL", "Dutch", "Nederlands"},
        {"fi_FI", "Finnish", "Suomi"},
        {"fr_FR", "French", "Français"},
        {"de_DE", "German", "Deutsch"},
        {"el_GR", "Greek", "Ελληνικά"},
        {"hu_HU", "Hungarian", "Magyar"},
        {"it_IT", "Italian", "Italiano"},
        {"ja_JP", "Japanese", "日本語"},
        {"ko_KR", "Korean", "한국어"},
        {"pl_PL", "Polish", "Polski"},
        {"pt_BR", "Portuguese", "Português"},
        {"ru_RU", "Russian", "Русский"},
        {"sk_SK", "Slovak", "Slovenčina"},
        {"es_ES", "Spanish", "Español"},
        {"sv_SE", "Swedish", "Svenska"},
        {"tr_TR", "Turkish", "Türkçe"},
        {"uk_UA", "Ukrainian", "Українська"},
    };
    const bool withTraditionalChinese = skinId != kPartnerSkinWithoutTraditionalChinese;
    QVector<AppLanguage> table;
    for (const Row& row : kRows) {
        if (!withTraditionalChinese && QLatin1String(row.locale) == kTraditionalChinese)
            continue;
        table.push_back({QString::fromLatin1(row.locale), QString::fromLatin1(row.englishName),
            QString::fromUtf8(row.nativeName)});
    }
    return table;
}

QVector<AppLanguage>& Internationalization::allLanguages()
{
    static QVector<AppLanguage> languages;
    if (languages.isEmpty())
        languages = languageTable(g_skinSource ? g_skinSource->skinId() : QString());
    return languages;
}

QVector<AppLanguage> Internationalization::offeredBy(
    const QVector<AppLanguage>& table, const QStringList& skinLocales)
{
    if (skinLocales.isEmpty())
        return table;
    const QString english = defaultLanguageSetting();
    QVector<AppLanguage> offered;
    for (const AppLanguage& language : table) {
        if (skinLocales.contains(language.locale) || language.locale == english)
            offered.push_back(language);
    }
    return offered;
}

QVector<AppLanguage>& Internationalization::supportedLanguages()
{
    static QVector<AppLanguage> languages;
    QStringList skinLocales = g_skinSource ? g_skinSource->locales() : QStringList();
    skinLocales.removeAll(QString());
    for (const AppLanguage& language : offeredBy(allLanguages(), skinLocales)) {
        if (!languages.contains(language))
            languages.push_back(language);
    }
    return languages;
}

bool Internationalization::compareLanguages(const QString& locale, const QString& systemLanguage)
{
    const QString language = systemLanguage.left(2);
    if (language == QLatin1String("zh"))
        return false;
    return locale.startsWith(language);
}

QString Internationalization::chooseUiLanguage(
    const QVector<AppLanguage>& languages, const QString& systemLanguage)
{
    for (const AppLanguage& language : languages) {
        if (compareLanguages(language.locale, systemLanguage)
            || (systemLanguage == QLatin1String("zh-hans") && language.locale == QLatin1String("zh_CN"))
            || (systemLanguage == QLatin1String("zh-hant") && language.locale == QLatin1String("zh_TW")))
            return language.locale;
    }
    return kFallbackLocale;
}

QString Internationalization::getUiLanguage()
{
    return chooseUiLanguage(supportedLanguages(), mac::getMacUserLanguage());
}

namespace {

// The default of the user setting language: the language always offered.
QString defaultLanguageSetting()
{
    return kFallbackLocale;
}

} // namespace
