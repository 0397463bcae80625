/*
 * Works out the user's interface language from the locale variables and maps it to the name of an
 * OCR language. Variables are read through localeVariable, which uses the assignments given to
 * setSessionLocale once there are any and the process environment before that. getMacUserLanguage
 * turns the chosen locale into a lower-case tag, and getDefaultOcrLanguage looks for the first
 * table key that begins it.
 */
#include "veneer/SystemLanguage.h"

#include "veneer/SessionLocale.h"

#include <QRegularExpression>
#include <QStringList>

namespace mac {

namespace {

// First rule whose key starts the preference wins; keys with a script or
// region stand before the rule of their bare language.
struct OcrRule {
    // Lower case with hyphens, in the form tagOfLocale produces, since the comparison minds case.
    const char* key;
    const char* language;
};

// clang-format off
constexpr OcrRule kOcrRules[] = {
    {"ab", "Abkhaz"}, {"af", "Afrikaans"}, {"sq", "Albanian"}, {"hy", "ArmenianEastern"}, {"ay", "Aymara"},
    {"az-latn", "AzeriLatin"}, {"az", "AzeriCyrillic"}, {"ba", "Bashkir"}, {"eu", "Basque"}, {"be", "Belarusian"},
    {"br", "Breton"}, {"bg", "Bulgarian"}, {"ca", "Catalan"}, {"ch", "Chamorro"}, {"ce", "Chechen"},
    {"cv", "Chuvash"}, {"co", "Corsican"}, {"hr", "Croatian"}, {"cs", "Czech"}, {"da", "Danish"},
    {"nl-be", "DutchBelgian"}, {"nl", "Dutch"}, {"eo", "Esperanto"}, {"et", "Estonian"}, {"fj", "Fijian"},
    {"fi", "Finnish"}, {"fr", "French"}, {"fy", "Frisian"}, {"gd", "GaelicScottish"}, {"gl", "Galician"},
    {"lg", "Ganda"}, {"de-ch", "SwissGerman"}, {"de", "German"}, {"el", "Greek"}, {"gn", "Guarani"},
    {"haw", "Hawaiian"}, {"ha", "Hausa"}, {"hu", "Hungarian"}, {"is", "Icelandic"}, {"io", "Ido"},
    {"id", "Indonesian"}, {"ia", "Interlingua"}, {"ga", "Irish"}, {"it", "Italian"}, {"kk", "Kazakh"},
    {"ki", "Kikuyu"}, {"kg", "Kongo"}, {"ku", "Kurdish"}, {"la", "Latin"}, {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"lu", "Luba"}, {"mk", "Macedonian"}, {"mg", "Malagasy"}, {"ms", "Malay"},
    {"mt", "Maltese"}, {"mi", "Maori"}, {"mn", "Mongol"}, {"no", "Norwegian"}, {"nb", "NorwegianBokmal"},
    {"nn", "NorwegianNynorsk"}, {"ny", "Nyanja"}, {"ie", "Occidental"}, {"os", "Ossetic"}, {"pl", "Polish"},
    {"pt-br", "PortugueseBrazilian"}, {"pt", "PortugueseStandard"}, {"qu", "Quechua"}, {"ro", "Romanian"},
    {"rn", "Rundi"}, {"ru", "Russian"}, {"sm", "Samoan"}, {"sr-latn", "SerbianLatin"}, {"sr", "SerbianCyrillic"},
    {"sn", "Shona"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"so", "Somali"}, {"st", "Sotho"},
    {"es-mx", "Mexican"}, {"es", "Spanish"}, {"su", "Sunda"}, {"sw", "Swahili"}, {"sv", "Swedish"},
    {"tl", "Tagalog"}, {"ty", "Tahitian"}, {"tg", "Tajik"}, {"tt", "Tatar"}, {"to", "Tongan"},
    {"tn", "Tswana"}, {"tr", "Turkish"}, {"tk", "Turkmen"}, {"ug", "UighurLatin"}, {"uk", "Ukrainian"},
    {"uz-latn", "UzbekLatin"}, {"uz-cyrl", "UzbekCyrillic"}, {"vi", "Vietnamese"}, {"cy", "Welsh"},
    {"wo", "Wolof"}, {"yi", "Yiddish"}, {"zu", "Zulu"}, {"he", "Hebrew"}, {"th", "Thai"}, {"bi", "Bislama"},
    {"bs", "BosnianLatin"}, {"en-gb", "British"}, {"kl", "Greenlandic"}, {"ht", "HaitianCreole"},
    {"jv", "Javanese"}, {"rw", "Kinyarwanda"}, {"gv", "Manx"}, {"oc", "Occitan"}, {"sc", "Sardinian"},
    {"ar", "Arabic"}, {"zh-hans", "ChinesePRC"}, {"zh-hant", "ChineseTaiwan"}, {"ja", "Japanese"},
    {"ko", "Korean"},
};
// clang-format on

QString environment(const char* name)
{
    // Trimmed, so a value of blanks counts as unset.
    return detail::localeVariable(name).trimmed();
}

// "sr_RS@latin" or "de_CH.UTF-8" as a language tag: "sr-latn-rs", "de-ch".
// Chinese locales name their region only; the script follows from it and
// stands for it, as the Chinese interface languages are chosen by script.
QString tagOfLocale(const QString& locale)
{
    QString name = locale;
    QString modifier;
    // The modifier is taken off before the encoding: in "sr_RS.UTF-8@latin" it stands last, and
    // cutting at the dot first would lose it.
    const int at = name.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        modifier = name.mid(at + 1).toLower();
        name.truncate(at);
    }
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // The C and POSIX locales name no language. "C.UTF-8" ends here too, its encoding being gone
    // already.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QString();

