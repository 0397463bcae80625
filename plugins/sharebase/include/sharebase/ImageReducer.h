#pragma once

#include <QByteArray>
#include <QImage>

// Brings a scan's PNG encoding under a service's size limit: while the
// encoding is larger than the limit, the image is scaled by the square root
// of target / first size (nearest pixel, both sides) and encoded again; the
// target starts 512 KiB below the limit and drops by 64 KiB after each
// attempt that is still too large. `image` keeps the reduced picture.
namespace ImageReducer {

constexpr int kFirstMargin = 524288;
constexpr int kStep = 65536;

// False ("image too large") when no attempt gets under the limit; `bytes`
// is then empty and nothing may be posted.
bool prepareImageForUpload(QImage& image, int maxBytes, QByteArray& bytes);

QByteArray encodePng(const QImage& image);

} // namespace ImageReducer
