/*
 * Stores one output's format, path and texts, and gives an empty string when there is no text.
 */
#include "ocrgate/OcrResult.h"

#include <utility>

OcrResult::OcrResult(Ocr::EFormat format, QString pathToFile, QStringList texts)
    : m_format(format)
    , m_pathToFile(std::move(pathToFile))
    , m_texts(std::move(texts))
{
}

QString OcrResult::getFirstText() const
{
    return m_texts.isEmpty() ? QString() : m_texts.first();
}
