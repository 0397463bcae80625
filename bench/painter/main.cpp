// Drives the OpenGL painter the way the blender does during a scan, with
// frames of the scanner's size (480 x 640, four channels) in an engine
// context of its own:
// - paste: a new texture per frame (a grid cell, or a texture of its own),
// - refresh: new pixels for a texture a newer frame takes over,
// - draw: a live image of all pasted frames in the opaque and the blending pass.
// Prints microseconds and heap allocations per frame for each step, with
// texture grids and with textures of their own. The painter's own share of
// the allocations is the reference record of a new texture; the rest are the
// GL driver's.
//
//     build/bench/bench_painter [frames]

#include "AllocationCounter.h"

#include <foundation/frame/ImageWithTransform.h>
#include <foundation/frame/SharedIplImage.h>
#include <render/blend/OpenGL.h>
#include <render/gl/FrameBufferObject.h>
#include <render/gl/OpenglContext.h>
#include <render/gl/Texture2D.h>

#include <QMatrix4x4>

#include <opencv2/core.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::SharedIplImage;

constexpr int kWidth = 480;
constexpr int kHeight = 640;

struct Figures {
    double microseconds = 0;
    std::uint64_t allocations = 0;
};

template <class Step> Figures measure(int frames, const Step& step)
{
    const std::uint64_t before = allocations::count();
    const auto started = Clock::now();
    for (int k = 0; k < frames; ++k)
        step(k);
    Figures figures;
    figures.microseconds = std::chrono::duration<double, std::micro>(Clock::now() - started).count() / frames;
    figures.allocations = allocations::count() - before;
    return figures;
}

void print(const char* mode, const char* step, const Figures& figures, int frames)
{
    std::printf("%s, %s: %.1f us/frame, %.2f heap allocations/frame\n", mode, step, figures.microseconds,
        double(figures.allocations) / frames);
}

void run(const char* mode, bool nonPowerOfTwo, int frames)
{
    const SharedIplImage pixels = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
    cv::randu(pixels.mat(), cv::Scalar::all(0), cv::Scalar::all(256));
    const ImageWithTransform image(pixels, Utilities::Types::Basic::affine2::identity(), 1, 0);

    rendering::OpenGL painter(kWidth, kHeight, true, nonPowerOfTwo);
    std::vector<rendering::TextureRef::Pointer> textures;
    textures.reserve(std::size_t(frames));

    const Figures paste = measure(frames, [&](int) { textures.push_back(painter.copyImage(image)); });
    print(mode, "paste", paste, frames);

    const Figures refresh = measure(frames, [&](int k) { painter.update(image, textures[std::size_t(k)]); });
    print(mode, "refresh", refresh, frames);

    // Frames laid side by side in a live image of 2048 x 2048 pixels.
    auto target = std::make_shared<oal::Texture2D>();
    target->setSize(1024, 1024);
    oal::FrameBufferObject fbo;
    fbo.attach(0, target);
    QMatrix4x4 projection;
    projection.ortho(0.f, 2048.f, 2048.f, 0.f, -1.f, 1.f);
    const int drawn = 10;
    const Figures draw = measure(drawn, [&](int) {
        fbo.bind(true);
        glViewport(0, 0, 1024, 1024);
        for (int pass = 0; pass < 2; ++pass) {
            painter.beginPass(pass);
            for (int k = 0; k < frames; ++k) {
                const Utilities::Types::Basic::pose2 at{
                    double(k % 16) * 100.0, double(k / 16) * 100.0, 0.01 * k};
                painter.drawTexture(textures[std::size_t(k)], at, projection, pass, nullptr);
            }
            painter.endPass();
        }
        glFinish();
        fbo.unbind();
    });
    std::printf("%s, draw %d frames in two passes: %.1f us/frame, %.2f heap allocations/frame\n", mode,
        frames, draw.microseconds / frames, double(draw.allocations) / (drawn * frames));

    for (rendering::TextureRef::Pointer& texture : textures) {
        if (texture)
            texture->unload();
    }
    painter.cleanupGl();
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    oal::OpenglContext context(false);
    if (!context.create()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    allocations::start();
    run("grid", false, frames);
    run("own textures", true, frames);
    allocations::stop();
    context.destroy();
    return 0;
}
