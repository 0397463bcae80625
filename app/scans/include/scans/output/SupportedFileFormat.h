#pragma once

#include <QList>

// The kinds of output file of a scan; signals carry them as int.
enum SupportedFileFormat {
    SupportedFileFormat_Jpeg = 1,
    SupportedFileFormat_Doc = 2,
    SupportedFileFormat_Pdf = 3,
    SupportedFileFormat_Text = 4,
    SupportedFileFormat_Excel = 5,
    SupportedFileFormat_Xml = 6,
    SupportedFileFormat_Png = 7,
};

using SupportedFileFormats = QList<SupportedFileFormat>;

// Type of a file written for a save-as by a saving thread, and by OCR.
constexpr int kSaveAsImageType = -1;
constexpr int kSaveAsOcrType = 0;
