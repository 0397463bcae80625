#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// The OCR languages of the user setting "ocrLanguages" are names of the
// text-recognition vocabulary ("English", "German", "PortugueseBrazilian",
// "ChinesePRC"); the OCR library offers some of them.
namespace shell {

// What the OCR library offers. The library's dispatcher answers it once it
// is there; until then one of the two below stands in.
class OfferedOcrLanguages {
public:
    virtual ~OfferedOcrLanguages() = default;
    // The languages that can be recognised now; empty when none can (or it
    // is not known yet).
    virtual QStringList offeredOcrLanguages() const = 0;
};

// A given list, for tests and for a library that reports its own.
class FixedOcrLanguages : public OfferedOcrLanguages {
public:
    explicit FixedOcrLanguages(QStringList languages)
        : m_languages(std::move(languages))
    {
    }
    QStringList offeredOcrLanguages() const override { return m_languages; }

private:
    QStringList m_languages;
};

// The languages of the text-recognition engine's installed trained data:
// each "<code>.traineddata" file of the tessdata folder whose code has a
// name in the vocabulary ("eng" English, "deu" German, "por"
// PortugueseStandard, "chi_sim" ChinesePRC, ...); files without one (such as
// the script detector "osd") are passed over. Sorted by name.
class TessdataOcrLanguages : public OfferedOcrLanguages {
public:
    // TESSDATA_PREFIX when it is set, else the engine's installed folder.
    TessdataOcrLanguages();
    explicit TessdataOcrLanguages(QString tessdataFolder);

    QString folder() const { return m_folder; }
    QStringList offeredOcrLanguages() const override;

    // The vocabulary name of a trained-data code; empty when there is none.
    static QString languageOfCode(const QString& code);

private:
    QString m_folder;
};

// Cuts the stored "ocrLanguages" to the offered languages (exact,
// case-sensitive names; empty entries go too), keeping their order, and
// stores the result only when something was cut, so a setting that is
// already sound is never written. Returns the languages to hand to the OCR
// library.
//
// Nothing is cut while nothing is offered: an OCR library that is not ready
// yet must not wipe the user's choice. When none of the configured
// languages is offered, the result is the system's default OCR language,
// else "English", else the first offered language, rather than an empty
// list that recognises nothing. A stored value that cannot be read is
// logged on "Ui.Demo" and left as it is (the fallback language is
// returned); a store that cannot be written is logged and the cut list is
// returned all the same.
QStringList keepOfferedOcrLanguages(const OfferedOcrLanguages& offered);

} // namespace shell
