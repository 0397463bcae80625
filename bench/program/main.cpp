// bench_program_scans --live-view [SECONDS]: the program scans two whole
// pages, swept for SECONDS (default 55) each, the first with the live view
// drawing every frame again on every paint (as it did before it kept the page
// in tiles), the second from the page tiles, and prints the process's CPU
// time (all threads) per drawn frame over each page's first and last 100
// frames. Exits 1 when the tiles' last 100 cost more than 1.2 times their
// first 100 or more than half of the other page's last 100.
//
// bench_program_scans [SCANS] [SECONDS]: the program scans SCANS pages in a
// row (default 10), each swept for SECONDS (default 4), started and ended by
// the scanner's button and accepted in edit mode as a user does. It prints,
// per scan, the resident memory of the process once the program is ready
// again, and the live view's frames drawn per second against the frames
// the scanner sent per second while the page grew, and the time from the
// press that ends the scan to the edit view with the page.
// Exits 1 when memory after the last scan exceeds that after the second by
// more than 10 %, when drawing fell below the scanner's frame rate, or when
// a scan did not go through; 2 when it cannot run here.

#include "ProgramRun.h"
#include "ThrowAwayUser.h"

#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"

#include <foundation/util/MallocArenas.h>
#include <recordsession/SimulatedScanner.h>
#include <render/blend/Blender.h>
#include <scannersim/ScannerSimulator.h>
#include <testsupport/ResidentMemory.h>
#include <testsupport/Windows.h>

#include <QEvent>
#include <QPointer>

#include <log4cplus/initializer.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kAllowedMemoryGrowth = 0.10;
// Frames drawn and sent are counted over the same stretch; one frame at
// either end of it is not a fall behind.
constexpr double kCountingSlack = 0.02;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Counts the paints of the live view's viewport (whichever widget that is
// at the time), each one a frame drawn, and notes the process's CPU time
// (all its threads) at each.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(Ui::ScanViewer* viewer)
        : m_viewer(viewer)
    {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    long long paints() const { return m_paints; }
    const std::vector<double>& cpuAtPaints() const { return m_cpu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_viewer && watched == m_viewer->viewport()) {
            ++m_paints;
            m_cpu.push_back(processCpuSeconds());
        }
        return false;
    }

private:
    QPointer<Ui::ScanViewer> m_viewer;
    long long m_paints = 0;
    std::vector<double> m_cpu;
};

struct ScanFigures {
    std::string failure; // empty when the scan went through
    double seconds = 0;
    double stopToEdit = 0; // from the button's press that ends the scan to the edit view
    long long framesSent = 0;
    long long framesDrawn = 0;
    long long resident = 0;
    long long heapInUse = 0; // what the program holds through malloc
    std::vector<double> cpuPerFrame; // seconds of CPU between one drawn frame and the next
    double sentPerSecond() const { return seconds > 0 ? double(framesSent) / seconds : 0; }
    double drawnPerSecond() const { return seconds > 0 ? double(framesDrawn) / seconds : 0; }
};

// Bytes handed out by malloc and not freed, over all arenas: beside the
// resident size it tells memory the program holds from memory the allocator
// keeps.
long long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

