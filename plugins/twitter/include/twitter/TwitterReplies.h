#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMap>
#include <QString>

// The service's replies as data, never run: the login steps' key=value form
// and the upload's and status's JSON.
namespace TwitterReplies {

// A key=value reply ("a=1&b=2"); false at a piece that is not one pair (the
// pairs before it stay in `params`). A repeated key keeps its last value;
// values are kept as sent.
bool parseKeyValues(const QString& reply, QMap<QString, QString>& params);

// A JSON reply; `error` says why it is none. Nesting deeper than the bound
// of outside documents is refused (QJsonParseError::DeepNesting) before
// Qt's reader, which recurses, sees it.
QJsonDocument readJson(const QByteArray& utf8, QJsonParseError& error);

} // namespace TwitterReplies
