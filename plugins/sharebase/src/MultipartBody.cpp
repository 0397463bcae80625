#include "sharebase/MultipartBody.h"

namespace POST_REQUEST {
const QString noImage = QStringLiteral("NO_IMAGE");
} // namespace POST_REQUEST

const QByteArray MultipartBody::kBoundary = QByteArrayLiteral("-----------------abcdef123456");

MultipartBody MultipartBody::build(const QMap<QString, QString>& params, const QString& imageField,
    const QByteArray& imageBytes, const QString& fileName)
{
    const QByteArray crlf = QByteArrayLiteral("\r\n");
    const QByteArray separator = crlf + "--" + kBoundary + crlf;
    const bool withImage = imageField != POST_REQUEST::noImage;

    MultipartBody result;
    // The parts are form data with or without an image.
    result.contentType = QByteArrayLiteral("multipart/form-data; boundary=") + kBoundary;
    result.body = separator;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (it.value().isEmpty())
            continue;
        result.body += "Content-Disposition: form-data; name=\"" + it.key().toUtf8() + "\"" + crlf + crlf;
        result.body += it.value().toUtf8() + separator;
    }
    if (withImage) {
        result.body += "Content-Disposition: form-data; name=\"" + imageField.toUtf8() + "\"; filename=\""
            + fileName.toUtf8() + "\"" + crlf;
        result.body += "Content-Type: image/png" + crlf + crlf;
        result.body += imageBytes;
        result.body += crlf + "--" + kBoundary + "--" + crlf;
    }
    return result;
}
