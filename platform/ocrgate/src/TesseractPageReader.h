#pragma once

#include "ocrgate/OcrTask.h"

#include <QString>

#include <memory>

namespace tesseract {
class TessBaseAPI;
}

namespace ocrgate {

class OfficeConverter;

// Reads one page with Tesseract and writes the requested outputs. Lives on
// the dispatcher's worker thread; not thread-safe.
class TesseractPageReader {
public:
    // Formats Tesseract's own renderers write.
    static constexpr int kRenderedFormats = Ocr::Format_Text | Ocr::Format_Html | Ocr::Format_Pdf;

    // `officeProgram` is the office converter that writes the office
    // formats; without one they are not written.
    explicit TesseractPageReader(QString dataFolder, QString officeProgram = QString());
    ~TesseractPageReader();

    // Loads the languages, "+"-joined trained-data codes ("eng+deu"); false
    // (the reader then has none) when one cannot be loaded.
    bool load(const QString& codes);

    struct Outcome {
        QMap<Ocr::EFormat, OcrResult> results;
        QString error;
    };
    Outcome read(const OcrTask& task);

private:
    const QString m_dataFolder;
    QString m_codes;
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::unique_ptr<OfficeConverter> m_office;
};

} // namespace ocrgate
