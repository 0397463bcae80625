#pragma once

#include <QString>

namespace ocrgate {

// The language name the program uses ("English") for a trained-data code
// ("eng"), and back; empty for a code or name without a counterpart.
QString languageNameOfCode(const QString& code);
QString codeOfLanguageName(const QString& name);

} // namespace ocrgate
