#pragma once

#include "veneer/VeneerExport.h"

#include <QByteArray>

namespace pb_utilities {

// How deep the documents from outside (package and skin descriptions, update
// records, the share services' replies) may nest. Qt's document readers and
// RapidJSON recurse once per level, so a reply nesting a few hundred
// thousand levels runs the stack out; none of these documents needs more
// than a handful of levels.
constexpr int kMaxDocumentDepth = 64;

// True when no element of the XML nests deeper than maxDepth. The count is a
// flat pass of QXmlStreamReader, so it runs before any reader that recurses;
// a document that is not well-formed counts up to its first error and is
// left for the real reader to refuse.
VENEER_EXPORT bool xmlNestingWithin(const QByteArray& xml, int maxDepth = kMaxDocumentDepth);

// True when no array or object of the JSON text nests deeper than maxDepth
// (brackets inside strings do not count).
VENEER_EXPORT bool jsonNestingWithin(const QByteArray& json, int maxDepth = kMaxDocumentDepth);

} // namespace pb_utilities
