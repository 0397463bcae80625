#pragma once

#include <QString>

// The extension's stored values, read from and written to its settings store
// afresh on every call.
namespace GoogleTranslate {

QString inLanguage(); // "auto" when nothing is stored
QString outLanguage(); // "en_US" when nothing is stored
QString translatorPage();
// False when the store cannot be written.
bool storeLanguages(const QString& in, const QString& out);

// The translator's code of a locale code: "zh_TW" -> "zh-TW", "de_DE" -> "de".
QString translatorCode(const QString& locale);

} // namespace GoogleTranslate
