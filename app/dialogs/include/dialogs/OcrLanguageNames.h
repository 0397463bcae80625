#pragma once

#include <QMap>
#include <QString>

namespace dialogs {

// The readable name of each OCR language identifier, as the OCR library
// spells the identifiers (ASCII, case-sensitive), in the interface language
// (the English names are the translation sources, context
// "OcrLanguageNames").
QMap<QString, QString> ocrLanguageNames();

} // namespace dialogs
