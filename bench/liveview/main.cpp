// bench_live_view [FRAMES]: a whole A4 page swept in rows, back and forth,
// with the simulator's camera (640 x 320 pixels at 330 dpi) at 4 mm a frame,
// a pause now and then (the frames replace one another), a pose batch every
// 30 frames that moves the current row a little and one at each row's end
// that bends the whole page by a few pixels (a closing loop). After every
// frame the view is drawn into a 1280 x 1024 target the way the core draws
// it (its projection, freeze, both passes, unfreeze) and finished.
//
// It runs the page twice, drawing every frame again each time (as the view
// did before) and drawing from the page tiles, and prints for each the CPU
// time of the process per drawn frame (all threads: the software renderer
// draws on its own) over the first and the last 100 frames, and how the
// tiles' last 100 compare with their first (what is left of that growth is
// the screen the page covers as it grows: drawing the tiles costs what they
// cover). Exits 1 when the tiles' last 100 frames cost more than half of
// what drawing every frame costs over the last 100.

#include "TexturedPage.h"

#include <core/core/CoreViewProjection.h>
#include <foundation/frame/ImageWithTransform.h>
#include <render/blend/BakerQt.h>
#include <render/blend/Blender.h>
#include <render/gl/FrameBufferObject.h>
#include <render/gl/OpenglContext.h>
#include <render/gl/Texture2D.h>

#include <QMatrix4x4>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;
using Utilities::Types::Basic::SharedIplImage;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 320;
constexpr double kPixel = 0.0254 / 330;
constexpr double kPageWidth = 0.210;
constexpr double kPageHeight = 0.297;
constexpr double kStep = 0.004; // metres a frame along a row
constexpr double kRowStep = 250 * kPixel;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 1024;
constexpr std::size_t kWindow = 100;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The sweep's absolute frame poses: rows across the page, down the sheet,
// every other row backwards, pausing (moving a tenth of a step) for ten
// frames every 150.
std::vector<pose2> sweep(std::size_t limit)
{
    std::vector<pose2> poses;
    const int rows = int((kPageHeight - kFrameHeight * kPixel) / kRowStep) + 1;
    for (int row = 0; row < rows; ++row) {
        const double y = row * kRowStep + 0.5 * kFrameHeight * kPixel;
        const double first = 0.5 * kFrameWidth * kPixel;
        const double last = kPageWidth - first;
        for (double along = 0.0; along <= last - first; along += kStep) {
            const bool pause = poses.size() % 150 < 10;
            const double x = row % 2 == 0 ? first + along : last - along;
            poses.push_back(
                pose2{x, y + 0.0005 * std::sin(along * 40.0), 0.02 * std::sin(along * 25.0 + row)});
            if (pause)
                along -= 0.9 * kStep;
        }
    }
    if (poses.size() > limit)
        poses.resize(limit);
    return poses;
}

pose2 relative(const pose2& previous, const pose2& next)
{
    // next = previous * rel, in the blender's chaining.
    const double c = std::cos(previous.phi);
    const double s = std::sin(previous.phi);
    const double dx = next.x - previous.x;
    const double dy = next.y - previous.y;
    return pose2{c * dx + s * dy, -s * dx + c * dy, next.phi - previous.phi};
}

struct Figures {
    std::vector<double> viewCpu; // seconds per drawn frame
    std::vector<double> viewWall;
    double applyCpu = 0;
    int textures = 0;
    std::size_t tiles = 0;
};

double mean(const std::vector<double>& values, std::size_t from, std::size_t count)
{
    const std::size_t end = std::min(values.size(), from + count);
    if (from >= end)
        return 0.0;
    return std::accumulate(values.begin() + std::ptrdiff_t(from), values.begin() + std::ptrdiff_t(end), 0.0)
        / double(end - from);
}

