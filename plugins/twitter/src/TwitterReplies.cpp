/*
 * Turns the service's replies into data: "&"-joined key=value pairs go into a map, and JSON
 * becomes a document once its nesting depth has been checked.
 */
#include "twitter/TwitterReplies.h"

#include "veneer/NestingDepth.h"

#include <QStringList>
#include <QtDebug>

namespace TwitterReplies {

bool parseKeyValues(const QString& reply, QMap<QString, QString>& params)
{
    // Skipped empty pieces let a trailing "&" pass; the pairs are stored without percent-decoding.
    for (const QString& piece : reply.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QStringList parts = piece.split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (parts.size() != 2) {
            qDebug() << "ERROR: Unproper key value pair in the http reply";
            return false;
        }
        params.insert(parts.at(0), parts.at(1));
    }
    return true;
}

QJsonDocument readJson(const QByteArray& utf8, QJsonParseError& error)
{
    if (!pb_utilities::jsonNestingWithin(utf8)) {
        // The parser never runs here, so the error is filled in by hand.
        error.offset = 0;
        error.error = QJsonParseError::DeepNesting;
        return QJsonDocument();
    }
    return QJsonDocument::fromJson(utf8, &error);
}

} // namespace TwitterReplies
