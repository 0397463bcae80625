#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace POST_REQUEST {
// The image field argument of a request that carries no image.
extern const QString noImage;
} // namespace POST_REQUEST

// The form a share upload posts: parts delimited by a fixed boundary, the
// fields in the order of their names, then the PNG of the scan.
struct MultipartBody {
    static const QByteArray kBoundary;

    QByteArray contentType;
    QByteArray body;

    // A field with an empty value is left out (the later ones are kept).
    // `imageField` POST_REQUEST::noImage: no image part, and the body ends
    // with the separator instead of the closing delimiter.
    static MultipartBody build(const QMap<QString, QString>& params, const QString& imageField,
        const QByteArray& imageBytes, const QString& fileName);
};
