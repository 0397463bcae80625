/*
 * Turns fuzz bytes into a service reply, runs it through one of the two reply readers and reports
 * whether the result holds. The first byte only selects the reader; the bytes after it are the
 * reply.
 */
#include "QuietMessages.h"
#include "TwitterFuzzEntries.h"

#include "twitter/TwitterReplies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QtGlobal>

namespace qpfuzz {

namespace {

bool keyValuesHold(const QString& text)
{
    QMap<QString, QString> params;
    // A refused text is a valid outcome, so only the pairs of an accepted one are checked.
    if (!TwitterReplies::parseKeyValues(text, params))
        return true;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (it.key().isEmpty() || it.value().isEmpty())
            return false;
    return true;
}

bool jsonHolds(const QByteArray& utf8)
{
    QJsonParseError error;
    // object() of a document that holds none is empty, so the lookups below run after a parse
    // error too.
    const QJsonObject object = TwitterReplies::readJson(utf8, error).object();
    // What the upload's and the status's answers read of it.
    object.value(QStringLiteral("media_id_string")).toString();
    object.value(QStringLiteral("id_str")).toString();
    object.value(QStringLiteral("errors")).toArray();
    return true;
}

} // namespace

bool twitterReply(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is no selector, and size - 1 would wrap around.
    if (size == 0)
        return true;
    const QuietMessages quiet;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    const bool holds = (data[0] & 1) ? jsonHolds(rest) : keyValuesHold(QString::fromUtf8(rest));
    return holds;
}

} // namespace qpfuzz
