#pragma once

#include <QMap>
#include <QString>

// The signature ("api_sig") of a Flickr call: the MD5 digest of the
// application secret followed by every parameter but "api_sig", in ascending
// order of name, as name then value with no separators. The secret is never
// sent; it only enters this digest.
namespace FlickrSigning {

QString signingString(const QString& secret, const QMap<QString, QString>& params);
// 32 lower-case hexadecimal digits of MD5 over the UTF-8 bytes of `text`.
QString md5Hex(const QString& text);
inline QString signature(const QString& secret, const QMap<QString, QString>& params)
{
    return md5Hex(signingString(secret, params));
}

} // namespace FlickrSigning
