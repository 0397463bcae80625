/*
 * Copies Tesseract's word results into nested paragraphs, lines and words, and writes that
 * structure out as HTML or as CSV. The writers need only the copied page, not the engine, so they
 * can run after its results are cleared.
 */
#include "RecognisedPage.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>

namespace ocrgate {

RecognisedPage recognisedPage(tesseract::TessBaseAPI& api)
{
    RecognisedPage page;
    // The iterator belongs to the caller, and is null when nothing has been recognised, which
    // gives an empty page.
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return page;
    do {
        const std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
        // In a do-while, continue goes to the Next call below, so a blank word is skipped without
        // repeating.
        if (!word || *word.get() == '\0')
            continue;
        if (page.paragraphs.isEmpty() || it->IsAtBeginningOf(tesseract::RIL_PARA))
            page.paragraphs.append(RecognisedPage::Paragraph());
        RecognisedPage::Paragraph& paragraph = page.paragraphs.last();
        if (paragraph.isEmpty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            paragraph.append(RecognisedPage::Line());
        paragraph.last() << QString::fromUtf8(word.get());
    } while (it->Next(tesseract::RIL_WORD));
    return page;
}

QByteArray pageAsHtml(const RecognisedPage& page)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Scan</title>\n</head>\n<body>\n");
    for (const RecognisedPage::Paragraph& paragraph : page.paragraphs) {
        QStringList lines;
        // Escaping comes before the line breaks are added, since their tags would otherwise turn
        // into text.
        for (const RecognisedPage::Line& line : paragraph)
            lines << line.join(QLatin1Char(' ')).toHtmlEscaped();
        html += QStringLiteral("<p>") + lines.join(QStringLiteral("<br>\n")) + QStringLiteral("</p>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

QByteArray pageAsCsv(const RecognisedPage& page)
{
    QString csv;
    for (const RecognisedPage::Paragraph& paragraph : page.paragraphs) {
        for (const RecognisedPage::Line& line : paragraph) {
            QStringList cells;
            // Each word is a copy, since replace changes it; quotes are doubled, so a"b becomes
            // "a""b".
            for (QString word : line)
                cells << QLatin1Char('"') + word.replace(QLatin1Char('"'), QStringLiteral("\"\""))
                        + QLatin1Char('"');
            csv += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
        }
    }
    return csv.toUtf8();
}

} // namespace ocrgate
