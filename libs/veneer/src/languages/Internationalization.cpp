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
    // The English names are shown translated (context "Internationalization").
    static const Row kRows[] = {
        {"en_US", QT_TRANSLATE_NOOP("Internationalization", "English"), "English"},
        {"ar_SA", QT_TRANSLATE_NOOP("Internationalization", "Arabic"), "العربية"},
        {"zh_CN", QT_TRANSLATE_NOOP("Internationalization", "Chinese Simplified"), "简体中文"},
        {"zh_TW", QT_TRANSLATE_NOOP("Internationalization", "Chinese Traditional"), "繁體中文"},
        {"cs_CZ", QT_TRANSLATE_NOOP("Internationalization", "Czech"), "Česká"},
        {"nl_NL", QT_TRANSLATE_NOOP("Internationalization", "Dutch"), "Nederlands"},
        {"fi_FI", QT_TRANSLATE_NOOP("Internationalization", "Finnish"), "Suomi"},
        {"fr_FR", QT_TRANSLATE_NOOP("Internationalization", "French"), "Français"},
        {"de_DE", QT_TRANSLATE_NOOP("Internationalization", "German"), "Deutsch"},
        {"el_GR", QT_TRANSLATE_NOOP("Internationalization", "Greek"), "Ελληνικά"},
        {"hu_HU", QT_TRANSLATE_NOOP("Internationalization", "Hungarian"), "Magyar"},
        {"it_IT", QT_TRANSLATE_NOOP("Internationalization", "Italian"), "Italiano"},
        {"ja_JP", QT_TRANSLATE_NOOP("Internationalization", "Japanese"), "日本語"},
        {"ko_KR", QT_TRANSLATE_NOOP("Internationalization", "Korean"), "한국어"},
        {"pl_PL", QT_TRANSLATE_NOOP("Internationalization", "Polish"), "Polski"},
        {"pt_BR", QT_TRANSLATE_NOOP("Internationalization", "Portuguese"), "Português"},
        {"ru_RU", QT_TRANSLATE_NOOP("Internationalization", "Russian"), "Русский"},
        {"sk_SK", QT_TRANSLATE_NOOP("Internationalization", "Slovak"), "Slovenčina"},
        {"es_ES", QT_TRANSLATE_NOOP("Internationalization", "Spanish"), "Español"},
        {"sv_SE", QT_TRANSLATE_NOOP("Internationalization", "Swedish"), "Svenska"},
        {"tr_TR", QT_TRANSLATE_NOOP("Internationalization", "Turkish"), "Türkçe"},
        {"uk_UA", QT_TRANSLATE_NOOP("Internationalization", "Ukrainian"), "Українська"},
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
