#pragma once

#include "render/blend/BakerBase.h"

#include <QImage>
#include <QRect>
#include <QTransform>

#include <boost/shared_ptr.hpp>

#include <opencv2/core/mat.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct ZSTD_CCtx_s;

namespace imgproc {
class Resizer;
}

namespace rendering {

// The baker painting with Qt's raster painter; no OpenGL. The first frame
// after construction or reset fixes the shrink factor from camera pixels to
// kept pixels (native camera resolution / output resolution, never below 1)
// and the map from frame units (metres) to kept pixels; later frames are
// shrunk by the same factor.
//
// A kept frame holds its three colour bytes per pixel, packed without loss
// in bands of rows (a page's frames are most of a scan's memory, and paper
// packs well); its alpha, the blender's border mask and so the same for
// every frame of a size, is one plane shared by the frames that have it. The
// frame's four channels are put together again, from the bands that reach
// the page's rows being painted, only while it is painted. The page is painted in bands of
// rows by several threads at once, each pixel as one painter would; where
// later frames paint opaquely over a frame's pixels, those pixels are left
// out.
//
//     BakerQt baker;
//     baker.setResolution(300);
//     baker.addFrame(frame);                 // for every inserted frame
//     auto image = baker.bake(poses, maxBytes, box);
class BakerQt : public BakerBase {
public:
    BakerQt();
    ~BakerQt() override;

    void addFrame(const Utilities::Types::Basic::ImageWithTransform& frame) override;
    void reset() override;
    void removeLast(int count) override;
    std::shared_ptr<Image> bake(
        const Poses& poses, unsigned maxBytes, const BlenderAbstract::BoundingBox& box) override;
    int frameBytes() const override { return m_frameBytes.load(); }
    int frameCount() const override { return m_frameCount.load(); }
    void setResolution(int dpi) override { m_resolution = dpi; }
    int resolution() const override { return m_resolution; }
    void initialize(BlenderAbstract&) override { }
    bool isReady() const override { return true; }

    // Whether a frame's pixels that later frames paint opaquely over are left
    // out (the default); painting every one gives the page to compare with.
    void setSkipHidden(bool skip) { m_skipHidden = skip; }

    // Which of those pixels are left out: wherever they lie in the frame's
    // rows (the default), or only at the rows' ends, as the page was baked
    // before. The painter steps a row's samples on from where its part of
    // the row starts; a part that starts after a left-out run is sampled
    // afresh there, which puts a colour a level off here and there.
    // QP_BAKE_HIDDEN=row-ends in the environment makes the rows' ends the
    // default, so that a benchmark can bake both ways in the whole engine.
    enum class HiddenCut { Everywhere, RowEnds };
    void setHiddenCut(HiddenCut cut) { m_hiddenCut = cut; }
    HiddenCut hiddenCut() const { return m_hiddenCut; }

    // Shrink factor of the kept frames; 1 until the first frame.
    float scale() const { return m_scale; }
    const QTransform& frameToKept() const { return m_frameToKept; }

private:
    void setUpFromFirstFrame(const Utilities::Types::Basic::ImageWithTransform& frame);
    void updateCounters();

    // Rows packed together: few enough that a band of the page unpacks
    // little it does not paint, enough that each packs well.
    static constexpr int kPackRows = 32;

    std::atomic<int> m_resolution{-1};
    bool m_skipHidden = true;
    HiddenCut m_hiddenCut = HiddenCut::Everywhere;
    bool m_firstFrame = true;
    float m_scale = 1.0f;
    QTransform m_frameToKept;
    // A kept frame, where the outer corner of its pixel (0, 0) lies in its
    // frame, in kept pixels (from the frame's own transform, so frames of
    // another size than the first are placed right too), and how much wider
    // and taller than a kept pixel each of its pixels is: its sides are
    // rounded to whole pixels, so it covers the frame at a slightly other
    // factor than the scale.
    struct KeptFrame {
        // 8-bit blue, green, red of cols x rows pixels in bands of kPackRows
        // rows, each packed on its own: the end of every band's bytes (one
        // 32-bit offset per band, from the start of the first), then the bands.
        std::unique_ptr<std::uint8_t[]> packed;
        int cols = 0;
        int rows = 0;
        std::shared_ptr<const cv::Mat> alpha; // 8-bit, shared with frames of the same alpha
        QRect opaque; // pixels whose alpha is all 255 (its plane's)
        QPointF origin;
        QPointF stretch{1.0, 1.0};
    };

    // A kept frame as it is painted: from its pixels to the page's, and the
    // page's pixels it can reach.
    struct Placement {
        const KeptFrame* frame;
        QTransform transform;
        QRect reach;
    };
    // The frame at `position` (kept pixels from the box's corner) turned by
    // phi, painted k page pixels per kept pixel.
    static Placement place(const KeptFrame& kept, const QPointF& position, double phi, float k);
    // What one painter reuses from frame to frame.
    struct PaintRoom;
    // What the band's painting leaves out.
    struct Culling {
        bool skipHidden;
        HiddenCut cut;
    };
    // Finds in room the pixels of the band each placement leaves to paint.
    static void cull(
        const std::vector<Placement>& placements, const QRect& band, Culling culling, PaintRoom& room);
    // Paints the placed frames into the page's rows of `band` and cleans
    // their alpha; with skipHidden, the pixels of a frame that later frames
    // cover opaquely are not painted (at its rows' ends only, or wherever
    // they lie).
    static void paintBand(Image& page, const std::vector<Placement>& placements, const QRect& band, int dpi,
        Culling culling, PaintRoom& room);
    // Packs m_colour's rows into kept.packed; false when there is no room.
    bool pack(KeptFrame& kept);

    // Gives kept the plane equal to alpha (the last one kept when it is,
    // else a new one) and its opaque rectangle.
    void shareAlpha(const cv::Mat& alpha, KeptFrame& kept);

    std::map<std::int32_t, KeptFrame> m_frames;
    std::atomic<int> m_frameBytes{0};
    std::atomic<int> m_frameCount{0};
    boost::shared_ptr<imgproc::Resizer> m_resizer;
    // The shrunk four-channel frame, its colour and its alpha before they are
    // kept, and the room the colour is packed in first.
    cv::Mat m_shrunk;
    cv::Mat m_colour;
    cv::Mat m_shrunkAlpha;
    std::vector<std::uint8_t> m_packing;
    struct PackerDeleter {
        void operator()(ZSTD_CCtx_s* packer) const;
    };
    std::unique_ptr<ZSTD_CCtx_s, PackerDeleter> m_packer;
    std::shared_ptr<const cv::Mat> m_lastAlpha;
    QRect m_lastOpaque;
};

} // namespace rendering
