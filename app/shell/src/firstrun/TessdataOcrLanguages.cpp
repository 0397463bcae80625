/*
 * Finds the available OCR languages by listing the readable *.traineddata files of one folder and
 * mapping each file's code to a vocabulary name. The folder comes from the caller or, by default,
 * from TESSDATA_PREFIX, with a fixed path behind it. The list is not cached, so each call sees the
 * folder as it is at that moment.
 */
#include "shell/firstrun/OcrLanguages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace shell {

namespace {

// Trained-data codes of the engine and the vocabulary names they stand for.
struct CodeName {
    const char* code;
    const char* name;
};

// Codes are matched whole and with case, so "chi_sim" and "srp_latn" need rows of their own, and
// the order of the rows has no effect. The names are compared with the stored setting as they
// stand: after renaming one, keepOfferedOcrLanguages() would drop it from a user's choice.
const CodeName kCodes[] = {
    {"afr", "Afrikaans"},
    {"sqi", "Albanian"},
    {"ara", "Arabic"},
    {"eus", "Basque"},
    {"bel", "Belarusian"},
    {"bos", "BosnianLatin"},
    {"bre", "Breton"},
    {"bul", "Bulgarian"},
    {"cat", "Catalan"},
    {"chi_sim", "ChinesePRC"},
    {"chi_tra", "ChineseTaiwan"},
    {"cos", "Corsican"},
    {"hrv", "Croatian"},
    {"ces", "Czech"},
    {"dan", "Danish"},
    {"nld", "Dutch"},
    {"eng", "English"},
    {"epo", "Esperanto"},
    {"est", "Estonian"},
    {"fin", "Finnish"},
    {"fra", "French"},
    {"fry", "Frisian"},
    {"gla", "GaelicScottish"},
    {"glg", "Galician"},
    {"deu", "German"},
    {"ell", "Greek"},
    {"hat", "HaitianCreole"},
    {"heb", "Hebrew"},
    {"hun", "Hungarian"},
    {"isl", "Icelandic"},
    {"ind", "Indonesian"},
    {"gle", "Irish"},
    {"ita", "Italian"},
    {"jpn", "Japanese"},
    {"jav", "Javanese"},
    {"kaz", "Kazakh"},
    {"kor", "Korean"},
    {"lat", "Latin"},
    {"lav", "Latvian"},
    {"lit", "Lithuanian"},
    {"mkd", "Macedonian"},
    {"msa", "Malay"},
    {"mlt", "Maltese"},
    {"mri", "Maori"},
    {"nor", "Norwegian"},
    {"oci", "Occitan"},
    {"pol", "Polish"},
    {"por", "PortugueseStandard"},
    {"que", "Quechua"},
    {"ron", "Romanian"},
    {"rus", "Russian"},
    {"srp", "SerbianCyrillic"},
    {"srp_latn", "SerbianLatin"},
    {"slk", "Slovak"},
    {"slv", "Slovenian"},
    {"spa", "Spanish"},
    {"sun", "Sunda"},
    {"swa", "Swahili"},
    {"swe", "Swedish"},
    {"tgl", "Tagalog"},
    {"tgk", "Tajik"},
    {"tat", "Tatar"},
    {"tha", "Thai"},
    {"ton", "Tongan"},
    {"tur", "Turkish"},
    {"ukr", "Ukrainian"},
    {"uzb", "UzbekLatin"},
    {"uzb_cyrl", "UzbekCyrillic"},
    {"vie", "Vietnamese"},
    {"cym", "Welsh"},
    {"yid", "Yiddish"},
};

QString defaultFolder()
{
    // An unset variable and an empty one both lead to the fixed folder.
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    return prefix.isEmpty() ? QStringLiteral("/usr/share/tesseract-ocr/5/tessdata") : prefix;
}

} // namespace

TessdataOcrLanguages::TessdataOcrLanguages()
    : TessdataOcrLanguages(defaultFolder())
{
}

TessdataOcrLanguages::TessdataOcrLanguages(QString tessdataFolder)
    : m_folder(std::move(tessdataFolder))
{
}

QString TessdataOcrLanguages::languageOfCode(const QString& code)
{
    for (const CodeName& entry : kCodes) {
        if (code == QLatin1String(entry.code))
            return QString::fromLatin1(entry.name);
    }
    // An empty result means the code has no row in the table.
    return QString();
}

QStringList TessdataOcrLanguages::offeredOcrLanguages() const
{
    QStringList languages;
    // A missing folder gives no files and so an empty list, which keepOfferedOcrLanguages() takes
    // as nothing on offer.
    const QFileInfoList files
        = QDir(m_folder).entryInfoList({QStringLiteral("*.traineddata")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& file : files) {
        // sizeof counts the terminating zero, hence the 1 taken off: 12 characters go, and
        // "deu.traineddata" leaves "deu".
        const QString code = file.fileName().chopped(int(sizeof(".traineddata") - 1));
        const QString language = languageOfCode(code);
        // Data without a table row, such as "osd", is no language to offer and is passed over.
        if (!language.isEmpty() && !languages.contains(language))
            languages.append(language);
    }
    // The files come ordered by code, "deu" before "eng"; sorting by name puts English before
    // German and settles which one fallbackLanguage() finds first.
    std::sort(languages.begin(), languages.end());
    return languages;
}

} // namespace shell
