#pragma once

#include "veneer/ConfigProperty.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

// The XML form of a settings class, shared by both settings editions.
namespace pb_utilities::detail {

// One empty element named after the key with the attributes "default",
// "user", "type", "min" and "max", in that order.
void writeKeyElement(QXmlStreamWriter& writer, const ConfigKey& key, const QString& user);

// Reads the settings element of `group` at which the reader stands into
// `values` without writing anything: every non-empty "user" value converted
// to its stated type and checked against its key. False, with the reason in
// `error`, when the element names another group (the reader has not moved
// then), breaks off, or holds a value that does not convert or does not fit
// its key. Otherwise the reader ends on the element's end.
bool stageElement(QXmlStreamReader& reader, const QString& group, const PropertyMap& keys,
    std::vector<std::pair<ConfigKey, QVariant>>& values, QString& error);

} // namespace pb_utilities::detail
