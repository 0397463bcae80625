#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace tesseract {
class TessBaseAPI;
}

namespace ocrgate {

// The text of a recognised page as it was laid out: paragraphs of lines of
// words, in reading order.
struct RecognisedPage {
    using Line = QStringList;
    using Paragraph = QList<Line>;
    QList<Paragraph> paragraphs;
};

// The layout of the page `api` recognised last.
RecognisedPage recognisedPage(tesseract::TessBaseAPI& api);

// The page as an HTML document, one paragraph element per paragraph with
// its lines broken as on the page: what the word processor converts.
QByteArray pageAsHtml(const RecognisedPage& page);

// The page as UTF-8 comma-separated values, one row per line and one
// quoted cell per word: what the spreadsheet converts (quoted cells are
// taken as text, so a word such as "=1+1" stays a word).
QByteArray pageAsCsv(const RecognisedPage& page);

} // namespace ocrgate
