// Pushes 1000 frames of 640 x 480 through the frame road of the engine's
// images: an encoded frame decoded on first use into a pooled image, held by
// a short pipeline of stages, then released back to the pool. Prints frames
// per second, the pool's image count over the run (it must stop growing after
// the first few frames) and heap allocations per frame in steady state.

#include <foundation/frame/ImagePool.h>
#include <imgproc/frames/PoseImage.h>

#include <QBuffer>
#include <QImage>

#include "AllocationCounter.h"
#include <array>
#include <atomic>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {

using Utilities::CompressedImage;
using Utilities::ImagePool;
using Utilities::PoseImage;
using Utilities::Types::Basic::CovPose;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 1000;
// Frames alive at once: decoded, being preprocessed, being tracked.
constexpr std::size_t kInFlight = 3;

std::shared_ptr<CompressedImage> encodedPage(const char* format)
{
    // A page-like picture: smooth shading with some texture, so the encoders
    // have realistic work.
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    std::mt19937 random(1);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int ink = ((x / 7 + y / 11) % 5 == 0) ? 120 : 0;
            const int noise = int(random() % 9);
            row[x] = qRgb(230 - ink + noise, 225 - ink + noise, 215 - ink + noise);
        }
    }
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    picture.save(&device, format);
    return std::make_shared<CompressedImage>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::int32_t(bytes.size()));
}

void run(const char* format)
{
    ImagePool& pool = ImagePool::instance();
    pool.releaseIdleImages();
    const auto encoded = encodedPage(format);
    const cv::Rect crop(0, 0, kWidth, kHeight);

    // A fixed ring of stages, so the benchmark itself allocates nothing per frame.
    std::array<PoseImage, kInFlight> pipeline;
    std::vector<std::size_t> poolSizes;
    std::uint64_t steadyAllocations = 0;
    constexpr int kWarmUp = 10;

    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::uint64_t allocationsBefore = allocations::count();
        PoseImage image(encoded, crop, CovPose(), frame, std::uint64_t(frame), true, 0, 0, false);
        image.getImage();
        // The oldest frame leaves the pipeline; its image returns to the pool.
        pipeline[frame % kInFlight] = std::move(image);
        if (frame >= kWarmUp)
            steadyAllocations += allocations::count() - allocationsBefore;
        poolSizes.push_back(pool.imageCount());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pipeline.fill(PoseImage());

    std::size_t grownAfterWarmUp = 0;
    for (int frame = kWarmUp; frame < kFrames; ++frame)
        grownAfterWarmUp
            = std::max(grownAfterWarmUp, poolSizes[frame] - std::min(poolSizes[frame], poolSizes[kWarmUp]));

    std::printf("%s, %d frames of %dx%d (%d encoded bytes), %zu in flight\n", format, kFrames, kWidth,
        kHeight, encoded->size(), kInFlight);
    std::printf("  decode, flip, crop into pool, release: %.1f frames/s (%.3f ms per frame)\n",
        kFrames / seconds, 1000.0 * seconds / kFrames);
    std::printf(
        "  idle pool images after frame 1, 3, 10, 1000: %zu, %zu, %zu, %zu; growth after frame %d: %zu\n",
        poolSizes[0], poolSizes[2], poolSizes[9], poolSizes[kFrames - 1], kWarmUp, grownAfterWarmUp);
    std::printf("  heap allocations per frame after frame %d (all inside Qt's image reader): %.1f\n", kWarmUp,
        double(steadyAllocations) / (kFrames - kWarmUp));
    std::printf("  pool at the end: %zu images, %llu KB\n", pool.imageCount(),
        static_cast<unsigned long long>(pool.byteCount() / 1024));
}

void runPoolOnly()
{
    ImagePool& pool = ImagePool::instance();
    pool.releaseIdleImages();
    std::array<Utilities::Types::Basic::SharedIplImage, kInFlight> inFlight;
    std::uint64_t steadyAllocations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        const std::uint64_t before = allocations::count();
        auto image = pool.getImage(kWidth, kHeight, IPL_DEPTH_8U, 4);
        inFlight[frame % kInFlight] = std::move(image);
        if (frame >= 10)
            steadyAllocations += allocations::count() - before;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    inFlight.fill(Utilities::Types::Basic::SharedIplImage());
    std::printf("pool take and release only, %d frames: %.0f frames/s, %.2f heap allocations per frame, "
                "%zu images in the pool at the end\n\n",
        kFrames, kFrames / seconds, double(steadyAllocations) / (kFrames - 10), pool.imageCount());
}

} // namespace

int main()
{
    allocations::start();
    run("PNG");
    run("BMP");
    run("JPG");
    runPoolOnly();
    ImagePool::instance().printInfo();
    return 0;
}
