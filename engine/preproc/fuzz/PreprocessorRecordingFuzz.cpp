/*
 * Builds a recording in the scratch folder in which one file holds the fuzzed bytes and the others
 * are valid, loads it and checks what comes back. A load may succeed or throw std::runtime_error;
 * either way the image list has to keep the rules tested at the end.
 */
#include "PreprocFuzzEntries.h"
#include "ScratchFolder.h"

#include "preproc/pipeline/PreprocessorRecording.h"

#include <device/record/RecordingFolder.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <stdexcept>

namespace qpfuzz {

namespace {

constexpr std::size_t kValidFrames = 3;

void writeValidPoses(std::size_t count)
{
    std::ofstream out(scratchFolder() + "/" + Hal::RecordingFiles::kPreprocessorPoses, std::ios::trunc);
    out << "cov_poses\n" << count << '\n';
    for (std::size_t i = 0; i < count; ++i)
        out << i << " 2 0.5 1 0 0 1 0 1\n";
}

void writeValidFrame(std::size_t index)
{
    cv::imwrite(scratchFolder() + "/" + Hal::numberedImageName(index),
        cv::Mat(4, 6, CV_8UC3, cv::Scalar(10, 20, 30 + double(index))));
}

} // namespace

bool preprocessorRecording(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return true;
    const bool posesUnderTest = data[0] % 2 == 0;
    ++data;
    --size;
    // Rewritten on every run, and before the fuzzed file, because an earlier run may have left its
    // bytes in frame 0.
    for (std::size_t i = 0; i < kValidFrames; ++i)
        writeValidFrame(i);
    if (posesUnderTest)
        writeScratchFile(Hal::RecordingFiles::kPreprocessorPoses, data, size);
    else {
        writeValidPoses(1);
        writeScratchFile(Hal::numberedImageName(0), data, size);
    }

    // A refused recording leaves the caller's list as it was.
    Utilities::RecorderAbstract::PipelineImageList images(1);
    try {
        pipeline::loadPreprocessorRecording(scratchFolder(), Utilities::Types::Basic::affine2(), images);
    } catch (const std::runtime_error&) {
        // The single null entry acts as a marker: a refused load that cleared, filled or extended
        // the list is caught here.
        return images.size() == 1 && images.front() == nullptr;
    }
    // A pose file may claim any count, but no more images can come back than there are frame
    // files.
    if (images.size() > (posesUnderTest ? kValidFrames : 1))
        return false;
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Frame numbers must equal list positions, so 0, 2 fails; an empty list passes.
        const auto& frame = images[i];
        if (!frame || frame->frameNumber() != static_cast<std::int32_t>(i) || frame->getWidth() <= 0)
            return false;
    }
    return true;
}

} // namespace qpfuzz
