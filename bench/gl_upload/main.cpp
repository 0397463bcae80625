// Uploads 500 frames of 640 x 480 RGBA into one texture, the way the GPU
// undistortion feeds each camera frame, once from image memory and once
// through a GL pixel buffer, then reads frames back. Prints milliseconds per
// frame and heap allocations per frame once the texture's storage exists
// (uploads must reuse it: no allocation per frame).

#include "AllocationCounter.h"

#include <foundation/image/ImageRawManaged.h>
#include <render/gl/OpenglContext.h>
#include <render/gl/Texture2D.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr int kFrames = 500;
constexpr int kWarmUp = 5;

std::vector<std::shared_ptr<core::ImageBase>> frames()
{
    std::vector<std::shared_ptr<core::ImageBase>> result;
    for (int i = 0; i < 2; ++i) {
        auto image = std::make_shared<core::ImageRawManagedUChar4>(
            core::Size{kWidth, kHeight, 1}, core::EColorFormat_RGBA);
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x)
                *image->pixel(int(x), int(y)) = core::uchar4{std::uint8_t(x + i), std::uint8_t(y), 200, 255};
        result.push_back(image);
    }
    return result;
}

void upload(bool usePixelBuffer)
{
    const auto images = frames();
    oal::Texture2D texture;
    texture.setUsePixelBuffer(usePixelBuffer);
    for (int i = 0; i < kWarmUp; ++i) {
        texture.setImage(images[i % 2], false);
        texture.bind();
        texture.unbind();
    }
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    allocations::start();
    for (int i = 0; i < kFrames; ++i) {
        texture.setImage(images[i % 2], false);
        texture.bind();
        texture.unbind();
    }
    glFinish();
    const std::uint64_t allocated = allocations::stop();
    const double ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("upload %-18s %8.3f ms/frame  %6.2f allocations/frame\n",
        usePixelBuffer ? "via pixel buffer" : "from image memory", ms / kFrames, double(allocated) / kFrames);
}

void download()
{
    auto texture = std::make_shared<oal::Texture2D>();
    texture->setSize(kWidth, kHeight);
    texture->bind();
    texture->unbind();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames / 5; ++i)
        texture->download();
    const double ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("download %-16s %8.3f ms/frame\n", "whole frame", ms / (kFrames / 5));
}

} // namespace

int main()
{
    oal::OpenglContext context(false);
    if (!context.create()) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    upload(false);
    upload(true);
    download();
    context.destroy();
    return 0;
}