    const QStringList parts
        = name.toLower().split(QRegularExpression(QStringLiteral("[_-]")), Qt::SkipEmptyParts);
    // A name made of separators only leaves no parts, and first() below needs at least one.
    if (parts.isEmpty())
        return QString();
    const QString& language = parts.first();
    const QString region = parts.size() > 1 ? parts.at(1) : QString();
    QString script;
    // A modifier decides the script before the Chinese regions are looked at: "zh_TW" has none and
    // gets "hant" from its region.
    if (modifier == QLatin1String("latin"))
        script = QStringLiteral("latn");
    else if (modifier == QLatin1String("cyrillic"))
        script = QStringLiteral("cyrl");
    else if (language == QLatin1String("zh")
        && (region == QLatin1String("cn") || region == QLatin1String("sg")))
        script = QStringLiteral("hans");
    else if (language == QLatin1String("zh")
        && (region == QLatin1String("tw") || region == QLatin1String("hk") || region == QLatin1String("mo")))
        script = QStringLiteral("hant");

    QStringList tag{language};
    if (!script.isEmpty())
        tag << script;
    // For Chinese with a derived script the region is dropped, so "zh_TW" gives "zh-hant" and
    // "zh_CN" gives "zh-hans". Elsewhere it is kept, unless it repeats the script.
    const bool chineseScript = language == QLatin1String("zh") && !script.isEmpty();
    if (!region.isEmpty() && region != script && !chineseScript)
        tag << region;
    return tag.join(QLatin1Char('-'));
}

} // namespace

QString getMacUserLanguage()
{
    // LC_ALL overrides LC_MESSAGES, which overrides LANG; the first that is not empty decides.
    QString messages = environment("LC_ALL");
    if (messages.isEmpty())
        messages = environment("LC_MESSAGES");
    if (messages.isEmpty())
        messages = environment("LANG");
    // As gettext does: LANGUAGE orders the user's languages unless the
    // messages locale is the C locale.
    const bool cLocale = messages == QLatin1String("C") || messages == QLatin1String("POSIX");
    if (!cLocale) {
        // Entries that name no language are passed over: "C:de_CH" gives "de-ch". With none
        // usable, the messages locale decides.
        for (const QString& entry : environment("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            QString tag = tagOfLocale(entry);
            if (!tag.isEmpty())
                return tag;
        }
    }
    return tagOfLocale(messages);
}

QString getDefaultOcrLanguage()
{
    // "de-ch" meets its own rule before the one for "de" and gives "SwissGerman", while "de-at"
    // falls through to "German". A tag such as "en-us", which no key begins, ends at "English", as
    // does an empty preference.
    const QString preference = getMacUserLanguage();
    if (!preference.isEmpty()) {
        for (const OcrRule& rule : kOcrRules) {
            if (preference.startsWith(QLatin1String(rule.key)))
                return QString::fromLatin1(rule.language);
        }
    }
    return QStringLiteral("English");
}

} // namespace mac

namespace mac::detail {

namespace {

struct SessionLocale {
    // Tells a session that announced an empty list from one that announced nothing; only the
    // latter falls back to the process environment.
    bool announced = false;
    QStringList assignments;
};

SessionLocale& sessionLocale()
{
    // Created on first use, so it is ready even when another unit's static initialiser asks for a
    // variable.
    static SessionLocale locale;
    return locale;
}

} // namespace

void setSessionLocale(const QStringList& assignments)
{
    // The new list replaces the earlier one whole, and nothing here switches back to the process
    // environment.
    sessionLocale().announced = true;
    sessionLocale().assignments = assignments;
}

QString localeVariable(const char* name)
{
    const SessionLocale& locale = sessionLocale();
    if (!locale.announced)
        return qEnvironmentVariable(name);
    // The equals sign belongs to the prefix, so a search for LANG does not stop at "LANGUAGE=de".
    // When a name occurs twice, the first assignment counts.
    const QString prefix = QLatin1String(name) + QLatin1Char('=');
    for (const QString& assignment : locale.assignments) {
        if (assignment.startsWith(prefix))
            return assignment.mid(prefix.size());
    }
    // A variable the session did not name counts as unset, even if the process environment has it.
    return QString();
}

} // namespace mac::detail
