// Posts frames of 640 x 480 BGRA to the OpenGL blender the way the scan loop
// does and draws a preview after each, the way the core draws (freeze, pass
// 0, pass 1, unfreeze), into a frame buffer object. Once with frames far
// enough apart that each keeps its own texture, once with frames so close
// that they take over the previous texture. Prints milliseconds per frame
// and heap allocations per frame, for applying the frame and for drawing.

#include "AllocationCounter.h"

#include <foundation/frame/ImageWithTransform.h>
#include <render/blend/BakerQt.h>
#include <render/blend/Blender.h>
#include <render/gl/FrameBufferObject.h>
#include <render/gl/OpenglContext.h>
#include <render/gl/Texture2D.h>

#include <QMatrix4x4>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::SharedIplImage;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPixel = 0.0001;
constexpr int kFrames = 200;
constexpr int kWarmUp = 5;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void run(const char* name, double step)
{
    auto baker = std::make_shared<rendering::BakerQt>();
    baker->setResolution(100); // kept frames at about 1/2.5 of the camera's
    rendering::Blender blender(baker, kWidth, kHeight, true, 1000, kPixel, kPixel, 0.002, 0.1, false, false);

    SharedIplImage pixels = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
    std::memset(pixels.data(), 128, std::size_t(pixels.bytesPerLine()) * kHeight);
    rendering::Command command;
    command.kind = rendering::Command::EType_InsertImage;
    command.pose = Utilities::Types::Basic::pose2{step, 0.0, 0.0};

    auto target = std::make_shared<oal::Texture2D>();
    target->setSize(1024, 512);
    oal::FrameBufferObject fbo;
    fbo.attach(0, target);
    QMatrix4x4 projection;
    projection.ortho(-400.f, 2000.f, -400.f, 400.f, -1.f, 1.f);

    Clock::duration applying{};
    Clock::duration drawing{};
    std::uint64_t insertAllocations = 0;
    std::uint64_t drawAllocations = 0;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        const bool measured = i >= kWarmUp;
        command.id = i + 1;
        command.image = ImageWithTransform(pixels, affine2{kPixel, 0, 0, kPixel, 0, 0}, command.id, 0);
        if (measured)
            allocations::start();
        const auto start = Clock::now();
        blender.addCommand(command);
        blender.processCommands();
        glFinish();
        const auto applied = Clock::now();
        if (measured) {
            insertAllocations += allocations::stop();
            allocations::start();
        }
        fbo.bind(true);
        blender.freeze();
        blender.draw(0, projection);
        blender.draw(1, projection);
        blender.unfreeze();
        fbo.unbind();
        glFinish();
        const auto drawn = Clock::now();
        if (measured) {
            drawAllocations += allocations::stop();
            applying += applied - start;
            drawing += drawn - applied;
        }
    }
    std::printf("%-22s insert %7.3f ms/frame %6.2f allocations/frame  draw %7.3f ms/frame %6.2f "
                "allocations/frame  (%d textures)\n",
        name, ms(applying) / kFrames, double(insertAllocations) / kFrames, ms(drawing) / kFrames,
        double(drawAllocations) / kFrames, blender.textureFrameCount());
    blender.reset();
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
    run("own texture per frame", 0.003);
    run("replacing frames", 0.0002);
    context.destroy();
    return 0;
}
