#pragma once

#include "preproc/balance/ColorBalancerNull.h"
#include "preproc/balance/ColorBalancerNurbsOpenCV.h"

#include <array>
#include <memory>
#include <string>

namespace Utilities {
class ConfigCore;
}

namespace imgproc {

// The folder of the colour balancer's table cache: "Quillpad/colour-balance"
// in the user's cache folder, created (mode 0700) on demand. Empty when it
// cannot be had; the tables are then fitted on every start.
std::string defaultColorBalanceCacheFolder();

// The file prefix of one calibration's tables inside a cache folder: the name
// carries a digest of everything the tables are fitted from, so a different
// scanner or calibration never picks up tables that are not its own. Empty
// for an empty folder.
std::string colorBalanceCachePrefix(const std::string& folder, int width, int height, bool fourChannels,
    const ColorBalanceCalibration& calibration);

// The shading correction from the scanner's colour calibration: the two
// sampling-point lists, the table size (the sensor's region of interest), the
// region the undistorter needs and the engine configuration (neither used
// here), the smoothing factors, level count and smoothing iterations of the
// calibration, whether frames have four channels, and the levels the dark and
// the bright reference are mapped to. The tables are cached under cacheFolder
// (none when it is empty).
std::shared_ptr<ColorBalancerNurbsOpenCV> createColorBalancerNurbsOpenCV(
    const Utilities::SamplingPointList& firstSamplingPoints,
    const Utilities::SamplingPointList& secondSamplingPoints, int width, int height,
    const std::array<int, 4>& region, const std::array<float, 3>& smoothingFactors, unsigned levelCount,
    unsigned smoothingIterations, const std::shared_ptr<const Utilities::ConfigCore>& config,
    bool fourChannels, const std::array<int, 3>& firstTargets, const std::array<int, 3>& secondTargets,
    const std::string& cacheFolder = defaultColorBalanceCacheFolder());

} // namespace imgproc
