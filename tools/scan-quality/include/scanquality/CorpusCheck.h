#pragma once

#include "scanquality/PageCorpus.h"
#include "scanquality/QualityCheck.h"

#include <scannersim/HandMotions.h>
#include <scannersim/SweepPath.h>

#include <opencv2/core.hpp>

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace scanquality {

// How the hand moves over a page of the corpus (scannersim/HandMotions.h).
using scannersim::allMotionKinds;
using scannersim::MotionKind;
using scannersim::motionKindName;

// Where the frames come from.
enum class FrameSource {
    Simulator, // the scanner simulator's device path, live: H.264 and motion counters
    Synthesizer, // the HAL synthesizer's recording of the same path, replayed, without mouse noise
    NoisySynthesizer, // the same with the synthesizer's mouse noise
};
const std::vector<FrameSource>& allFrameSources();
std::string frameSourceName(FrameSource source); // "simulator", "synthesizer", "noisy synthesizer"

struct CorpusCase {
    PageKind page = PageKind::ManualPage;
    MotionKind motion = MotionKind::WholeSweep;
    FrameSource source = FrameSource::Simulator;
    cv::Size pageSize{2729, 3857}; // A4 at the camera's resolution
    double seconds = 0.0; // cut the motion short; 0: all of it
    int resolution = 3; // of the baked page: 1 to 4, 400 to 100 dpi
    std::uint32_t seed = 1;
    // Keep the synthesizer's recording (a whole page's is about a gigabyte).
    bool keepRecording = false;
    std::string name() const; // "manual, whole, simulator"
};

struct CorpusFigures {
    QualityFigures quality; // page (with SSIM against the page as seen, swept coverage, patches) and poses
    // The paths of the relative motions alone against the truth: the fast
    // track's, and the sensors' (what the fusion and the pose graph add to).
    PoseFigures tracked;
    PoseFigures sensors;
    double inkShare = 0.0; // of the page picture
    int frames = 0; // of the path: sent by the simulator, or in the recording
    double blurSigma = 0.0; // of the renderer the frames came from, page pixels
    // The largest resident memory of the process while the case ran (from
    // the scan's start to the finished page; with the recording made first
    // for the synthesizer), bytes.
    long long peakResidentBytes = 0;
    double stopSeconds = 0.0; // from the scan's stop to the baked page
};

// Every combination of these page kinds, motions and sources, each case
// otherwise like `like`.
std::vector<CorpusCase> corpusCases(const std::vector<PageKind>& pages,
    const std::vector<MotionKind>& motions, const std::vector<FrameSource>& sources,
    const CorpusCase& like = {});

// Runs one case in `work` (a folder of its own is made there; the page,
// the baked page, the true and the engine's poses and each frame's pose
// error are kept in it). Throws ScanFailure when the engine gives nothing
// to measure.
CorpusFigures runCorpusCase(const CorpusCase& corpusCase, const std::filesystem::path& work);

void printCorpusFigures(std::ostream& out, const CorpusCase& corpusCase, const CorpusFigures& figures);

// The part of the page the views at these poses show to the engine (each
// view less what the engine cuts off its frame: clip offsets left, top,
// right, bottom of the frame; and less the 3 outermost pixels, which the
// blender fades out all but completely): 255 there, 0 elsewhere, of the
// page's size.
cv::Mat sweptArea(
    const std::vector<scannersim::PagePose>& views, cv::Size view, const int clipOffsets[4], cv::Size page);

} // namespace scanquality
