#include "render/blend/BakerQt.h"

#include "foundation/logging/BaseLogger.h"
#include "foundation/util/PopulatePages.h"
#include "imgproc/processing/Resizer.h"

#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.Baker";
constexpr double kInchesPerMetre = 100.0 / 2.54;
constexpr double kPi = 3.141592653589793;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Alpha between the extremes only comes from the border ramps and from
// antialiased edges: faint ones are dropped, the rest made opaque, so the
// page has no half-transparent seams.
void cleanAlpha(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint8_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t* pixel = row + 4 * x;
            const std::uint8_t alpha = pixel[3];
            if (alpha == 0 || alpha == 255)
                continue;
            if (alpha > 5) {
                pixel[3] = 255;
            } else {
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
            }
        }
    }
}

} // namespace

BakerQt::BakerQt()
    : m_resizer(imgproc::createResizerOpenCV())
{
}

BakerQt::~BakerQt() = default;

void BakerQt::setUpFromFirstFrame(const Utilities::Types::Basic::ImageWithTransform& frame)
{
    const Utilities::Types::Basic::affine2& t = frame.transform();
    const float native = float(1.0 / (kInchesPerMetre * t.a00));
    if (m_resolution == 0) {
        logger().logWarning(
            kTag, "undefined resolution: use native camera resolution: %f dpi.", static_cast<double>(native));
        m_resolution = int(native);
    }
    const float ratio = native / float(m_resolution.load());
    m_scale = ratio > 1.0f ? ratio : 1.0f;

    // QTransform maps (x, y) to (m11 x + m21 y + dx, m12 x + m22 y + dy).
    const QTransform pixelToFrame(t.a00, t.a10, t.a01, t.a11, t.tx, t.ty);
    const QTransform inverse = pixelToFrame.inverted();
    m_frameToKept = QTransform(inverse.m11(), inverse.m12(), inverse.m21(), inverse.m22(), 0.0, 0.0);
    m_frameToKept.scale(1.0 / m_scale, 1.0 / m_scale);

    // The colour bytes a kept frame holds; the shared alpha is not its own.
    const int width = frame.image().width();
    const int height = frame.image().height();
    m_frameBytes = int(float(width) * float(height) * 3.0f / (m_scale * m_scale));
    m_firstFrame = false;
}

void BakerQt::addFrame(const Utilities::Types::Basic::ImageWithTransform& frame)
{
    const Utilities::Types::Basic::SharedIplImage& pixels = frame.image();
    const int width = pixels.width();
    const int height = pixels.height();
    const int channels = pixels.channels();
    if (!pixels.data() || width <= 0 || height <= 0 || pixels.depth() != IPL_DEPTH_8U
        || (channels != 3 && channels != 4)) {
        logger().logWarning(kTag,
            "Frame %d not kept: %d x %d pixels of %d channels are not an 8-bit colour frame", frame.tagA(),
            width, height, channels);
        return;
    }
    if (m_frames.count(frame.tagA()))
        return;
    if (m_firstFrame) {
        if (!(std::abs(frame.transform().a00) > 0.0)) {
            logger().logWarning(kTag, "Frame %d not kept: its transform has no pixel size", frame.tagA());
            return;
        }
        setUpFromFirstFrame(frame);
    }
    // Configuring per frame keeps a frame of another size from being read
    // with the first frame's geometry; nothing happens while it is unchanged.
    m_resizer->configure(width, height, m_scale);
    if (m_resizer->outputWidth() < 1 || m_resizer->outputHeight() < 1) {
        logger().logWarning(kTag, "Frame %d not kept: shrunk by %g its %d x %d pixels leave none", frame.tagA(),
            double(m_scale), width, height);
        return;
    }

    KeptFrame kept;
    try {
        m_shrunk.create(m_resizer->outputHeight(), m_resizer->outputWidth(), CV_8UC4);
        if (channels == 4) {
            m_resizer->resize(pixels.data(), pixels.bytesPerLine(), m_shrunk.data, int(m_shrunk.step), 4);
        } else {
            cv::Mat withAlpha;
            cv::cvtColor(pixels.mat(), withAlpha, cv::COLOR_BGR2BGRA);
            m_resizer->resize(withAlpha.data, int(withAlpha.step), m_shrunk.data, int(m_shrunk.step), 4);
        }
        // Every kept frame is new memory: its pages come in one call.
        kept.colour.create(m_shrunk.size(), CV_8UC3);
        pb_utilities::populatePages(kept.colour.data, kept.colour.total() * kept.colour.elemSize());
        cv::cvtColor(m_shrunk, kept.colour, cv::COLOR_BGRA2BGR);
        cv::extractChannel(m_shrunk, m_shrunkAlpha, 3);
        kept.alpha = sharedAlpha(m_shrunkAlpha);
    } catch (const std::exception&) {
        logger().logError(kTag, "Frame %d not kept: no memory for its copy", frame.tagA());
        return;
    }
    // The transform maps a pixel's index to its centre: the kept image starts
    // at the outer corner of pixel (0, 0), half a frame pixel before it. Its
    // sides were rounded to whole pixels, so a kept pixel spans its share of
    // the frame rather than exactly the scale.
    const Utilities::Types::Basic::affine2& t = frame.transform();
    kept.origin = m_frameToKept.map(QPointF(t.tx - 0.5 * (t.a00 + t.a01), t.ty - 0.5 * (t.a10 + t.a11)));
    kept.stretch = QPointF(double(width) / m_shrunk.cols / m_scale, double(height) / m_shrunk.rows / m_scale);
    m_frames.emplace(frame.tagA(), std::move(kept));
    updateCounters();
}

