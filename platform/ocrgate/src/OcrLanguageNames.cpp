/*
 * Translates between Tesseract's language codes and the language names callers use, both ways from
 * one table. Each lookup walks the table from the top and returns the first exact match, so codes
 * and names must both stay unique for a translation there and back to give the same value.
 */
#include "OcrLanguageNames.h"

namespace ocrgate {

namespace {

// Both strings are read as Latin-1, so entries must stay within it.
struct CodeName {
    const char* code;
    const char* name;
};

// Trained-data codes and the vocabulary names of the recognition languages.
const CodeName kLanguages[] = {
    {"afr", "Afrikaans"},
    {"sqi", "Albanian"},
    {"ara", "Arabic"},
    {"eus", "Basque"},
    {"bel", "Belarusian"},
    {"bul", "Bulgarian"},
    {"cat", "Catalan"},
    {"chi_sim", "ChinesePRC"},
    {"chi_tra", "ChineseTaiwan"},
    {"hrv", "Croatian"},
    {"ces", "Czech"},
    {"dan", "Danish"},
    {"nld", "Dutch"},
    {"eng", "English"},
    {"est", "Estonian"},
    {"fin", "Finnish"},
    {"fra", "French"},
    {"glg", "Galician"},
    {"deu", "German"},
    {"ell", "Greek"},
    {"heb", "Hebrew"},
    {"hun", "Hungarian"},
    {"isl", "Icelandic"},
    {"ind", "Indonesian"},
    {"gle", "Irish"},
    {"ita", "Italian"},
    {"jpn", "Japanese"},
    {"kor", "Korean"},
    {"lat", "Latin"},
    {"lav", "Latvian"},
    {"lit", "Lithuanian"},
    {"mkd", "Macedonian"},
    {"msa", "Malay"},
    {"nor", "Norwegian"},
    {"pol", "Polish"},
    {"por", "PortugueseStandard"},
    {"ron", "Romanian"},
    {"rus", "Russian"},
    {"srp", "Serbian"},
    {"slk", "Slovak"},
    {"slv", "Slovenian"},
    {"spa", "Spanish"},
    {"swe", "Swedish"},
    {"tha", "Thai"},
    {"tur", "Turkish"},
    {"ukr", "Ukrainian"},
    {"vie", "Vietnamese"},
    {"cym", "Welsh"},
};

} // namespace

// Case matters: "deu" gives "German", "DEU" an empty string, as does a code not in the table.
QString languageNameOfCode(const QString& code)
{
    for (const CodeName& language : kLanguages)
        if (code == QLatin1String(language.code))
            return QString::fromLatin1(language.name);
    return QString();
}

// Takes the table's own spelling: "ChinesePRC" gives "chi_sim", but "Chinese" gives an empty
// string.
QString codeOfLanguageName(const QString& name)
{
    for (const CodeName& language : kLanguages)
        if (name == QLatin1String(language.name))
            return QString::fromLatin1(language.code);
    return QString();
}

} // namespace ocrgate
