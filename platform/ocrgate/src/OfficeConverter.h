#pragma once

#include "ocrgate/OcrFormat.h"

#include <QString>
#include <QTemporaryDir>

#include <QList>
#include <QStringList>

#include <map>
#include <memory>

namespace ocrgate {

// Writes the office formats (Word 97 document, Excel 97 and 2007 workbooks,
// Excel 2003 XML) with the office suite's converter run headless. Each
// format's converter runs under a profile of its own, made on first use and
// kept while this object lives, so that it neither touches nor waits for
// the user's office profile and the formats of a page convert side by side;
// a run that outlasts the time-out is killed. Lives on the OCR worker
// thread; not thread-safe.
class OfficeConverter {
public:
    // The formats this converter writes.
    static constexpr int kFormats = Ocr::Format_Doc | Ocr::Format_Xls | Ocr::Format_Xml | Ocr::Format_Xlsx;

    // The converter program on PATH ("soffice"), empty when there is none.
    static QString findProgram();

    explicit OfficeConverter(QString program, int timeoutMs = 120000);
    ~OfficeConverter();

    struct Job {
        QString source; // HTML for the document, CSV for the workbooks
        Ocr::EFormat format;
        QString target;
    };
    // Converts each job's source into its format, written to its target,
    // all at once; for each job the empty string, or what went wrong.
    QStringList convert(const QList<Job>& jobs);
    QString convert(const QString& source, Ocr::EFormat format, const QString& target);

private:
    struct Run;
    QString start(const Job& job, Run& run);
    QString finish(const Job& job, Run& run, int remainingMs);

    const QString m_program;
    const int m_timeoutMs;
    std::map<Ocr::EFormat, std::unique_ptr<QTemporaryDir>> m_profiles;
};

} // namespace ocrgate
