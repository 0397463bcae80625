/*
 * Cuts the selected, possibly tilted rectangle out of a scan, fills transparent parts with a
 * background colour and scales pictures to fit a size. createFromSelection() takes the limits from
 * the settings and counts failures, while cutSelection() does the geometry with what it is given.
 * A regular cut is premultiplied ARGB, the form replaceColor() reckons with. The two scaling
 * functions stand on their own and leave their input unchanged.
 */
#include "scans/store/ScanManager.h"

#include "ScanLog.h"

#include "scans/store/OpenedImage.h"
#include "veneer/ConfigUi.h"
#include "veneer/QLogger.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

using scans_detail::storeLogger;

namespace {

// Pixels of 32 bits that fit into the configured number of megabytes.
qint64 pixelBudget()
{
    return scans::largestScanPixels();
}

} // namespace

ImageType ScanManager::createFromSelection(
    const QImage& source, const QPolygonF& polygon, const QColor& background)
{
    QLOG_INFO(storeLogger()) << "Entering ScanManager::ImageType ScanManager::createFromSelection(const "
                                "QImage &, const QPolygonF &, const QColor &)().";
    ImageType selection = cutSelection(
        source, polygon, background, pixelBudget(), pb_utilities::ConfigUi().enableMemoryMapping());
    // An unusable polygon yields a 1 × 1 image and not a null one, so it is not counted as a
    // memory error.
    if (selection.isNull()) {
        logOutOfMemory(QStringLiteral("createFromSelection"));
        ++m_memoryErrors;
    }
    return selection;
}

// The first three corners describe the rectangle: p0 to p1 is its top edge, and the distance from
// p1 to p2 its height. Further points are not looked at.
ImageType ScanManager::cutSelection(
    const QImage& source, const QPolygonF& polygon, const QColor& background, qint64 budget, bool useFile)
{
    if (polygon.size() < 3 || source.isNull())
        return ImageType(1, 1, source.isNull() ? QImage::Format_ARGB32_Premultiplied : source.format());
    const QPointF p0 = polygon[0];
    const QLineF top(p0, polygon[1]);
    double width = top.length();
    double height = QLineF(polygon[1], polygon[2]).length();
    const double angle = top.angle();
    QLOG_INFO(storeLogger()) << "ScanManager::createFromSelection: angle = " << angle;
    // Negated so that NaN, which fails such comparisons, ends here too.
    if (!(width >= 1 && height >= 1))
        return ImageType(1, 1, source.format());

    double u = 1.0;
    const auto pixels = static_cast<std::uint64_t>(width * height);
    if (budget > 0 && pixels > std::uint64_t(budget)) {
        // Both sides shrink by the root of the excess: 4000 × 3000 is 12 million pixels, so a
        // budget of 3 million gives u = 2 and 2000 × 1500. A budget of 0 or less sets no limit.
        u = std::sqrt(float(double(pixels) / double(budget)));
        width = std::floor(width / u);
        height = std::floor(height / u);
        QLOG_INFO(storeLogger()) << "Emergency scale for selection: " << 1.0 / u;
    }
    ImageType result
        = ImageType::createImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied, useFile);
    if (result.isNull())
        return result;
    // Fewer dots per metre for fewer pixels keep the physical size.
    result.setDotsPerMeterX(int(source.dotsPerMeterX() / u));
    result.setDotsPerMeterY(int(source.dotsPerMeterY() / u));
    result.fill(background.rgba());

    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The edge p0 -> p1 becomes the top edge, p0 the top-left corner.
    painter.rotate(angle);
    // The painter applies these calls in reverse: scale, shift, turn. With u = 2 and p0 = (200,
    // 100), the corner is scaled to (100, 50) and shifted to (0, 0). QLineF measures angles
    // anticlockwise and rotate() turns clockwise, so the top edge comes out level.
    painter.translate(-p0 / u);
    painter.scale(1 / u, 1 / u);
    painter.drawImage(QPointF(0, 0), source);
    painter.end();
    return result;
}