std::shared_ptr<const cv::Mat> BakerQt::sharedAlpha(const cv::Mat& alpha)
{
    // Frames come with the mask of their size, so comparing with the last
    // plane finds the match; a frame of another alpha starts a new plane.
    if (m_lastAlpha && m_lastAlpha->size() == alpha.size()) {
        bool same = true;
        for (int y = 0; y < alpha.rows && same; ++y)
            same = std::memcmp(m_lastAlpha->ptr(y), alpha.ptr(y), std::size_t(alpha.cols)) == 0;
        if (same)
            return m_lastAlpha;
    }
    m_lastAlpha = std::make_shared<const cv::Mat>(alpha.clone());
    return m_lastAlpha;
}

void BakerQt::reset()
{
    m_frames.clear();
    m_firstFrame = true;
    m_frameBytes = 0;
    m_resolution = -1;
    m_scale = 1.0f;
    m_resizer = imgproc::createResizerOpenCV();
    m_lastAlpha.reset();
    updateCounters();
}

void BakerQt::removeLast(int count)
{
    for (int i = 0; i < count && !m_frames.empty(); ++i)
        m_frames.erase(std::prev(m_frames.end()));
    updateCounters();
}

void BakerQt::updateCounters()
{
    m_frameCount = int(m_frames.size());
}

std::shared_ptr<BakerBase::Image> BakerQt::bake(
    const Poses& poses, unsigned maxBytes, const BlenderAbstract::BoundingBox& box)
{
    const QPointF size(box.maxX - box.minX, box.maxY - box.minY);
    const QPointF sizeKept = m_frameToKept.map(size);
    const float sw = float(std::abs(sizeKept.x()));
    const float sh = float(std::abs(sizeKept.y()));
    const float keptDpi = float(sw / (size.x() * kInchesPerMetre));

    int r = m_resolution;
    if (maxBytes != 0) {
        // Formed in 64 bits: a large page at a high resolution overflows 32.
        const std::int64_t requested
            = 4 * std::int64_t(size.y() * r * kInchesPerMetre) * std::int64_t(size.x() * r * kInchesPerMetre);
        if (requested > std::int64_t(maxBytes)) {
            r = int(float(std::sqrt(double(maxBytes) / sw / sh * 0.25)) * keptDpi);
            logger().logWarning(kTag,
                "Emergency zoom! Requested image size: %d MB. Size limit: %d MB. Set resolution to %d dpi.",
                int(requested / 1000000), int(maxBytes / 1000000), r);
        }
    }

    const float k = float(r) / keptDpi;
    const double width = std::trunc(double(sw) * k + 0.5);
    const double height = std::trunc(double(sh) * k + 0.5);
    if (!(width >= 1.0 && height >= 1.0 && width <= std::numeric_limits<std::int32_t>::max()
            && height <= std::numeric_limits<std::int32_t>::max())) {
        logger().logError(kTag, "Cannot bake an image of %.0f x %.0f pixels at %d dpi", width, height, r);
        return nullptr;
    }

    auto result = std::make_shared<Image>(
        core::Size{std::uint32_t(width), std::uint32_t(height), 1}, core::EColorFormat_BGRA, true);
    QImage target(reinterpret_cast<uchar*>(result->pixel(0, 0)), int(width), int(height),
        int(result->bytesPerLine()), QImage::Format_ARGB32);
    const int dotsPerMetre = int(r * kInchesPerMetre);
    target.setDotsPerMeterX(dotsPerMetre);
    target.setDotsPerMeterY(dotsPerMetre);

    {
        QPainter painter(&target);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Kept pixel q covers q + o to q + o + 1 of its frame (in kept units,
        // times its stretch), o being the corner of the frame's pixel (0, 0);
        // the frame is rotated about its origin and moved to its pose,
        // relative to the box's corner. Output pixel (x, y) covers the box
        // from (x, y) to (x + 1, y + 1) output pixels past its corner.
        const QPointF m = m_frameToKept.map(QPointF(box.minX, box.minY));
        // One frame at a time in its four channels, as the resizer made it.
        cv::Mat composed;
        for (const auto& [id, pose] : poses) {
            const auto kept = m_frames.find(id);
            if (kept == m_frames.end())
                continue;
            const QPointF p = m_frameToKept.map(QPointF(pose.x, pose.y));
            painter.resetTransform();
            painter.scale(k, k);
            painter.translate(p - m);
            painter.rotate(pose.phi * 180.0 / kPi);
            painter.translate(kept->second.origin);
            painter.scale(kept->second.stretch.x(), kept->second.stretch.y());
            const QTransform placed = painter.worldTransform();
            if (placed.type() <= QTransform::TxTranslate
                && (placed.dx() != std::round(placed.dx()) || placed.dy() != std::round(placed.dy()))) {
                // Qt paints an image that is only moved at whole pixels; a
                // scale a billionth off one takes it through its
                // interpolation, which puts it at its fraction of a pixel.
                painter.scale(1.0 + 1e-9, 1.0 + 1e-9);
            }
            const KeptFrame& frame = kept->second;
            composed.create(frame.colour.size(), CV_8UC4);
            const cv::Mat sources[] = {frame.colour, *frame.alpha};
            const int pairs[] = {0, 0, 1, 1, 2, 2, 3, 3};
            cv::mixChannels(sources, 2, &composed, 1, pairs, 4);
            const QImage image(
                composed.data, composed.cols, composed.rows, int(composed.step), QImage::Format_ARGB32);
            painter.drawImage(QPointF(0.0, 0.0), image);
        }
    }
    cleanAlpha(target);
    return result;
}

} // namespace rendering