Figures run(bool tiled, bool graph, const std::vector<pose2>& poses, const cv::Mat& page)
{
    auto baker = std::make_shared<rendering::BakerQt>();
    baker->setResolution(100);
    rendering::Blender blender(
        baker, kFrameWidth, kFrameHeight, true, 10, kPixel, kPixel, 0.001, 0.1, false, false);
    blender.setLiveSubsamplingFactor(2.0); // what the core sets without knowing the texture memory
    blender.setTiledView(tiled);

    auto target = std::make_shared<oal::Texture2D>();
    target->setSize(kViewWidth, kViewHeight);
    oal::FrameBufferObject fbo;
    fbo.attach(0, target);

    const affine2 centred{kPixel, 0, 0, kPixel, -0.5 * kFrameWidth * kPixel, -0.5 * kFrameHeight * kPixel};
    std::vector<pose2> truth;
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    Figures figures;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        // The frame: a window of the textured page, shifted with the pose.
        SharedIplImage pixels = SharedIplImage::create(kFrameWidth, kFrameHeight, IPL_DEPTH_8U, 4);
        const int px = int(poses[i].x / kPixel) % (page.cols - kFrameWidth);
        const int py = int(poses[i].y / kPixel) % (page.rows - kFrameHeight);
        for (int y = 0; y < kFrameHeight; ++y) {
            const std::uint8_t* source = page.ptr<std::uint8_t>(py + y) + px;
            std::uint8_t* row = pixels.data() + y * pixels.bytesPerLine();
            for (int x = 0; x < kFrameWidth; ++x) {
                row[4 * x] = source[x];
                row[4 * x + 1] = std::uint8_t(source[x] / 2 + 60);
                row[4 * x + 2] = std::uint8_t(255 - source[x]);
                row[4 * x + 3] = 255;
            }
        }
        rendering::Command insert;
        insert.kind = rendering::Command::EType_InsertImage;
        insert.id = std::int32_t(i + 1);
        insert.image = ImageWithTransform(pixels, centred, insert.id, 0);
        insert.pose = i == 0 ? poses[0] : relative(poses[i - 1], poses[i]);
        blender.addCommand(insert);
        truth.push_back(poses[i]);

        // The graph's corrections: the current row a little every 30 frames,
        // the whole page a few pixels when a row ends.
        const bool rowEnds = i + 1 < poses.size() && std::abs(poses[i + 1].y - poses[i].y) > 0.5 * kRowStep;
        if (graph && ((i + 1) % 30 == 0 || rowEnds)) {
            auto updates = boost::make_shared<rendering::Command::PoseUpdates>();
            const double bend = rowEnds ? 3.0 * kPixel : 0.8 * kPixel;
            for (std::size_t k = 0; k < truth.size(); ++k) {
                const bool sameRow = std::abs(truth[k].y - poses[i].y) < 0.5 * kRowStep;
                if (!rowEnds && !sameRow)
                    continue;
                pose2 moved = truth[k];
                moved.x += bend * std::sin(double(k) * 0.01 + double(i));
                moved.y += bend * std::cos(double(k) * 0.013 + double(i));
                updates->push_back({std::uint64_t(k + 1), moved.x, moved.y, moved.phi, 0});
            }
            blender.addCommand(rendering::Command::poseUpdateBatch(updates));
        }

        const double applyStart = cpuSeconds();
        blender.processCommands();
        glFinish();
        figures.applyCpu += cpuSeconds() - applyStart;

        const auto wallStart = std::chrono::steady_clock::now();
        const double start = cpuSeconds();
        fbo.bind(false);
        glViewport(0, 0, kViewWidth, kViewHeight);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        const auto box = blender.pixelBoundingBox();
        const Core::ViewProjection view = Core::viewProjectionFor(
            *box, kViewWidth, kViewHeight, blender.currentFrameOutline(), centreX, centreY);
        centreX = view.centreX;
        centreY = view.centreY;
        QMatrix4x4 matrix;
        matrix.scale(float(view.scaleX), float(-view.scaleY), 1.0f);
        matrix.translate(float(-view.centreX), float(-view.centreY), 0.0f);
        blender.freeze();
        blender.draw(0, matrix);
        blender.draw(1, matrix);
        blender.unfreeze();
        fbo.unbind();
        glFinish();
        figures.viewCpu.push_back(cpuSeconds() - start);
        figures.viewWall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    }
    figures.textures = blender.textureFrameCount();
    figures.tiles = blender.pageTiles() ? blender.pageTiles()->tiles().size() : 0;
    blender.reset();
    return figures;
}

void print(const char* name, const Figures& f)
{
    const std::size_t n = f.viewCpu.size();
    const double first = mean(f.viewCpu, 0, kWindow) * 1e3;
    const double last = mean(f.viewCpu, n - std::min(n, kWindow), kWindow) * 1e3;
    std::printf("%-26s CPU %8.2f ms/frame first %zu, %8.2f last %zu (x%.2f); wall %7.2f / %7.2f ms; "
                "applying %.2f ms/frame; %d textures, %zu tiles\n",
        name, first, kWindow, last, kWindow, first > 0 ? last / first : 0.0,
        mean(f.viewWall, 0, kWindow) * 1e3, mean(f.viewWall, n - std::min(n, kWindow), kWindow) * 1e3,
        f.applyCpu / double(n) * 1e3, f.textures, f.tiles);
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t limit = argc > 1 ? std::size_t(std::max(2 * int(kWindow), std::atoi(argv[1]))) : 100000;
    oal::OpenglContext context(false);
    if (!context.create()) {
        std::fprintf(stderr, "bench_live_view: no OpenGL context\n");
        return 2;
    }
    std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const std::vector<pose2> poses = sweep(limit);
    const cv::Mat page = benchsupport::texturedPage(
        int(kPageHeight / kPixel) + kFrameHeight, int(kPageWidth / kPixel) + kFrameWidth, 7, 2.0);
    std::printf("%zu frames over a %.0f x %.0f mm page\n", poses.size(), kPageWidth * 1e3, kPageHeight * 1e3);

    const Figures full = run(false, true, poses, page);
    print("every frame drawn again", full);
    const Figures tiles = run(true, true, poses, page);
    print("page tiles", tiles);
    // What the graph's corrections cost the tiles.
    print("page tiles, no pose batches", run(true, false, poses, page));
    context.destroy();

    const std::size_t n = tiles.viewCpu.size();
    const double first = mean(tiles.viewCpu, 0, kWindow);
    const double last = mean(tiles.viewCpu, n - std::min(n, kWindow), kWindow);
    const double before
        = mean(full.viewCpu, full.viewCpu.size() - std::min(full.viewCpu.size(), kWindow), kWindow);
    const bool halved = last <= 0.5 * before;
    std::printf(
        "page tiles: last 100 frames %.2f times the first 100, %.2f times drawing every frame (at most "
        "0.5: %s)\n",
        first > 0 ? last / first : 0.0, before > 0 ? last / before : 0.0, halved ? "met" : "missed");
    return halved ? 0 : 1;
}
