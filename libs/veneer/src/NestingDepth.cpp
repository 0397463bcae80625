/*
 * Measures how deeply XML or JSON text is nested and stops at the first level beyond a limit,
 * without building a document tree.
 */
#include "veneer/NestingDepth.h"

#include <QXmlStreamReader>

namespace pb_utilities {

bool xmlNestingWithin(const QByteArray& xml, int maxDepth)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // With maxDepth 2, "<a><b/></a>" passes, while a third open element returns false at
            // once.
            if (++depth > maxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A parse error also ends the loop, so the answer covers only what was read before it.
    return true;
}

bool jsonNestingWithin(const QByteArray& json, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : json) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string. Brackets inside strings do not count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                return false;
            break;
        case ']':
        case '}':
            // Kinds of brackets are not matched with each other; this counts levels and does not
            // validate.
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace pb_utilities
