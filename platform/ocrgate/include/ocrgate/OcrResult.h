#pragma once

#include "ocrgate/OcrFormat.h"

#include <QString>
#include <QStringList>

// One output of a finished task: the file written for a format (empty for a
// text-only request) and the text recognised on the page.
class OCRGATE_EXPORT OcrResult {
public:
    OcrResult() = default;
    OcrResult(Ocr::EFormat format, QString pathToFile, QStringList texts);

    Ocr::EFormat getFormat() const { return m_format; }
    QString getPathToFile() const { return m_pathToFile; }
    QStringList getTexts() const { return m_texts; }
    // The text of the first page; empty when none was recognised.
    QString getFirstText() const;

private:
    Ocr::EFormat m_format = Ocr::Format_None;
    QString m_pathToFile;
    QStringList m_texts;
};
