/*
 * Converts between QString, wide strings and UTF-8, and swaps characters in place. Conversions to
 * wide strings are left to Logging, while the way back is done here.
 */
#include "services/text/StringConversions.h"

#include "veneer/Logger.h"

namespace Utilities {

QString wCharArray2qstring(const wchar_t* array, int size)
{
    if (!array || size <= 0)
        return QString();
    // On Linux wchar_t is 32 bits wide, so it can be read as UTF-32; with a 16-bit wchar_t this
    // cast would not hold.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(array), size);
}

QString wstring2qstring(const std::wstring& s)
{
    return wCharArray2qstring(s.data(), static_cast<int>(s.size()));
}

int copyQStringToWCharArray(const QString& text, wchar_t* out)
{
    return Logging::copyQStringToWCharArray(text, out);
}

std::wstring qstring2wstring(const QString& text)
{
    return Logging::qstring2wstring(text);
}

std::string qstring2string_utf8(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The explicit size keeps null characters inside the text.
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

void swapCharsInString(QString& text, char a, char b)
{
    const QChar first = QLatin1Char(a);
    const QChar second = QLatin1Char(b);
    for (QChar& c : text) {
        // One test or the other per character: two separate tests would swap the first kind back.
        // With 'a' and 'b', "abca" becomes "bacb".
        if (c == first)
            c = second;
        else if (c == second)
            c = first;
    }
}

} // namespace Utilities
