#include "render/blend/BakerQt.h"

#include "foundation/logging/BaseLogger.h"
#include "foundation/util/PopulatePages.h"
#include "imgproc/processing/Resizer.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.Baker";
constexpr double kInchesPerMetre = 100.0 / 2.54;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Alpha between the extremes only comes from the border ramps and from the
// frames' outer edges: faint ones are dropped, the rest made opaque, so the
// page has no half-transparent seams.
void cleanAlpha(std::uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x) {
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

// One kept frame's place on the page: the affine map from a page pixel
// (u, v) to the kept frame's sampling position (pixel centres at whole
// numbers), and the page rows and columns it can reach.
struct FrameWarp {
    const cv::Mat* colour;
    const cv::Mat* alpha;
    double a00, a01, b0;
    double a10, a11, b1;
    int left, top, right, bottom; // reached page pixels, right and bottom excluded
};

// The columns [from, to) of page row v whose sampling position lies where the
// frame's bilinear footprint is not empty: -1 < x < width, -1 < y < height.
void reachedColumns(const FrameWarp& w, int v, int& from, int& to)
{
    double lo = w.left;
    double hi = w.right;
    auto clip = [&](double a, double b, double limit) {
        // Keeps u with -1 < a u + b < limit.
        if (a == 0.0) {
            if (!(b > -1.0 && b < limit))
                hi = lo;
            return;
        }
        double u0 = (-1.0 - b) / a;
        double u1 = (limit - b) / a;
        if (u0 > u1)
            std::swap(u0, u1);
        lo = std::max(lo, std::floor(u0));
        hi = std::min(hi, std::ceil(u1) + 1.0);
    };
    clip(w.a00, w.a01 * v + w.b0, w.colour->cols);
    clip(w.a10, w.a11 * v + w.b1, w.colour->rows);
    from = int(lo);
    to = std::max(from, int(hi));
}

// Bilinear weights in fixed point: positions to 1/1024 of a kept pixel, far
// below what a page shows, in integers that are the same on every processor.
constexpr int kFractionBits = 10;
constexpr int kOne = 1 << kFractionBits;
constexpr int kWeightBits = 2 * kFractionBits;

// Paints one frame over page row v, source over: the frame is sampled
// bilinearly with its alpha premultiplied, so its colour never bleeds from
// the transparent pixels around it, and the page keeps colour that is not
// premultiplied, as the finished image holds it.
void paintRow(const FrameWarp& w, int v, std::uint8_t* row)
{
    int from = 0;
    int to = 0;
    reachedColumns(w, v, from, to);
    const int cols = w.colour->cols;
    const int rows = w.colour->rows;
    const double bx = w.a01 * v + w.b0;
    const double by = w.a11 * v + w.b1;
    for (int u = from; u < to; ++u) {
        const double sx = w.a00 * u + bx;
        const double sy = w.a10 * u + by;
        if (!(sx > -1.0 && sx < cols && sy > -1.0 && sy < rows))
            continue;
        // Offset by one so that the truncation is a floor down to -1.
        const int fixedX = int((sx + 1.0) * kOne + 0.5);
        const int fixedY = int((sy + 1.0) * kOne + 0.5);
        const int x0 = (fixedX >> kFractionBits) - 1;
        const int y0 = (fixedY >> kFractionBits) - 1;
        const int fx = fixedX & (kOne - 1);
        const int fy = fixedY & (kOne - 1);
        const int weights[4]
            = {(kOne - fx) * (kOne - fy), fx * (kOne - fy), (kOne - fx) * fy, fx * fy}; // sum 2^20
        std::uint8_t* pixel = row + 4 * u;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < cols && y0 + 1 < rows) {
            const std::uint8_t* alphaTop = w.alpha->ptr<std::uint8_t>(y0) + x0;
            const std::uint8_t* alphaBottom = w.alpha->ptr<std::uint8_t>(y0 + 1) + x0;
            // Outside the mask, most of a frame: nothing to lay down.
            if ((alphaTop[0] | alphaTop[1] | alphaBottom[0] | alphaBottom[1]) == 0)
                continue;
            if ((alphaTop[0] & alphaTop[1] & alphaBottom[0] & alphaBottom[1]) == 255) {
                // Inside the mask: opaque, the page beneath does not show.
                const std::uint8_t* top = w.colour->ptr<std::uint8_t>(y0) + 3 * x0;
                const std::uint8_t* bottom = w.colour->ptr<std::uint8_t>(y0 + 1) + 3 * x0;
                for (int c = 0; c < 3; ++c) {
                    const int value = weights[0] * top[c] + weights[1] * top[3 + c] + weights[2] * bottom[c]
                        + weights[3] * bottom[3 + c];
                    pixel[c] = std::uint8_t((value + (1 << (kWeightBits - 1))) >> kWeightBits);
                }
                pixel[3] = 255;
                continue;
            }
        }
        // At the mask's edge or the frame's: the four neighbours weighted by
        // their alpha, those beyond the frame transparent.
        std::int64_t a = 0;
        std::int64_t premultiplied[3] = {0, 0, 0};
        for (int n = 0; n < 4; ++n) {
            const int x = x0 + (n & 1);
            const int y = y0 + (n >> 1);
            if (x < 0 || y < 0 || x >= cols || y >= rows)
                continue;
            const std::int64_t aw = std::int64_t(weights[n]) * w.alpha->ptr<std::uint8_t>(y)[x];
            const std::uint8_t* c = w.colour->ptr<std::uint8_t>(y) + 3 * x;
            a += aw;
            premultiplied[0] += aw * c[0];
            premultiplied[1] += aw * c[1];
            premultiplied[2] += aw * c[2];
        }
        if (a == 0)
            continue;
        // The page's share that shows through, in the same units (colour
        // times alpha, alpha up to 255 << kWeightBits).
        const std::int64_t full = std::int64_t(255) << kWeightBits;
        const std::int64_t through = (std::int64_t(pixel[3]) * (full - a) + 127) / 255;
        const std::int64_t outAlpha = a + through;
        for (int c = 0; c < 3; ++c) {
            const std::int64_t value = (premultiplied[c] + pixel[c] * through + outAlpha / 2) / outAlpha;
            pixel[c] = std::uint8_t(std::min<std::int64_t>(255, value));
        }
        pixel[3] = std::uint8_t(std::min<std::int64_t>(255, (outAlpha + (1 << (kWeightBits - 1))) >> kWeightBits));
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
    const QPointF origin = m_frameToKept.map(QPointF(frame.transform().tx, frame.transform().ty));
    kept.origin = origin;
    kept.stretch = QPointF(double(width) / (double(m_shrunk.cols) * m_scale),
        double(height) / (double(m_shrunk.rows) * m_scale));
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
    const int pageWidth = int(width);
    const int pageHeight = int(height);

    // Kept pixel q (pixel i spanning [i, i + 1]) lies at origin + stretch q
    // in its frame, in kept units; the frame is turned about its origin by
    // the pose's angle, moved to the pose relative to the box's corner and
    // scaled by k to page pixels. Each page pixel's centre is mapped back
    // through that, so the frame is sampled where the page pixel really is.
    const QPointF m = m_frameToKept.map(QPointF(box.minX, box.minY));
    const double kd = double(k);
    std::vector<FrameWarp> warps;
    warps.reserve(poses.size());
    for (const auto& [id, pose] : poses) {
        const auto kept = m_frames.find(id);
        if (kept == m_frames.end())
            continue;
        const KeptFrame& frame = kept->second;
        const QPointF t = m_frameToKept.map(QPointF(pose.x, pose.y)) - m;
        const double c = std::cos(pose.phi);
        const double s = std::sin(pose.phi);
        const double sx = frame.stretch.x();
        const double sy = frame.stretch.y();
        const double ox = frame.origin.x();
        const double oy = frame.origin.y();
        const double hx = 0.5 / kd - t.x();
        const double hy = 0.5 / kd - t.y();
        FrameWarp w{&frame.colour, frame.alpha.get(), c / (kd * sx), s / (kd * sx),
            (c * hx + s * hy - ox) / sx - 0.5, -s / (kd * sy), c / (kd * sy), (-s * hx + c * hy - oy) / sy - 0.5,
            0, 0, 0, 0};
        // The frame's corners on the page bound what it can reach; a pixel
        // more on every side holds the bilinear footprint beyond the edge.
        double minU = std::numeric_limits<double>::infinity();
        double minV = minU;
        double maxU = -minU;
        double maxV = -minU;
        for (int corner = 0; corner < 4; ++corner) {
            const double qx = ox + sx * ((corner & 1) ? frame.colour.cols : 0);
            const double qy = oy + sy * ((corner >> 1) ? frame.colour.rows : 0);
            const double u = kd * (t.x() + c * qx - s * qy);
            const double v = kd * (t.y() + s * qx + c * qy);
            minU = std::min(minU, u);
            maxU = std::max(maxU, u);
            minV = std::min(minV, v);
            maxV = std::max(maxV, v);
        }
        if (!(minU < pageWidth + 1.0 && maxU > -1.0 && minV < pageHeight + 1.0 && maxV > -1.0))
            continue; // off the page, or a pose that is not a number
        w.left = int(std::max(0.0, std::floor(minU) - 1.0));
        w.top = int(std::max(0.0, std::floor(minV) - 1.0));
        w.right = int(std::min(double(pageWidth), std::ceil(maxU) + 1.0));
        w.bottom = int(std::min(double(pageHeight), std::ceil(maxV) + 1.0));
        warps.push_back(w);
    }

    // Rows are independent: each band of them takes every frame in turn, so
    // the page is the same whichever thread paints which band; a band's
    // rows stay in cache while the frames over it are painted.
    auto paintRows = [&](int first, int last) {
        for (const FrameWarp& w : warps) {
            for (int v = std::max(first, w.top); v < std::min(last, w.bottom); ++v)
                paintRow(w, v, reinterpret_cast<std::uint8_t*>(result->pixel(0, v)));
        }
        for (int v = first; v < last; ++v)
            cleanAlpha(reinterpret_cast<std::uint8_t*>(result->pixel(0, v)), pageWidth);
    };
    // Bands are handed out one at a time to a few threads and this one; a
    // thread that cannot be started leaves its share to the others.
    constexpr int kBand = 32;
    const int bands = (pageHeight + kBand - 1) / kBand;
    std::atomic<int> nextBand{0};
    auto paintBands = [&] {
        for (int band = nextBand++; band < bands; band = nextBand++)
            paintRows(band * kBand, std::min(pageHeight, (band + 1) * kBand));
    };
    const int helpers = std::min({int(std::thread::hardware_concurrency()) - 1, 7, bands - 1});
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(paintBands);
        } catch (const std::system_error&) {
            break;
        }
    }
    paintBands();
    for (std::thread& thread : threads)
        thread.join();
    return result;
}

} // namespace rendering
