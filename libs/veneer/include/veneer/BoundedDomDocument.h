#pragma once

#include "veneer/NestingDepth.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QIODevice>
#include <QString>

namespace pb_utilities {

// QDomDocument::setContent() for a document from outside: one that nests
// deeper than kMaxDocumentDepth is refused with a message before the DOM
// reader, which recurses once per level, sees it. Header only, so that only
// the modules that read DOM documents need Qt's XML module.
inline bool setBoundedContent(QDomDocument& document, const QByteArray& xml, QString* message = nullptr)
{
    if (!xmlNestingWithin(xml)) {
        if (message)
            *message = QCoreApplication::translate("pb_utilities", "The document nests too deep.");
        return false;
    }
    return document.setContent(xml, false, message);
}

// A document already decoded to text (its encoding declaration is not read
// again).
inline bool setBoundedContent(QDomDocument& document, const QString& xml, QString* message = nullptr)
{
    if (!xmlNestingWithin(xml.toUtf8())) {
        if (message)
            *message = QCoreApplication::translate("pb_utilities", "The document nests too deep.");
        return false;
    }
    return document.setContent(xml, false, message);
}

inline bool setBoundedContent(QDomDocument& document, QIODevice& input, QString* message = nullptr)
{
    return setBoundedContent(document, input.readAll(), message);
}

} // namespace pb_utilities
