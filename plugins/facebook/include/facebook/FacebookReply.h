#pragma once

#include <QMap>
#include <QString>

// A reply of the Graph API as the window reads it: the top-level members of
// the reply's JSON object whose values are strings or numbers, by name. A
// member whose name holds "error" ends the walk and stands in the map with
// the text "An error occured"; members read before it stay. Numbers are
// kept as 32-bit integers (fraction dropped, wrapped modulo 2^32); arrays,
// objects, booleans and null are left out; text that is not a JSON object
// gives an empty map. Nothing of the reply's content is logged.
namespace FacebookReply {

using Reply = QMap<QString, QString>;

inline const QString kErrorUnknown = QStringLiteral("An error occured");

void parse(Reply& reply, const QString& text);

} // namespace FacebookReply
