// The frame road over a whole-page recording, the road of old and today's in
// the same run:
//   bench_road [--work FOLDER] [--rounds N] [--resolution 1..4] [--roads both|old|new]
// A whole simulated page is scanned live once, with its recording; the
// recording is then replayed N times through each road, alternately:
//   old: the serial scan loop, the GPU undistorter (on this machine Mesa's
//        software renderer);
//   new: the pipelined scan loop, the undistorter placed where it is fast.
// Printed per replay, each beside the machine's load: throughput (frames/s
// and times the scanner's rate), CPU time of all threads per frame, heap
// allocations per frame (the whole process while the replay runs), the
// quality track's CPU per frame over the first and the last 100 frames and
// in steps of 100 over the page (its clock and the frame count read every
// millisecond, so a window is exact to a frame or two; the windows' times
// are printed on the monotonic clock for `perf record -k monotonic`), the
// replay's peak resident memory, the threads that used the most, and the
// page's quality figures.
#include "ThreadTimes.h"

#include <AllocationCounter.h>
#include <WorkFolder.h>

#include <config/ConfigCore.h>
#include <scanquality/QualityCheck.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kQualityTrackThread = "qp-qualitytrack";

struct Arguments {
    fs::path work;
    int rounds = 2;
    int resolution = 3;
    // "both", or only "old" or "new" (for a profiler's look at one road).
    std::string roads = "both";
};

bool parse(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--work" && hasValue)
            arguments.work = argv[++i];
        else if (argument == "--rounds" && hasValue)
            arguments.rounds = std::atoi(argv[++i]);
        else if (argument == "--resolution" && hasValue)
            arguments.resolution = std::atoi(argv[++i]);
        else if (argument == "--roads" && hasValue)
            arguments.roads = argv[++i];
        else
            return false;
    }
    return arguments.rounds >= 1 && arguments.resolution >= 1 && arguments.resolution <= 4
        && (arguments.roads == "both" || arguments.roads == "old" || arguments.roads == "new");
}

struct Road {
    const char* name;
    int undistorterPlacement; // 0 where it is fast, 1 CPU, 2 GPU
    bool pipelined;
};

const Road kOldRoad{"old (serial, GPU undistorter)", 2, false};
const Road kNewRoad{"new (pipelined, undistorter placed)", 0, true};

void select(const Road& road)
{
    Utilities::ConfigCore set{QString()};
    const auto& keys = Utilities::ConfigCore::keys();
    set.set(keys.undistorterPlacement, road.undistorterPlacement, false);
    set.set(keys.pipelinedScanLoop, road.pipelined, false);
}

// What the probes saw while one replay ran.
struct Sample {
    double seconds;
    int frames;
    std::uint64_t allocations;
    double cpu;
    double qualityTrack;
};

struct Probe {
    // The frame count and the quality track's clock are read at every
    // progress poll (a few ms apart at most, a frame or two); what walks
    // every thread runs at the pace of the preview.
    static constexpr double kSnapshotSeconds = 0.033;
    static constexpr double kQuietSeconds = 0.02;

    Clock::time_point start;
    double cpuStart = 0.0;
    double qualityTrackStart = 0.0;
    roadbench::ThreadClock qualityTrackClock{kQualityTrackThread};
    std::map<std::string, double> threadsStart;
    std::map<std::string, double> threadsEnd;
    std::uint64_t allocations = 0;
    // Heap allocations by thread name when the last frame had registered.
    std::map<std::string, std::uint64_t> allocationsByThread;
    std::map<long, std::string> threadNames; // as seen while they ran
    std::vector<std::pair<long, std::uint64_t>> counts;
    std::vector<Sample> samples;
    int snapshotFrames = 0;
    double snapshotSeconds = 0.0;
    double grewAt = 0.0; // when the count last changed

    void begin()
    {
        samples.clear();
        // Room for minutes of polls: the probe's own allocations stay out of the replay.
        samples.reserve(1 << 18);
        snapshotFrames = 0;
        snapshotSeconds = 0.0;
        grewAt = 0.0;
        threadsStart = roadbench::threadSeconds();
        threadsEnd.clear();
        threadNames.clear();
        qualityTrackStart = qualityTrackClock.seconds();
        cpuStart = roadbench::processSeconds();
        start = Clock::now();
        allocations = 0;
        allocations::resetThreadCounts();
        allocations::start();
    }