ScanFigures scanOnce(endtoend::ProgramRun& run, std::chrono::duration<double> sweep)
{
    ScanFigures figures;
    scannersim::ScannerSimulator& simulator = run.scanner().simulator();
    Ui::ScanViewer* live = nullptr;
    if (!run.pressScanButton([&] {
            return (live = run.viewerShowing(Ui::EMode::EMode_Scan)) != nullptr && simulator.videoOn();
        })) {
        figures.failure = "the program never started the scan";
        return figures;
    }
    if (!testsupport::windowExposed(live)) {
        figures.failure = "the live view never showed";
        return figures;
    }
    {
        // The page grows for the sweep's time while the view draws.
        PaintCounter counter(live);
        const Clock::time_point start = Clock::now();
        const std::uint32_t sentAtStart = simulator.framesSent();
        endtoend::pump(
            [&] { return Clock::now() >= start + sweep || run.viewerShowing(Ui::EMode::EMode_Scan) != live; },
            std::chrono::duration_cast<std::chrono::milliseconds>(sweep) + 30s);
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        figures.framesSent = simulator.framesSent() - sentAtStart;
        figures.framesDrawn = counter.paints();
        const std::vector<double>& cpu = counter.cpuAtPaints();
        for (std::size_t i = 1; i < cpu.size(); ++i)
            figures.cpuPerFrame.push_back(cpu[i] - cpu[i - 1]);
    }
    if (run.viewerShowing(Ui::EMode::EMode_Scan) != live) {
        figures.failure = "the scan ended before its time";
        return figures;
    }
    const Clock::time_point stopped = Clock::now();
    if (!run.pressScanButton(
            [&] { return !simulator.videoOn() || run.viewerShowing(Ui::EMode::EMode_Edit) != nullptr; })) {
        figures.failure = "the program never ended the scan";
        return figures;
    }
    Ui::ScanViewer* editing = nullptr;
    if (!endtoend::pump(
            [&] { return (editing = run.viewerShowing(Ui::EMode::EMode_Edit)) != nullptr; }, 120s)) {
        figures.failure = "edit mode never opened";
        return figures;
    }
    if (!testsupport::windowExposed(editing)) {
        figures.failure = "edit mode never showed";
        return figures;
    }
    figures.stopToEdit = std::chrono::duration<double>(Clock::now() - stopped).count();
    if (!run.acceptEdit(editing)) {
        figures.failure = "edit mode did not take the page";
        return figures;
    }
    if (!endtoend::pump(
            [&] { return run.window()->controlWindow()->deviceState() == EDeviceState_ReadyToScan; }, 120s)) {
        figures.failure = "the program was not ready again";
        return figures;
    }
    figures.resident = testsupport::residentBytes();
    figures.heapInUse = heapInUse();
    return figures;
}

// Starts the program and waits until it is ready to scan; false (with the
// reason printed) when it is not.
bool startReady(endtoend::ProgramRun& run)
{
    if (const std::string failure = run.start(); !failure.empty()) {
        std::fprintf(stderr, "bench_program_scans: the program did not start: %s\n", failure.c_str());
        return false;
    }
    if (!run.waitUntilReady()) {
        std::fprintf(stderr, "bench_program_scans: the program never got ready to scan\n");
        return false;
    }
    return true;
}

int runScans(int scans, double seconds)
{
    endtoend::ProgramRun run;
    if (!startReady(run))
        return 2;
    std::printf("resident memory after start-up: %lld MiB\n", testsupport::residentBytes() >> 20);
    std::printf("%4s %8s %10s %12s %12s %12s %14s %12s\n", "scan", "seconds", "resident", "heap in use",
        "frames sent", "drawn", "drawn/sent fps", "stop to edit");
    std::vector<ScanFigures> done;
    bool behind = false;
    for (int scan = 1; scan <= scans; ++scan) {
        const ScanFigures figures = scanOnce(run, std::chrono::duration<double>(seconds));
        if (!figures.failure.empty()) {
            std::printf("scan %d: %s\n", scan, figures.failure.c_str());
            run.quit();
            return 1;
        }
        const bool keptUp = figures.drawnPerSecond() >= figures.sentPerSecond() * (1.0 - kCountingSlack);
        behind = behind || !keptUp;
        std::printf("%4d %8.1f %6lld MiB %8lld MiB %12lld %12lld %6.1f / %5.1f %10.2f s%s\n", scan,
            figures.seconds, figures.resident >> 20, figures.heapInUse >> 20, figures.framesSent,
            figures.framesDrawn, figures.drawnPerSecond(), figures.sentPerSecond(), figures.stopToEdit,
            keptUp ? "" : "  behind");
        std::fflush(stdout);
        done.push_back(figures);
    }
    const int quitCode = run.quit();

    bool grew = false;
    if (done.size() >= 2) {
        const double second = double(done[1].resident);
        const double last = double(done.back().resident);
        grew = last > second * (1.0 + kAllowedMemoryGrowth);
        std::printf("resident memory: %.0f MiB after the second scan, %.0f MiB after the last (%+.1f %%)%s\n",
            second / 1048576.0, last / 1048576.0, 100.0 * (last - second) / second,
            grew ? ": more than 10 % up" : "");
    }
    double drawnSum = 0;
    double sentSum = 0;
    for (const ScanFigures& figures : done) {
        drawnSum += double(figures.framesDrawn);
        sentSum += double(figures.framesSent);
    }
    std::printf("live view: %.0f frames drawn for %.0f sent%s\n", drawnSum, sentSum,
        behind ? "; drawing fell below the scanner's frame rate" : "");
    if (quitCode != 0)
        std::printf("the program quit with %d\n", quitCode);
    return grew || behind || quitCode != 0 ? 1 : 0;
}

