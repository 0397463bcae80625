#pragma once

#include "ocrgate/OcrGateExport.h"

#include <QString>

namespace Ocr {

// Output formats, one bit each; masks of them travel as int.
enum EFormat {
    Format_None = 0,
    Format_Text = 1,
    Format_Doc = 2,
    Format_Html = 4,
    Format_Pdf = 8,
    Format_Xls = 16,
    Format_Xml = 32,
    Format_Xlsx = 0x100000,
};

// Order in which queued tasks are read: higher first, equal ones in the
// order they were sent.
enum EPriority {
    Priority_Normal = 0,
    Priority_High = 1,
};

// Every format bit above, ORed.
constexpr int kAllFormats
    = Format_Text | Format_Doc | Format_Html | Format_Pdf | Format_Xls | Format_Xml | Format_Xlsx;

// The usual file suffix of a format ("txt", "pdf", ...), empty for none.
OCRGATE_EXPORT QString formatSuffix(EFormat format);

} // namespace Ocr