// Pixels equal to the first colour in all four bytes become the second one, those with partial
// alpha are laid over the second one, and the others stay. The bytes are expected premultiplied,
// so both colours are premultiplied before comparing.
void ScanManager::replaceColor(QImage& image, const QColor& from, const QColor& to)
{
    if (image.isNull() || image.depth() != 32)
        return;
    const auto premultiplied
        = [](const QColor& c, int component) { return (component * c.alpha() / 255) & 0xff; };
    const int fr = premultiplied(from, from.red()), fg = premultiplied(from, from.green()),
              fb = premultiplied(from, from.blue()), fa = from.alpha() & 0xff;
    const int tr = premultiplied(to, to.red()), tg = premultiplied(to, to.green()),
              tb = premultiplied(to, to.blue()), ta = to.alpha() & 0xff;
    const int target[3] = {tb, tg, tr};
    qint64 composed = 0;
    for (int y = 0; y < image.height(); ++y) {
        uchar* pixel = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int alpha = pixel[3];
            if (pixel[0] == fb && pixel[1] == fg && pixel[2] == fr && alpha == fa) {
                pixel[0] = uchar(tb);
                pixel[1] = uchar(tg);
                pixel[2] = uchar(tr);
                pixel[3] = uchar(ta);
            } else if (alpha > 0 && alpha < 255) {
                // Source-over in integers: alpha 100 over an opaque target gives 100 + 155 = 255,
                // and a channel of 50 over 255 gives 50 + 255 - 100 = 205.
                const int newAlpha = alpha + (255 - alpha) * ta / 255;
                for (int channel = 0; channel < 3; ++channel) {
                    const int t = target[channel];
                    const int value = (pixel[channel] + t - alpha * t / 255) & 0xff;
                    // Rounding can lift a colour one above its alpha, which premultiplied pixels
                    // must not have.
                    pixel[channel] = uchar(std::min(value, newAlpha));
                }
                pixel[3] = uchar(newAlpha);
                ++composed;
            }
        }
    }
    QLOG_TRACE(storeLogger()) << "Number of composition pixels:" << composed
                              << QStringLiteral("(%1%)").arg(
                                     double(composed) / (double(image.width()) * image.height()) * 100, 0,
                                     'g', 6);
}

QImage ScanManager::scaleToRect(const QImage& image, const QSize& size, const QColor& background)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    const QImage::Format format = image.format();
    // Other formats come back scaled but without bars at the sides, so they may be smaller than
    // the size asked for.
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied
        && format != QImage::Format_RGB888)
        return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage result(size, format);
    if (result.isNull()) {
        QLOG_ERROR(storeLogger()) << "Detected an empty image. Details: scaleToRect";
        return result;
    }
    result.fill(background);
    // The larger ratio decides, so that both sides fit: 400 × 200 into 100 × 100 gives r = 4, a
    // picture of 100 × 50 and ys = 25. Small pictures are enlarged as well.
    const float r = std::max(float(image.height()) / size.height(), float(image.width()) / size.width());
    const int xs = int(size.width() * 0.5f - image.width() / r * 0.5f + 0.5f);
    const int ys = int(size.height() * 0.5f - image.height() / r * 0.5f + 0.5f);
    const QSize fitted(
        std::max(1, int(image.width() / r + 0.5f)), std::max(1, int(image.height() / r + 0.5f)));
    QPainter painter(&result);
    // Source mode copies alpha as it is, so transparent parts of the picture do not show the
    // background.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(xs, ys), image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return result;
}

// Only shrinks: a picture that already fits comes back in its own format, a shrunk one as
// premultiplied ARGB. 4000 × 3000 with a longest side of 1000 becomes 1000 × 750.
QImage ScanManager::scaledToMaxSize(const QImage& image, int longestSide)
{
    if (longestSide <= 0 || image.isNull())
        return image;
    const double ratio = double(image.width()) / image.height();
    QSize size;
    if (ratio >= 1 && longestSide < image.width())
        size = QSize(longestSide, int(longestSide / ratio + 0.5));
    else if (ratio < 1 && longestSide < image.height())
        size = QSize(int(longestSide * ratio + 0.5), longestSide);
    else
        return image;
    // A 5000 × 1 picture brought down to 100 would otherwise get a height of int(0.02 + 0.5) = 0.
    size = size.expandedTo(QSize(1, 1));
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    // Nearly transparent white, premultiplied so that no colour byte exceeds
    // its alpha.
    result.fill(qPremultiply(0x01FFFFFFu));
    const double factor = double(size.width()) / image.width();
    result.setDotsPerMeterX(int(image.dotsPerMeterX() * factor));
    result.setDotsPerMeterY(int(image.dotsPerMeterY() * factor));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(result.rect(), image, image.rect(), Qt::NoOpaqueDetection);
    return result;
}