    void sample(int frames)
    {
        // Reads that allocate nothing, counting on.
        const double qualityTrack = qualityTrackClock.seconds() - qualityTrackStart;
        const double now = std::chrono::duration<double>(Clock::now() - start).count();
        samples.push_back({now, frames, allocations + allocations::count(),
            roadbench::processSeconds() - cpuStart, qualityTrack});
        // The walk over every thread, which allocates (not counted): at the
        // preview's pace while the count grows, and once it has stood still
        // for a while (the page's end, soon after its last frame). Not on
        // every poll between two frames: that would walk once a frame.
        const int previous = samples.size() > 1 ? samples[samples.size() - 2].frames : 0;
        if (frames != previous)
            grewAt = now;
        if (frames > snapshotFrames
            && (now - grewAt >= kQuietSeconds || now - snapshotSeconds >= kSnapshotSeconds)) {
            allocations += allocations::stop();
            snapshotFrames = frames;
            snapshotSeconds = now;
            // A thread that ends as the page does (the road's, as the
            // replay stops itself) keeps what an earlier walk saw.
            for (const auto& [name, seconds] : roadbench::threadSeconds())
                threadsEnd[name] = std::max(threadsEnd[name], seconds);
            allocations::countsByThread(counts);
            allocationsByThread.clear();
            for (const auto& [tid, count] : counts) {
                std::string name = roadbench::threadName(tid);
                if (name == "ended") {
                    const auto known = threadNames.find(tid);
                    if (known != threadNames.end())
                        name = known->second;
                } else {
                    threadNames[tid] = name;
                }
                allocationsByThread[name] += count;
            }
            allocations::start();
        }
    }

    void end() { allocations += allocations::stop(); }

    // The most frames between two polls while the count grew, and the mean.
    std::pair<int, double> pollSpacing() const
    {
        int most = 0;
        int steps = 0;
        int grown = 0;
        int previous = 0;
        for (const Sample& s : samples) {
            if (s.frames > previous) {
                most = std::max(most, s.frames - previous);
                grown += s.frames - previous;
                ++steps;
            }
            previous = s.frames;
        }
        return {most, steps > 0 ? double(grown) / steps : 0.0};
    }

    // The first sample at which the last frame had registered.
    const Sample* last() const
    {
        const Sample* best = nullptr;
        for (const Sample& s : samples)
            if (!best || s.frames > best->frames)
                best = &s;
        return best;
    }

    // Seconds from the start when `frames` had first registered.
    double secondsAt(int frames) const
    {
        for (const Sample& s : samples)
            if (s.frames >= frames)
                return s.seconds;
        return samples.empty() ? 0.0 : samples.back().seconds;
    }

    // The quality track's CPU seconds when `frames` had registered, between samples by line.
    double qualityTrackAt(double frames) const
    {
        double previousFrames = 0.0;
        double previousSeconds = 0.0;
        for (const Sample& s : samples) {
            if (s.frames >= frames) {
                if (s.frames == previousFrames)
                    return s.qualityTrack;
                const double t = (frames - previousFrames) / (s.frames - previousFrames);
                return previousSeconds + t * (s.qualityTrack - previousSeconds);
            }
            previousFrames = s.frames;
            previousSeconds = s.qualityTrack;
        }
        return previousSeconds;
    }
};

struct Figures {
    double load = 0.0;
    double throughput = 0.0;
    int frames = 0;
    int recorded = 0;
    double cpuMsPerFrame = 0.0;
    double allocationsPerFrame = 0.0;
    double roadAllocationsPerFrame = 0.0;
    double qualityFirstMs = 0.0;
    double qualityLastMs = 0.0;
    double peakResidentMb = 0.0;
};

