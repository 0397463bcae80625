#include "render/blend/BakerQt.h"

#include "foundation/logging/BaseLogger.h"
#include "foundation/threading/SideBySide.h"
#include "foundation/util/MallocArenas.h"
#include "imgproc/processing/Resizer.h"

#include <QPainter>
#include <QRegion>

#include <opencv2/imgproc.hpp>

#include <zstd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rendering {

namespace {

constexpr const char* kTag = "./rendering/blending/Core.Blender.Baker";
constexpr double kInchesPerMetre = 100.0 / 2.54;
constexpr double kPi = 3.141592653589793;
// Bands of the page painted at once: more than painters, so that a busy
// core does not hold up the page, few enough that a frame reaches two or
// three. Painters beyond eight gain little on a page.
constexpr int kBandRows = 192;
constexpr int kMostPainters = 8;
// Packing at zstd's fastest standard level keeps up with the frames on the
// baker's thread and unpacks at memory speed.
constexpr int kPackLevel = 1;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Alpha between the extremes only comes from the border ramps and from
// antialiased edges: faint ones are dropped, the rest made opaque, so the
// page has no half-transparent seams.
void cleanAlpha(QImage& image, int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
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

// The largest rectangle about the plane's centre whose alpha is all 255:
// the centre row's and column's opaque runs, narrowed until no pixel inside
// is below 255. Empty when the centre is not opaque.
QRect opaqueRect(const cv::Mat& alpha)
{
    const int cx = alpha.cols / 2;
    const int cy = alpha.rows / 2;
    if (alpha.empty() || alpha.at<std::uint8_t>(cy, cx) != 255)
        return QRect();
    int left = cx;
    int right = cx;
    int top = cy;
    int bottom = cy;
    while (left > 0 && alpha.at<std::uint8_t>(cy, left - 1) == 255)
        --left;
    while (right + 1 < alpha.cols && alpha.at<std::uint8_t>(cy, right + 1) == 255)
        ++right;
    while (top > 0 && alpha.at<std::uint8_t>(top - 1, cx) == 255)
        --top;
    while (bottom + 1 < alpha.rows && alpha.at<std::uint8_t>(bottom + 1, cx) == 255)
        ++bottom;
    const auto allOpaque = [&] {
        for (int y = top; y <= bottom; ++y) {
            const std::uint8_t* row = alpha.ptr<std::uint8_t>(y);
            for (int x = left; x <= right; ++x)
                if (row[x] != 255)
                    return false;
        }
        return true;
    };
    while (left <= right && top <= bottom && !allOpaque()) {
        left = std::min(left + 1, cx);
        right = std::max(right - 1, cx);
        top = std::min(top + 1, cy);
        bottom = std::max(bottom - 1, cy);
        if (left == cx && right == cx && top == cy && bottom == cy)
            break; // the centre alone is opaque
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

using Quad = std::array<QPointF, 4>;

Quad mapQuad(const QTransform& transform, const QRectF& rect)
{
    return {transform.map(rect.topLeft()), transform.map(rect.topRight()), transform.map(rect.bottomRight()),
        transform.map(rect.bottomLeft())};
}

// Where the convex quad meets the horizontal line at y: false when it does not.
bool lineExtent(const Quad& quad, double y, double& left, double& right)
{
    left = std::numeric_limits<double>::infinity();
    right = -left;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const QPointF& a = quad[i];
        const QPointF& b = quad[(i + 1) % quad.size()];
        if ((a.y() - y) * (b.y() - y) > 0.0)
            continue;
        if (a.y() == b.y()) { // along the line
            left = std::min({left, a.x(), b.x()});
            right = std::max({right, a.x(), b.x()});
            continue;
        }
        const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return left <= right;
}

// Where the convex quad meets the strip of rows from top to bottom.
bool stripExtent(const Quad& quad, double top, double bottom, double& left, double& right)
{
    left = std::numeric_limits<double>::infinity();
    right = -left;
    for (std::size_t i = 0; i < quad.size(); ++i) {
        const QPointF& a = quad[i];
        const QPointF& b = quad[(i + 1) % quad.size()];
        if (a.y() >= top && a.y() <= bottom) {
            left = std::min(left, a.x());
            right = std::max(right, a.x());
        }
        for (const double y : {top, bottom}) {
            if ((a.y() - y) * (b.y() - y) < 0.0) {
                const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return left <= right;
}

using Interval = std::pair<int, int>; // columns first to last (exclusive)

// Adds [first, last) to the sorted, disjoint intervals of a row.
void cover(std::vector<Interval>& row, int first, int last)
{
    auto at = std::lower_bound(
        row.begin(), row.end(), first, [](const Interval& i, int x) { return i.second < x; });
    auto end = at;
    while (end != row.end() && end->first <= last) {
        first = std::min(first, end->first);
        last = std::max(last, end->second);
        ++end;
    }
    at = row.erase(at, end);
    row.insert(at, Interval{first, last});
}

} // namespace

void BakerQt::PackerDeleter::operator()(ZSTD_CCtx_s* packer) const
{
    ZSTD_freeCCtx(packer);
}

struct BakerQt::PaintRoom {
    cv::Mat colour; // a frame's unpacked colour rows
    cv::Mat composed; // and its four channels
    // Per row of the band, the columns that later frames paint opaquely.
    std::vector<std::vector<Interval>> covered;
    // Per placement, its rows' columns left to paint: [first, last) of spans.
    std::vector<std::pair<std::size_t, std::size_t>> visible;
    struct Span {
        int y;
        int first;
        int last;
    };
    std::vector<Span> spans;
    std::vector<QRect> rects;
    std::unique_ptr<ZSTD_DCtx, std::size_t (*)(ZSTD_DCtx*)> unpacker{ZSTD_createDCtx(), ZSTD_freeDCtx};

    // Unpacks the bands of kept that hold rows first to last (exclusive) into colour.
    void unpack(const KeptFrame& kept, int first, int last)
    {
        if (!unpacker)
            throw std::bad_alloc();
        colour.create(kept.rows, kept.cols, CV_8UC3);
        const int bands = (kept.rows + kPackRows - 1) / kPackRows;
        const auto* ends = reinterpret_cast<const std::uint32_t*>(kept.packed.get());
        const std::uint8_t* data = kept.packed.get() + sizeof(std::uint32_t) * std::size_t(bands);
        const std::size_t rowBytes = std::size_t(kept.cols) * 3;
        for (int band = first / kPackRows; band * kPackRows < last; ++band) {
            const std::uint32_t begin = band == 0 ? 0 : ends[band - 1];
            const int rows = std::min(kPackRows, kept.rows - band * kPackRows);
            const std::size_t bytes = rowBytes * std::size_t(rows);
            const std::size_t made = ZSTD_decompressDCtx(
                unpacker.get(), colour.ptr(band * kPackRows), bytes, data + begin, ends[band] - begin);
            if (ZSTD_isError(made) || made != bytes)
                throw std::runtime_error("a kept frame does not unpack");
        }
    }
};

BakerQt::BakerQt()
    : m_resizer(imgproc::createResizerOpenCV())
    , m_packer(ZSTD_createCCtx())
{
    const char* cut = std::getenv("QP_BAKE_HIDDEN");
    if (cut && std::strcmp(cut, "row-ends") == 0)
        m_hiddenCut = HiddenCut::RowEnds;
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
        logger().logWarning(kTag, "Frame %d not kept: shrunk by %g its %d x %d pixels leave none",
            frame.tagA(), double(m_scale), width, height);
        return;
    }

    KeptFrame kept;
    try {
        m_colour.create(m_resizer->outputHeight(), m_resizer->outputWidth(), CV_8UC3);
        if (channels == 4) {
            m_shrunk.create(m_colour.size(), CV_8UC4);
            m_resizer->resize(pixels.data(), pixels.bytesPerLine(), m_shrunk.data, int(m_shrunk.step), 4);
            cv::cvtColor(m_shrunk, m_colour, cv::COLOR_BGRA2BGR);
            cv::extractChannel(m_shrunk, m_shrunkAlpha, 3);
        } else {
            // A colour frame without alpha is opaque all over: shrunk in its
            // three channels straight into the colour, each channel as it
            // would be beside an alpha.
            m_resizer->resize(pixels.data(), pixels.bytesPerLine(), m_colour.data, int(m_colour.step), 3);
            m_shrunkAlpha.create(m_colour.size(), CV_8UC1);
            m_shrunkAlpha.setTo(255);
        }
        if (!pack(kept)) {
            logger().logError(kTag, "Frame %d not kept: its copy could not be packed", frame.tagA());
            return;
        }
        shareAlpha(m_shrunkAlpha, kept);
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
    kept.stretch = QPointF(double(width) / kept.cols / m_scale, double(height) / kept.rows / m_scale);
    m_frames.emplace(frame.tagA(), std::move(kept));
    updateCounters();
}

bool BakerQt::pack(KeptFrame& kept)
{
    if (!m_packer)
        return false;
    const int rows = m_colour.rows;
    const int bands = (rows + kPackRows - 1) / kPackRows;
    const std::size_t rowBytes = std::size_t(m_colour.cols) * 3;
    const std::size_t header = sizeof(std::uint32_t) * std::size_t(bands);
    const std::size_t bound = header + std::size_t(bands) * ZSTD_compressBound(rowBytes * kPackRows);
    if (m_packing.size() < bound)
        m_packing.resize(bound);
    std::size_t end = 0;
    for (int band = 0; band < bands; ++band) {
        const int bandRows = std::min(kPackRows, rows - band * kPackRows);
        const std::size_t made = ZSTD_compressCCtx(m_packer.get(), m_packing.data() + header + end,
            m_packing.size() - header - end, m_colour.ptr(band * kPackRows), rowBytes * std::size_t(bandRows),
            kPackLevel);
        if (ZSTD_isError(made))
            return false;
        end += made;
        const auto offset = std::uint32_t(end);
        std::memcpy(m_packing.data() + sizeof(std::uint32_t) * std::size_t(band), &offset, sizeof offset);
    }
    // Exactly its size: the room it was packed in serves the next frame.
    kept.packed.reset(new std::uint8_t[header + end]);
    std::memcpy(kept.packed.get(), m_packing.data(), header + end);
    kept.cols = m_colour.cols;
    kept.rows = rows;
    return true;
}

void BakerQt::shareAlpha(const cv::Mat& alpha, KeptFrame& kept)
{
    // Frames come with the mask of their size, so comparing with the last
    // plane finds the match; a frame of another alpha starts a new plane.
    bool same = m_lastAlpha && m_lastAlpha->size() == alpha.size();
    for (int y = 0; y < alpha.rows && same; ++y)
        same = std::memcmp(m_lastAlpha->ptr(y), alpha.ptr(y), std::size_t(alpha.cols)) == 0;
    if (!same) {
        m_lastAlpha = std::make_shared<const cv::Mat>(alpha.clone());
        m_lastOpaque = opaqueRect(*m_lastAlpha);
    }
    kept.alpha = m_lastAlpha;
    kept.opaque = m_lastOpaque;
}

void BakerQt::reset()
{
    const bool held = !m_frames.empty();
    m_frames.clear();
    m_firstFrame = true;
    m_frameBytes = 0;
    m_resolution = -1;
    m_scale = 1.0f;
    m_resizer = imgproc::createResizerOpenCV();
    m_lastAlpha.reset();
    m_lastOpaque = QRect();
    updateCounters();
    // The kept frames are hundreds of blocks the allocator would keep.
    if (held)
        pb_utilities::releaseFreedMemory();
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
    // Kept pixel q covers q + o to q + o + 1 of its frame (in kept units,
    // times its stretch), o being the corner of the frame's pixel (0, 0);
    // the frame is rotated about its origin and moved to its pose,
    // relative to the box's corner. Output pixel (x, y) covers the box
    // from (x, y) to (x + 1, y + 1) output pixels past its corner.
    const QPointF m = m_frameToKept.map(QPointF(box.minX, box.minY));
    std::vector<Placement> placements;
    placements.reserve(poses.size());
    for (const auto& [id, pose] : poses) {
        const auto kept = m_frames.find(id);
        if (kept == m_frames.end())
            continue;
        placements.push_back(
            place(kept->second, m_frameToKept.map(QPointF(pose.x, pose.y)) - m, pose.phi, k));
    }
    // The page is painted in bands of rows at once, each by a painter of its
    // own clipped to its rows over the same pixels: a pixel is computed as
    // by one painter over the whole page, and a band draws only the frames
    // that reach it.
    const int rows = int(height);
    const int bands = std::max(1, rows / kBandRows);
    const Culling culling{m_skipHidden, m_hiddenCut};
    std::atomic<int> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto paintBands = [&] {
        try {
            PaintRoom room;
            for (int band = next++; band < bands; band = next++) {
                const int top = int(std::int64_t(rows) * band / bands);
                const int bottom = int(std::int64_t(rows) * (band + 1) / bands);
                paintBand(*result, placements, QRect(0, top, int(width), bottom - top), r, culling, room);
            }
        } catch (const std::exception&) {
            // No room for a frame's channels; the others stop at their band.
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            next = bands;
        }
    };
    core::runSideBySide(std::min(bands, core::threadsUpTo(kMostPainters)), paintBands);
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

BakerQt::Placement BakerQt::place(const KeptFrame& kept, const QPointF& position, double phi, float k)
{
    QTransform placed;
    placed.scale(k, k);
    placed.translate(position.x(), position.y());
    placed.rotate(phi * 180.0 / kPi);
    placed.translate(kept.origin.x(), kept.origin.y());
    placed.scale(kept.stretch.x(), kept.stretch.y());
    if (placed.type() <= QTransform::TxTranslate
        && (placed.dx() != std::round(placed.dx()) || placed.dy() != std::round(placed.dy()))) {
        // Qt paints an image that is only moved at whole pixels; a scale a
        // billionth off one takes it through its interpolation, which puts
        // it at its fraction of a pixel.
        placed.scale(1.0 + 1e-9, 1.0 + 1e-9);
    }
    // Antialiased edges and the interpolation reach a pixel past the frame.
    const QRect reach
        = placed.mapRect(QRectF(0.0, 0.0, kept.cols, kept.rows)).toAlignedRect().adjusted(-2, -2, 2, 2);
    return Placement{&kept, placed, reach};
}

void BakerQt::cull(
    const std::vector<Placement>& placements, const QRect& band, Culling culling, PaintRoom& room)
{
    // From the last frame to the first: where the frames after one paint
    // opaquely over a row of it, that part is left out. Such a pixel is
    // painted opaque whatever lies below, exactly: its sample comes from
    // opaque pixels only (the opaque rectangle less a pixel, past the
    // bilinear filter's reach), and it lies wholly inside the frame, so the
    // antialiasing covers it fully.
    const bool skipHidden = culling.skipHidden;
    room.covered.resize(std::size_t(band.height()));
    for (std::vector<Interval>& row : room.covered)
        row.clear();
    room.spans.clear();
    room.visible.assign(placements.size(), {0, 0});
    for (std::size_t i = placements.size(); i-- > 0;) {
        const Placement& placement = placements[i];
        const QRect reached = placement.reach & band;
        if (reached.isEmpty())
            continue;
        const KeptFrame& frame = *placement.frame;
        const Quad outline = mapQuad(placement.transform, QRectF(0.0, 0.0, frame.cols, frame.rows));
        const QRect& o = frame.opaque;
        const bool opaque = skipHidden && o.width() > 2 && o.height() > 2;
        const Quad inner = opaque ? mapQuad(placement.transform,
                               QRectF(o.x() + 1.0, o.y() + 1.0, o.width() - 2.0, o.height() - 2.0))
                                  : Quad{};
        const std::size_t begin = room.spans.size();
        for (int y = reached.top(); y <= reached.bottom(); ++y) {
            double left = 0.0;
            double right = 0.0;
            if (!stripExtent(outline, y, y + 1.0, left, right))
                continue;
            // Antialiasing and the filter reach a pixel past the outline.
            const int first = std::max(reached.left(), int(std::floor(left)) - 2);
            int last = std::min(reached.right() + 1, int(std::ceil(right)) + 2);
            std::vector<Interval>& row = room.covered[std::size_t(y - band.top())];
            if (culling.cut == HiddenCut::Everywhere) {
                // Every covered run is left out, and the row painted in the
                // parts between.
                auto hidden = std::lower_bound(
                    row.begin(), row.end(), first, [](const Interval& i, int x) { return i.second <= x; });
                int from = first;
                for (; hidden != row.end() && hidden->first < last; ++hidden) {
                    if (hidden->first > from)
                        room.spans.push_back({y, from, hidden->first});
                    from = std::max(from, hidden->second);
                }
                if (from < last)
                    room.spans.push_back({y, from, last});
            } else {
                // Only the row's end is left out: the painter steps a row's
                // samples on from where its part of the row starts, so the
                // part starts where it always did and every sample stays as
                // it was.
                const auto hidden = std::lower_bound(
                    row.begin(), row.end(), last, [](const Interval& i, int x) { return i.second < x; });
                if (hidden != row.end() && hidden->first < last)
                    last = hidden->first;
                if (first < last)
                    room.spans.push_back({y, first, last});
            }
            double topLeft = 0.0;
            double topRight = 0.0;
            double bottomLeft = 0.0;
            double bottomRight = 0.0;
            if (opaque && lineExtent(inner, y, topLeft, topRight)
                && lineExtent(inner, y + 1.0, bottomLeft, bottomRight)) {
                const int from = std::max(0, int(std::ceil(std::max(topLeft, bottomLeft))));
                const int to = std::min(band.right() + 1, int(std::floor(std::min(topRight, bottomRight))));
                if (from < to)
                    cover(row, from, to);
            }
        }
        room.visible[i] = {begin, room.spans.size()};
    }
}

void BakerQt::paintBand(Image& page, const std::vector<Placement>& placements, const QRect& band, int dpi,
    Culling culling, PaintRoom& room)
{
    cull(placements, band, culling, room);
    const bool skipHidden = culling.skipHidden;
    // A QImage of its own over the page's pixels: one painter per device.
    QImage target(reinterpret_cast<uchar*>(page.pixel(0, 0)), int(page.width()), int(page.height()),
        int(page.bytesPerLine()), QImage::Format_ARGB32);
    const int dotsPerMetre = int(dpi * kInchesPerMetre);
    target.setDotsPerMeterX(dotsPerMetre);
    target.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&target);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // One frame at a time in its four channels, as the resizer made it,
        // clipped to its pixels left to paint; only its part that reaches
        // them is put together, the rest is never read.
        for (std::size_t i = 0; i < placements.size(); ++i) {
            const auto [begin, end] = room.visible[i];
            if (begin == end)
                continue;
            room.rects.clear();
            QRect painted;
            for (std::size_t s = begin; s < end; ++s) {
                const PaintRoom::Span& span = room.spans[s];
                room.rects.emplace_back(span.first, span.y, span.last - span.first, 1);
                painted |= room.rects.back();
            }
            const Placement& placement = placements[i];
            const KeptFrame& frame = *placement.frame;
            // The part of the frame that reaches those pixels, with a margin
            // past the filter's reach and past its cut edges' antialiasing
            // (two page pixels, however small a frame pixel is painted).
            const QRectF source = placement.transform.inverted().mapRect(QRectF(painted));
            const double pagePixels = std::sqrt(std::abs(placement.transform.determinant()));
            const int margin = 2 + int(std::ceil(2.0 / std::max(pagePixels, 1e-3)));
            const int first = std::max(0, int(std::floor(source.top())) - margin);
            const int last = std::min(frame.rows, int(std::ceil(source.bottom())) + margin);
            const int left = std::max(0, int(std::floor(source.left())) - margin);
            const int right = std::min(frame.cols, int(std::ceil(source.right())) + margin);
            if (first >= last || left >= right)
                continue;
            room.unpack(frame, first, last);
            cv::Mat& composed = room.composed;
            composed.create(frame.rows, frame.cols, CV_8UC4);
            const cv::Rect used(left, first, right - left, last - first);
            const cv::Mat sources[] = {room.colour(used), (*frame.alpha)(used)};
            cv::Mat composedPart = composed(used);
            const int pairs[] = {0, 0, 1, 1, 2, 2, 3, 3};
            cv::mixChannels(sources, 2, &composedPart, 1, pairs, 4);
            const QImage image(
                composed.data, composed.cols, composed.rows, int(composed.step), QImage::Format_ARGB32);
            // Rows of one pixel, one rectangle each, sorted by row: a region
            // as it keeps its rectangles.
            QRegion clip;
            clip.setRects(room.rects.data(), int(room.rects.size()));
            // The clip is in the page's pixels.
            painter.resetTransform();
            painter.setClipRegion(clip);
            painter.setWorldTransform(placement.transform);
            // Drawn at the same transform, so each pixel is sampled where it
            // would be from the whole frame; painting every pixel draws the
            // whole frame as ever.
            const QRectF part = skipHidden ? QRectF(left, first, right - left, last - first)
                                           : QRectF(0.0, 0.0, frame.cols, frame.rows);
            painter.drawImage(part, image, part);
        }
    }
    cleanAlpha(target, band.top(), band.bottom() + 1);
}

} // namespace rendering
