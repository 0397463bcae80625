#pragma once

#include <QMap>
#include <QString>

namespace dialogs {

// The readable English name of each OCR language identifier, as the OCR
// library spells the identifiers (ASCII, case-sensitive). The names are not
// translated: they read the same in every interface language.
QMap<QString, QString> ocrLanguageNames();

} // namespace dialogs
