/*
 * Decodes the input as UTF-8, reads it as XML with bounded nesting and looks up elements by tag
 * name.
 */
#include "FlickrFuzzEntries.h"

#include "veneer/BoundedDomDocument.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QString>

namespace qpfuzz {

bool flickrReply(const std::uint8_t* data, std::size_t size)
{
    // The window has the reply as text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QDomDocument document;
    // Refused input counts as a pass; only a document that was read has to keep to the bound
    // checked at the end.
    if (!pb_utilities::setBoundedContent(document, text))
        return true;
    for (const char* tag : {"err", "photoid", "frob", "token", "user"}) {
        const QDomNodeList found = document.elementsByTagName(QString::fromLatin1(tag));
        if (!found.isEmpty()) {
            const QDomElement first = found.item(0).toElement();
            // The results are dropped: the calls only exercise the reading of text and attributes,
            // present or not.
            first.text();
            first.attribute(QStringLiteral("msg"));
            first.attribute(QStringLiteral("username"));
        }
    }
    return pb_utilities::xmlNestingWithin(text.toUtf8());
}

} // namespace qpfuzz
