#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace scanquality {

// How a baked page compares with the page it was scanned from.
struct PageFigures {
    // A similarity transform from the baked page onto the page picture was
    // found; the other figures mean nothing without it.
    bool found = false;
    int matches = 0; // feature pairs that agree with the transform
    // Which of the eight flips and quarter-turns takes the baked page onto
    // the picture: mirrored left to right first when `mirrored`, then
    // turned `quarterTurns` times by 90 degrees (clockwise on the screen),
    // and the angle left over beyond that, in degrees.
    bool mirrored = false;
    int quarterTurns = 0;
    double residualDegrees = 0.0;
    // The baked page's true resolution over the one it states: 1 when the
    // stated dpi is right.
    double scaleRatio = 0.0;
    // Over the covered area, after the transform and a gain and offset
    // that match the grey levels (the scanner's colour balance is no
    // geometric fault); computed on the baked page's pixel grid.
    double ssim = 0.0;
    // The same against the page as the frames saw it (the renderer's own
    // blur, PageComparisonSettings::seenPage); -1 without it.
    double ssimSeen = -1.0;
    double psnr = 0.0; // dB
    // Fraction of the page picture the baked page covers.
    double coverage = 0.0;
    // Fraction of the swept area (PageComparisonSettings::sweptArea) the
    // baked page covers; -1 without it.
    double sweptCoverage = -1.0;
    // Shifts of small textured tiles left after the transform, in page
    // picture pixels. The transform is the one these shifts are smallest
    // after (least squares), so that they measure what no single affine
    // map of the baked page can take out.
    int tiles = 0;
    double tileShiftRms = 0.0;
    double tileShiftMax = 0.0;
    // Textured patches of the baked page that are not where the transform
    // puts them but elsewhere on the page picture (farther than half a
    // patch), and of those the ones whose page content the baked page
    // shows at its own place too: a row shown twice. The largest such
    // misplacement, in page picture pixels.
    int misplacedPatches = 0;
    int patchesShownTwice = 0;
    double largestMisplacement = 0.0;
    // Tiles that show a line of the page twice close to itself (a row
    // placed over its neighbour a few lines off, or its ghost), and the
    // distance between the two (the median over those tiles), in page
    // picture pixels.
    int repeatedLines = 0;
    double repeatDistance = 0.0;
    // Baked pixel (x, y, 1) -> page picture pixel.
    cv::Matx23d bakedToPage = cv::Matx23d::zeros();

    // "as is", "turned 90", "mirrored, turned 180" ...
    std::string orientation() const;
};

struct PageComparisonSettings {
    int tileSize = 64; // page picture pixels
    double tileMinContrast = 20.0; // grey-level standard deviation a tile needs
    // The page's grey-level gradient over a tile in its weakest direction
    // (window-weighted RMS, grey levels per baked pixel) a tile needs for
    // its shift to count: smooth content places itself only loosely.
    double tileMinGradient = 3.0;
    int edgeMargin = 6; // baked pixels dropped along the covered area's border
    // The page as the frames saw it (the page picture through the
    // renderer's blur, of its size), for ssimSeen; empty: not measured.
    cv::Mat seenPage;
    // 255 where the scanner's views went over the page picture (of its
    // size), for sweptCoverage; empty: not measured.
    cv::Mat sweptArea;
    // Page picture pixels of the patches searched for where they belong.
    int patchSize = 128;
    // At most this many patches that are not at their place are searched
    // for over the whole page (evenly chosen).
    int maxPatchSearches = 400;
    // A line repeated this far (page picture pixels) from itself and no
    // nearer is looked for; each of its two matches needs this correlation,
    // and the second this much more than the page's own content shows at
    // that distance.
    int repeatReach = 48;
    int repeatMinApart = 6;
    double repeatMinPeak = 0.35;
    double repeatMinExcess = 0.25;
};

// Compares a baked page (8-bit BGRA, alpha 0 where nothing was scanned, or
// BGR / grey taken as fully covered) stated at bakedDpi with the page picture
// (8-bit BGR or grey) drawn at pageDpi. Never throws on odd input: what
// cannot be compared comes back with found false.
PageFigures comparePage(const cv::Mat& baked, double bakedDpi, const cv::Mat& page, double pageDpi,
    const PageComparisonSettings& settings = {});

// The mean structural similarity of two grey images of one size over the
// pixels where mask is set (Gaussian window of 11, sigma 1.5).
double meanSsim(const cv::Mat& a, const cv::Mat& b, const cv::Mat& mask);

} // namespace scanquality
