// bench_scan_soak [SECONDS] [FRAMES]: streams and scans, again and again,
// from a scanner simulator in this process, for SECONDS (default 1800).
// Each cycle connects to a fresh simulator, records a streaming session of
// twice FRAMES pose images (FRAMES defaults to 150) through the engine's
// device layer, then scans a page of FRAMES frames through the facade, as
// scan-page does. It tells, per cycle and in sum:
//   - frames lost: frames the simulator sent while the session streamed
//     that never reached the host as pose images, beyond those a start and
//     a stop account for (the first frames the device layer settles on,
//     those still in the link when the session has its count);
//   - resident memory after each cycle, and how far it moved from the
//     cycles after warming up to the last.
// Exits 1 when a frame was lost, a scan failed, or memory grew by more than
// 32 MiB after warming up.

#include <recordsession/RecordSession.h>
#include <recordsession/SimulatedScanner.h>
#include <scannersim/ScannerSimulator.h>
#include <scanpage/ScanPage.h>
#include <testsupport/ResidentMemory.h>

#include <foundation/util/MallocArenas.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Frames sent but never handed on as pose images at a session's start
// (the device layer settling on the stream) and stop (still in the link,
// the decoder and the synchroniser once the session has its count): a
// constant, whatever the session's length, where lost frames would grow
// with it.
constexpr long long kStartAndStop = 16;
constexpr int kWarmUpCycles = 3;
constexpr long long kAllowedGrowth = 32LL << 20;

struct Totals {
    int cycles = 0;
    int failedScans = 0;
    long long sent = 0;
    long long received = 0;
    long long lost = 0; // beyond what is in flight at a stop
    long long registered = 0;
    long long residentAtWarmUp = 0;
    long long residentPeak = 0;
    long long residentLast = 0;
};

} // namespace

int main(int argc, char** argv)
{
    pb_utilities::limitMallocArenas();
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1800.0;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 150;
    if (!(seconds > 0) || frames <= 0) {
        std::fprintf(stderr, "usage: bench_scan_soak [SECONDS] [FRAMES]\n");
        return 2;
    }
    const fs::path work = fs::temp_directory_path() / ("qp-scan-soak-" + std::to_string(::getpid()));
    fs::create_directories(work);

    Totals totals;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        ++totals.cycles;
        // A scanner of its own for each cycle, so that every scan sweeps the
        // same part of the page and the simulator's memory of the frames it
        // sent goes with it: what stays is the host's.
        recordsession::SimulatedScanner scanner;
        // Streaming: every frame sent reaches the host.
        const std::uint32_t sentBefore = scanner.simulator().framesSent();
        recordsession::SessionOptions session;
        session.address = scanner.address();
        session.frames = 2 * frames;
        session.out = work / "session";
        long long received = 0;
        try {
            received = static_cast<long long>(recordsession::recordSession(session).framesReceived);
        } catch (const std::exception& error) {
            std::printf("cycle %d: the session failed: %s\n", totals.cycles, error.what());
        }
        const long long sent = scanner.simulator().framesSent() - sentBefore;
        const long long lost = std::max(0LL, sent - received - kStartAndStop);
        std::error_code ignored;
        fs::remove_all(session.out, ignored);

        // Scanning: a page of the frames asked for.
        scanpage::ScanOptions scan;
        scan.address = scanner.address();
        scan.frames = frames;
        scan.resolution = 4;
        scan.engineFolder = work / "engine";
        scan.out = work / "page.png";
        int registered = 0;
        try {
            const scanpage::ScanSummary summary = scanpage::scanPage(scan);
            registered = summary.registeredFrames;
            if (!summary.stopReason.empty() || registered < frames) {
                ++totals.failedScans;
                std::printf(
                    "cycle %d: the scan ended early: %s\n", totals.cycles, summary.stopReason.c_str());
            }
        } catch (const std::exception& error) {
            ++totals.failedScans;
            std::printf("cycle %d: the scan failed: %s\n", totals.cycles, error.what());
        }
        fs::remove_all(scan.engineFolder, ignored);
        fs::remove(scan.out, ignored);

        const long long resident = testsupport::residentBytes();
        if (totals.cycles == kWarmUpCycles)
            totals.residentAtWarmUp = resident;
        totals.residentPeak = std::max(totals.residentPeak, resident);
        totals.residentLast = resident;
        totals.sent += sent;
        totals.received += received;
        totals.lost += lost;
        totals.registered += registered;
        std::printf("cycle %d: streamed %lld of %lld frames sent, scanned %d frames, resident %lld MiB\n",
            totals.cycles, received, sent, registered, resident >> 20);
        std::fflush(stdout);
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);

    const long long growth
        = totals.cycles > kWarmUpCycles ? totals.residentLast - totals.residentAtWarmUp : 0;
    std::printf("soak: %.0f s, %d cycles; streaming: %lld frames sent, %lld received, %lld lost; "
                "scans: %lld frames registered, %d failed; resident memory %lld MiB after warming up, "
                "%lld MiB at the end (%+lld KiB), at most %lld MiB\n",
        seconds, totals.cycles, totals.sent, totals.received, totals.lost, totals.registered,
        totals.failedScans, totals.residentAtWarmUp >> 20, totals.residentLast >> 20, growth / 1024,
        totals.residentPeak >> 20);
    return totals.lost > 0 || totals.failedScans > 0 || growth > kAllowedGrowth ? 1 : 0;
}
