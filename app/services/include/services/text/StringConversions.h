#pragma once

#include <QString>

#include <string>

// Conversions between QString and standard and wide strings. Wide strings
// hold 32-bit code points: a UTF-16 surrogate pair becomes one element, every
// other unit (an unpaired surrogate too) is copied unchanged.
namespace Utilities {

QString wCharArray2qstring(const wchar_t* array, int size);
QString wstring2qstring(const std::wstring& s);
// Writes the code points of text to out, which has room for text.size()
// elements; no terminator. Returns the number written.
int copyQStringToWCharArray(const QString& text, wchar_t* out);
std::wstring qstring2wstring(const QString& text);
std::string qstring2string_utf8(const QString& text);

// In place: every a becomes b and every b becomes a.
void swapCharsInString(QString& text, char a, char b);

} // namespace Utilities
