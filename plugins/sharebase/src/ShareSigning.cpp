#include "sharebase/ShareSigning.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QUuid>

QString ShareSigning::getNonce() const
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

QString ShareSigning::getTimestamp() const
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

QString ShareSigning::hmacSha1(const QByteArray& key, const QByteArray& message) const
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1).toBase64());
}

QString ShareSigning::percentEncode(const QString& text) const
{
    // QByteArray::toPercentEncoding keeps exactly the unreserved set
    // (letters, digits, "-", ".", "_", "~") and writes upper-case digits.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}
