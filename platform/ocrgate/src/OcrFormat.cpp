/*
 * Maps a single format bit to its file suffix, without a dot.
 */
#include "ocrgate/OcrFormat.h"

namespace Ocr {

QString formatSuffix(EFormat format)
{
    switch (format) {
    case Format_Text:
        return QStringLiteral("txt");
    case Format_Doc:
        return QStringLiteral("doc");
    case Format_Html:
        return QStringLiteral("html");
    case Format_Pdf:
        return QStringLiteral("pdf");
    case Format_Xls:
        return QStringLiteral("xls");
    case Format_Xml:
        return QStringLiteral("xml");
    case Format_Xlsx:
        return QStringLiteral("xlsx");
    case Format_None:
        break;
    }
    // Also reached by a mask of several bits: 3 (text and doc) matches no case and gives an empty
    // string.
    return QString();
}

} // namespace Ocr