Figures replay(const Road& road, const Arguments& arguments, double scannerRate)
{
    select(road);
    Probe probe;
    scanquality::QualityCheckOptions options;
    options.workFolder = arguments.work;
    options.resolution = arguments.resolution;
    options.replayAgain = true;
    options.onReplayReady = [&probe] { probe.begin(); };
    options.replayProgress = [&probe](int frames) {
        probe.sample(frames);
        return false;
    };
    options.replayProgressInterval = std::chrono::milliseconds(1);
    const double loadBefore = roadbench::loadAverage();
    // The replay's own peak, not the live scan's or an earlier replay's.
    const bool peakReset = roadbench::resetPeakResident();
    const scanquality::QualityCheckResult result = scanquality::runQualityCheck(options);
    probe.end();
    Figures figures;
    figures.peakResidentMb = peakReset ? double(roadbench::peakResident()) / (1024.0 * 1024.0) : 0.0;
    figures.load = (loadBefore + roadbench::loadAverage()) / 2.0;
    std::printf(
        "== %s road, load %.1f on %ld cores\n", road.name, figures.load, sysconf(_SC_NPROCESSORS_ONLN));
    if (!result.replay) {
        std::printf("no replay: %s\n", result.replayFailure.c_str());
        return figures;
    }
    const scanquality::QualityFigures& f = *result.replay;
    scanquality::printFigures(std::cout, std::string(road.name) + " road: the page", f);
    std::cout.flush();
    figures.throughput = f.throughput;
    figures.frames = f.framesRegistered;
    figures.recorded = f.framesSent;
    const Sample* last = probe.last();
    if (last && last->frames > 0) {
        figures.cpuMsPerFrame = 1000.0 * last->cpu / last->frames;
        figures.allocationsPerFrame = double(last->allocations) / last->frames;
        const int n = last->frames;
        const int window = std::min(100, n / 2);
        if (window > 0) {
            figures.qualityFirstMs = 1000.0 * probe.qualityTrackAt(window) / window;
            figures.qualityLastMs = 1000.0 * (last->qualityTrack - probe.qualityTrackAt(n - window)) / window;
        }
    }
    std::printf(
        "throughput:      %.1f frames/s = %.2f x the scanner's %.0f frames/s; %d of %d recorded frames "
        "registered (load %.1f)\n",
        figures.throughput, figures.throughput / scannerRate, scannerRate, figures.frames, figures.recorded,
        figures.load);
    std::printf("CPU, all threads: %.2f ms per frame (load %.1f)\n", figures.cpuMsPerFrame, figures.load);
    if (figures.peakResidentMb > 0.0)
        std::printf("peak resident memory of the replay: %.0f MB, %.2f MB per registered frame\n",
            figures.peakResidentMb, figures.frames > 0 ? figures.peakResidentMb / figures.frames : 0.0);
    else
        std::printf("peak resident memory of the replay: not measurable here\n");
    std::printf("heap allocations: %.1f per frame, whole process while replaying (load %.1f)\n",
        figures.allocationsPerFrame, figures.load);
    if (last && last->frames > 0) {
        // The road proper: the scan loop and the preprocessing stage (with
        // the undistorter's helper, which takes its creator's name).
        std::uint64_t road = 0;
        std::vector<std::pair<std::uint64_t, std::string>> byThread;
        for (const auto& [name, count] : probe.allocationsByThread) {
            if (name == "qp-scanloop" || name == "qp-preprocess")
                road += count;
            byThread.emplace_back(count, name);
        }
        std::sort(byThread.rbegin(), byThread.rend());
        figures.roadAllocationsPerFrame = double(road) / last->frames;
        std::printf("heap allocations on the road (scan loop and preprocessing threads): %.1f per frame\n",
            figures.roadAllocationsPerFrame);
        std::printf("heap allocations by thread (per frame):");
        for (std::size_t i = 0; i < byThread.size() && i < 8; ++i)
            std::printf(" %s %.1f;", byThread[i].second.c_str(), double(byThread[i].first) / last->frames);
        std::printf("\n");
    }
    std::printf(
        "quality track:   %.3f ms per frame over the first 100, %.3f over the last 100: %.2f x (load %.1f)\n",
        figures.qualityFirstMs, figures.qualityLastMs,
        figures.qualityFirstMs > 0.0 ? figures.qualityLastMs / figures.qualityFirstMs : 0.0, figures.load);
    const auto [mostFrames, meanFrames] = probe.pollSpacing();
    std::printf("quality track probe: read every %.1f frames, %d at most\n", meanFrames, mostFrames);
    if (last && last->frames >= 200) {
        // The whole page in steps of 100 frames: a cost that grows with the
        // graph shows as a slope, a burst as one step.
        std::printf("quality track by 100 frames (ms per frame):");
        double before = 0.0;
        for (int frames = 100; frames <= last->frames; frames += 100) {
            const double now = probe.qualityTrackAt(frames);
            std::printf(" %.3f", 10.0 * (now - before));
            before = now;
        }
        std::printf("\n");
    }
    if (last && last->frames > 0) {
        // On the monotonic clock, for a profiler's time filter (perf's -k monotonic).
        const int n = last->frames;
        const int window = std::min(100, n / 2);
        const double origin = std::chrono::duration<double>(probe.start.time_since_epoch()).count();
        std::printf("quality track windows, monotonic seconds: first %.6f,%.6f last %.6f,%.6f\n", origin,
            origin + probe.secondsAt(window), origin + probe.secondsAt(n - window), origin + last->seconds);
        std::printf("quality track by 100 frames, monotonic seconds:");
        for (int frames = 0; frames <= n; frames += 100)
            std::printf(" %.6f", origin + (frames == 0 ? 0.0 : probe.secondsAt(frames)));
        std::printf("\n");
    }
    // The threads that used the most while the frames came in.
    std::vector<std::pair<double, std::string>> threads;
    for (const auto& [name, seconds] : probe.threadsEnd) {
        const auto before = probe.threadsStart.find(name);
        threads.emplace_back(seconds - (before == probe.threadsStart.end() ? 0.0 : before->second), name);
    }
    std::sort(threads.rbegin(), threads.rend());
    std::printf("threads (ms per frame):");
    for (std::size_t i = 0; i < threads.size() && i < 8; ++i)
        std::printf(" %s %.2f;", threads[i].second.c_str(),
            figures.frames > 0 ? 1000.0 * threads[i].first / figures.frames : 0.0);
    std::printf("\n\n");
    std::fflush(stdout);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr,
            "usage: bench_road [--work FOLDER] [--rounds N] [--resolution 1..4] [--roads both|old|new]\n");
        return 2;
    }
    std::optional<benchsupport::WorkFolder> work;
    try {
        work.emplace(arguments.work, "bench-road");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_road: %s\n", error.what());
        return 1;
    }
    arguments.work = work->path();
    // The road settings go into a settings folder of the benchmark's own.
    const fs::path settings = arguments.work / "settings";
    fs::create_directories(settings);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);

    double scannerRate = 30.0;
    try {
        std::error_code error;
        if (!fs::exists(arguments.work / "truth-poses.txt", error)) {
            std::printf("scanning the page live once, for its recording...\n");
            std::fflush(stdout);
            select(kNewRoad);
            scanquality::QualityCheckOptions options;
            options.workFolder = arguments.work;
            options.resolution = arguments.resolution;
            const scanquality::QualityCheckResult live = scanquality::runQualityCheck(options);
            scannerRate = live.scannerFrameRate;
            scanquality::printFigures(std::cout, "live scan (new road)", live.live);
        }
        std::vector<std::pair<Figures, Figures>> rounds;
        for (int round = 0; round < arguments.rounds; ++round) {
            const Figures old
                = arguments.roads == "new" ? Figures() : replay(kOldRoad, arguments, scannerRate);
            const Figures now
                = arguments.roads == "old" ? Figures() : replay(kNewRoad, arguments, scannerRate);
            rounds.emplace_back(old, now);
        }
        std::printf("== old road against new, each round in the same run\n");
        std::printf("%-6s %-6s %12s %12s %8s %10s %10s %11s %11s %11s %8s %8s %8s\n", "round", "load",
            "frames/s old", "frames/s new", "new/old", "CPU ms old", "CPU ms new", "allocs old", "allocs new",
            "road allocs", "QT l/f", "MB old", "MB new");
        int round = 0;
        for (const auto& [old, now] : rounds) {
            std::printf(
                "%-6d %-6.1f %12.1f %12.1f %8.2f %10.2f %10.2f %11.1f %11.1f %11.1f %8.2f %8.0f %8.0f\n",
                ++round, (old.load + now.load) / 2.0, old.throughput, now.throughput,
                old.throughput > 0.0 ? now.throughput / old.throughput : 0.0, old.cpuMsPerFrame,
                now.cpuMsPerFrame, old.allocationsPerFrame, now.allocationsPerFrame,
                now.roadAllocationsPerFrame,
                now.qualityFirstMs > 0.0 ? now.qualityLastMs / now.qualityFirstMs : 0.0, old.peakResidentMb,
                now.peakResidentMb);
        }
        std::printf(
            "(allocs: heap allocations per frame of the whole process while replaying; road allocs: those of "
            "the scan loop and preprocessing threads; QT l/f: the quality track's cost over the last 100 "
            "frames against the first 100; MB: peak resident memory of the replay)\n");
        std::printf(
            "goals: new at least 20 x the scanner (%.0f frames/s) and 2.5 x old; CPU per frame at most a "
            "third of old; at most 50 allocations per frame on the road; quality track last/first at most "
            "1.5\n",
            20.0 * scannerRate);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_road: %s\n", error.what());
        return 1;
    }
    return 0;
}