double meanMs(const std::vector<double>& values, std::size_t from, std::size_t count)
{
    const std::size_t end = std::min(values.size(), from + count);
    double sum = 0;
    for (std::size_t i = from; i < end; ++i)
        sum += values[i];
    return end > from ? 1e3 * sum / double(end - from) : 0.0;
}

// One whole page drawing every frame again each time (as the live view did
// before it kept the page in tiles), one from the page tiles: the process's
// CPU per drawn frame over each page's first and last 100 frames.
int runLiveView(double seconds)
{
    constexpr std::size_t kWindow = 100;
    endtoend::ProgramRun run;
    if (!startReady(run))
        return 2;
    struct Page {
        const char* name;
        bool tiled;
        double first = 0, last = 0;
    };
    Page pages[] = {{"every frame drawn again", false}, {"page tiles", true}};
    for (Page& page : pages) {
        rendering::Blender::setTiledViews(page.tiled);
        const ScanFigures figures = scanOnce(run, std::chrono::duration<double>(seconds));
        if (!figures.failure.empty()) {
            std::printf("%s: %s\n", page.name, figures.failure.c_str());
            run.quit();
            return 1;
        }
        const std::vector<double>& cpu = figures.cpuPerFrame;
        page.first = meanMs(cpu, 0, kWindow);
        page.last = meanMs(cpu, cpu.size() - std::min(cpu.size(), kWindow), kWindow);
        std::printf("%-24s %5lld frames drawn in %.1f s: CPU %7.2f ms a frame over the first %zu, %7.2f over "
                    "the last %zu (x%.2f), %.1f cores\n",
            page.name, figures.framesDrawn, figures.seconds, page.first, kWindow, page.last, kWindow,
            page.first > 0 ? page.last / page.first : 0.0,
            figures.seconds > 0 ? 1e-3 * meanMs(cpu, 0, cpu.size()) * double(cpu.size()) / figures.seconds
                                : 0.0);
        std::fflush(stdout);
    }
    rendering::Blender::setTiledViews(true);
    const int quitCode = run.quit();
    const Page& before = pages[0];
    const Page& tiles = pages[1];
    const bool flat = tiles.last <= 1.2 * tiles.first;
    const bool halved = tiles.last <= 0.5 * before.last;
    std::printf("page tiles: last 100 frames %.2f times the first 100 (at most 1.2: %s), %.2f times drawing "
                "every frame again (at most 0.5: %s)\n",
        tiles.first > 0 ? tiles.last / tiles.first : 0.0, flat ? "met" : "missed",
        before.last > 0 ? tiles.last / before.last : 0.0, halved ? "met" : "missed");
    return flat && halved && quitCode == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    pb_utilities::limitMallocArenas(); // as the program's own main() does
    log4cplus::Initializer logging;
    const bool liveView = argc > 1 && std::string(argv[1]) == "--live-view";
    if (liveView) {
        const double seconds = argc > 2 ? std::atof(argv[2]) : 55.0;
        if (!(seconds > 0) || !std::getenv("DISPLAY")) {
            std::fprintf(stderr, "usage: bench_program_scans --live-view [SECONDS], under an X server\n");
            return 2;
        }
        if (const QString missing = endtoend::ProgramRun::missingTools(); !missing.isEmpty()) {
            std::fprintf(stderr, "bench_program_scans: %s\n", missing.toUtf8().constData());
            return 2;
        }
        endtoend::ThrowAwayUser user;
        return runLiveView(seconds);
    }
    const int scans = argc > 1 ? std::atoi(argv[1]) : 10;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 4.0;
    if (scans < 2 || !(seconds > 0)) {
        std::fprintf(stderr, "usage: bench_program_scans [SCANS (at least 2)] [SECONDS]\n");
        return 2;
    }
    if (const QString missing = endtoend::ProgramRun::missingTools(); !missing.isEmpty()) {
        std::fprintf(stderr, "bench_program_scans: %s\n", missing.toUtf8().constData());
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_program_scans: needs an X server (DISPLAY)\n");
        return 2;
    }
    endtoend::ThrowAwayUser user;
    return runScans(scans, seconds);
}
