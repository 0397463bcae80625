/*
 * Builds the text that signs a call and its MD5 digest. The secret comes first, then each name
 * directly followed by its value in key order; an existing api_sig is left out.
 */
#include "flickr/FlickrSigning.h"

#include <QCryptographicHash>

namespace FlickrSigning {

QString signingString(const QString& secret, const QMap<QString, QString>& params)
{
    QString text = secret;
    // QMap keeps its keys in ascending order.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (it.key() == QLatin1String("api_sig"))
            continue;
        text += it.key() + it.value();
    }
    return text;
}

QString md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace FlickrSigning
