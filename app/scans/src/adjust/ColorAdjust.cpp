#include "scans/adjust/ColorMatrix.h"
#include "scans/store/ScanManager.h"

#include "../store/ScanLog.h"

#include <algorithm>
#include <cmath>

using scans_detail::storeLogger;

namespace {

// Output byte i of a pixel is k[i][0]*x0 + k[i][1]*x1 + k[i][2]*x2 + k[i][3]
// over its bytes x0, x1, x2 (blue, green, red of a 0xAARRGGBB word).
struct Twist {
    float k[3][4];
};

bool isThirtyTwoBit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

Twist composeTwist(const ColorSettings& settings)
{
    const float c = std::trunc(settings.contrast) / 100.0f;
    const float s = settings.saturation / 255.0f;
    const float b = std::trunc(settings.brightness - 127.0f);
    const float theta = std::trunc(settings.hue);

    ColorMatrix hue;
    hue.rotateHue(theta);

    // In red, green, blue order: v' = hue(v); y = c (v' + b) + 127 per channel;
    // out = s y + (1 - s)(0.299 y_r + 0.587 y_g + 0.114 y_b).
    float y[3][4]; // y[channel] as an affine form over (r, g, b, 1)
    for (int ch = 0; ch < 3; ++ch) {
        for (int in = 0; in < 3; ++in)
            y[ch][in] = c * hue.at(in, ch);
        y[ch][3] = c * (hue.at(3, ch) + b) + 127.0f;
    }
    const float grey[3] = {0.299f, 0.587f, 0.114f};
    float out[3][4];
    for (int ch = 0; ch < 3; ++ch)
        for (int col = 0; col < 4; ++col) {
            const float m = grey[0] * y[0][col] + grey[1] * y[1][col] + grey[2] * y[2][col];
            out[ch][col] = s * y[ch][col] + (1.0f - s) * m;
        }

    // Byte i holds the channel 2 - i.
    Twist twist;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            twist.k[i][j] = out[2 - i][2 - j];
        twist.k[i][3] = out[2 - i][3];
    }
    return twist;
}

inline uchar toByte(float v)
{
    v = std::min(std::max(v, 0.0f), 255.0f);
    return static_cast<uchar>(std::nearbyint(v)); // ties to even
}

} // namespace

void ScanManager::applyFilter(const QImage& source, QImage& target, const ColorSettings& settings)
{
    QLOG_INFO(storeLogger())
        << "Entering void ScanManager::applyFilter(const QImage &, QImage &, const ColorSettings &)().";
    if (source.isNull()) {
        QLOG_WARN(storeLogger()) << "Source is empty.";
        return;
    }
    if (target.size() != source.size() || !isThirtyTwoBit(source.format())
        || !isThirtyTwoBit(target.format())) {
        QLOG_ERROR(storeLogger())
            << "Colour adjustment needs two 32-bit images of one size; target unchanged.";
        return;
    }
    const Twist t = composeTwist(settings);
    const int width = source.width();
    for (int row = 0; row < source.height(); ++row) {
        // The target first: writing may detach it from pixels it shares with
        // the source, which the source keeps.
        uchar* out = target.scanLine(row);
        const uchar* in = source.constScanLine(row);
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            const float x0 = in[0], x1 = in[1], x2 = in[2];
            const uchar alpha = in[3];
            for (int c = 0; c < 3; ++c)
                out[c] = toByte((t.k[c][3] + t.k[c][0] * x0) + (t.k[c][1] * x1 + t.k[c][2] * x2));
            out[3] = alpha;
        }
    }
    clampPremultiplied(target);
}

void ScanManager::clampPremultiplied(QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    for (int row = 0; row < image.height(); ++row) {
        uchar* p = image.scanLine(row);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            const uchar alpha = p[3];
            if (alpha == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                p[c] = std::min(p[c], alpha);
        }
    }
}
