#include "scanquality/PageComparison.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace scanquality {

namespace {

cv::Mat toGrey(const cv::Mat& image)
{
    cv::Mat grey;
    if (image.channels() == 4)
        cv::cvtColor(image, grey, cv::COLOR_BGRA2GRAY);
    else if (image.channels() == 3)
        cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    else
        grey = image.clone();
    return grey;
}

cv::Mat coveredMask(const cv::Mat& baked)
{
    if (baked.channels() != 4)
        return cv::Mat(baked.size(), CV_8U, cv::Scalar(255));
    cv::Mat alpha;
    cv::extractChannel(baked, alpha, 3);
    return alpha > 0;
}

// The image mirrored left to right into new pixels, or the image itself.
cv::Mat mirroredIf(bool mirror, const cv::Mat& image)
{
    if (!mirror)
        return image;
    cv::Mat mirrored;
    cv::flip(image, mirrored, 1);
    return mirrored;
}

struct Fit {
    bool found = false;
    int inliers = 0;
    cv::Mat transform; // 2 x 3, baked grid -> page picture in the baked grid
};

// A similarity from the baked page onto the page picture by features that
// agree under RANSAC.
Fit fitSimilarity(const cv::Mat& baked, const cv::Mat& bakedMask, const cv::Mat& page)
{
    Fit fit;
    cv::Ptr<cv::ORB> orb = cv::ORB::create(6000, 1.2F, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 10);
    std::vector<cv::KeyPoint> bakedPoints;
    std::vector<cv::KeyPoint> pagePoints;
    cv::Mat bakedDescriptors;
    cv::Mat pageDescriptors;
    cv::Mat innerMask;
    cv::erode(bakedMask, innerMask, cv::Mat(), cv::Point(-1, -1), 8);
    orb->detectAndCompute(baked, innerMask, bakedPoints, bakedDescriptors);
    orb->detectAndCompute(page, cv::noArray(), pagePoints, pageDescriptors);
    if (bakedPoints.size() < 8 || pagePoints.size() < 8)
        return fit;
    cv::BFMatcher matcher(cv::NORM_HAMMING);
    std::vector<std::vector<cv::DMatch>> pairs;
    matcher.knnMatch(bakedDescriptors, pageDescriptors, pairs, 2);
    std::vector<cv::Point2f> from;
    std::vector<cv::Point2f> to;
    for (const auto& pair : pairs) {
        if (pair.size() == 2 && pair[0].distance < 0.8F * pair[1].distance) {
            from.push_back(bakedPoints[pair[0].queryIdx].pt);
            to.push_back(pagePoints[pair[0].trainIdx].pt);
        }
    }
    if (from.size() < 8)
        return fit;
    std::vector<unsigned char> inliers;
    cv::Mat transform = cv::estimateAffinePartial2D(from, to, inliers, cv::RANSAC, 2.0, 10000, 0.999, 20);
    if (transform.empty())
        return fit;
    fit.inliers = static_cast<int>(std::count(inliers.begin(), inliers.end(), 1));
    // A scale far from the stated one is a fit to clutter (a broken mosaic
    // matched on a few repeated glyphs), not a page.
    const double scale = std::hypot(transform.at<double>(0, 0), transform.at<double>(1, 0));
    fit.found = fit.inliers >= 12 && scale > 0.1 && scale < 10.0;
    fit.transform = transform;
    return fit;
}

// Sharpens a feature fit by maximising the correlation of the page picture
// with the baked page over the covered area (the page picture is the
// template: it is valid everywhere, the baked page only where covered). The
// affine result keeps the fit's form when the refinement does not converge.
cv::Mat refine(
    const cv::Mat& baked, const cv::Mat& bakedMask, const cv::Mat& page, const cv::Mat& bakedToPage)
{
    cv::Mat pageToBaked;
    cv::invertAffineTransform(bakedToPage, pageToBaked);
    pageToBaked.convertTo(pageToBaked, CV_32F);
    try {
        const cv::TermCriteria criteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 60, 1e-7);
        cv::findTransformECC(page, baked, pageToBaked, cv::MOTION_AFFINE, criteria, bakedMask, 3);
    } catch (const cv::Exception&) {
        return bakedToPage;
    }
    cv::Mat refined;
    pageToBaked.convertTo(pageToBaked, CV_64F);
    cv::invertAffineTransform(pageToBaked, refined);
    // A refinement that wandered far from the features' answer is not taken.
    const cv::Mat change = refined - bakedToPage;
    if (cv::norm(change.colRange(0, 2), cv::NORM_INF) > 0.02 || cv::norm(change.col(2), cv::NORM_INF) > 20.0)
        return bakedToPage;
    return refined;
}

// Least-squares gain and offset taking `from` onto `to` over the mask.
void matchLevels(cv::Mat& from, const cv::Mat& to, const cv::Mat& mask)
{
    const cv::Scalar meanFrom = cv::mean(from, mask);
    const cv::Scalar meanTo = cv::mean(to, mask);
    cv::Mat a;
    cv::Mat b;
    from.convertTo(a, CV_64F, 1.0, -meanFrom[0]);
    to.convertTo(b, CV_64F, 1.0, -meanTo[0]);
    const double covariance = cv::mean(a.mul(b), mask)[0];
    const double variance = cv::mean(a.mul(a), mask)[0];
    const double gain = variance > 1e-9 ? covariance / variance : 1.0;
    from.convertTo(from, CV_8U, gain, meanTo[0] - gain * meanFrom[0]);
}

// Whether the cell lies wholly in the covered area and the image's grey
// levels vary enough there for it to be placed.
bool isTexturedCell(const cv::Mat& inner, const cv::Mat& image, const cv::Rect& cell, double minContrast)
{
    if (cv::countNonZero(inner(cell)) != cell.area())
        return false;
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(image(cell), mean, deviation);
    return deviation[0] >= minContrast;
}

// Normalised cross-correlation of two grey images of one size.
double correlation(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat result;
    cv::matchTemplate(a, b, result, cv::TM_CCOEFF_NORMED);
    return result.at<float>(0, 0);
}

// Patches of the baked page that are not where the fit puts them: each
// textured patch that does not match the page picture at its place is
// looked for over the whole page picture; found far away, it is misplaced,
// and when the baked page shows that place's content at its own place too,
// that content is shown twice. All on the baked grid.
void findMisplacedPatches(const cv::Mat& levelled, const cv::Mat& inner, const cv::Mat& expected,
    const cv::Mat& pageOnGrid, const cv::Mat& bakedToGrid, double pagePixelsPerBaked,
    const PageComparisonSettings& settings, PageFigures& figures)
{
    const int patch = std::max(24, static_cast<int>(std::lround(settings.patchSize / pagePixelsPerBaked)));
    const int step = patch / 2;
    std::vector<cv::Rect> candidates;
    for (int y = 0; y + patch <= levelled.rows; y += step) {
        for (int x = 0; x + patch <= levelled.cols; x += step) {
            const cv::Rect cell(x, y, patch, patch);
            if (!isTexturedCell(inner, levelled, cell, settings.tileMinContrast))
                continue;
            // Where it belongs, allowing a few pixels of misalignment.
            const cv::Rect around
                = (cell + cv::Size(8, 8) - cv::Point(4, 4)) & cv::Rect(0, 0, expected.cols, expected.rows);
            cv::Mat result;
            cv::matchTemplate(expected(around), levelled(cell), result, cv::TM_CCOEFF_NORMED);
            double best = 0.0;
            cv::minMaxLoc(result, nullptr, &best);
            if (best < 0.5)
                candidates.push_back(cell);
        }
    }
    const std::size_t searches
        = std::min(candidates.size(), static_cast<std::size_t>(std::max(0, settings.maxPatchSearches)));
    cv::Mat gridToBaked;
    cv::invertAffineTransform(bakedToGrid, gridToBaked);
    const cv::Matx23d toGrid(bakedToGrid);
    const cv::Matx23d fromGrid(gridToBaked);
    cv::Mat halfPage;
    for (std::size_t i = 0; i < searches; ++i) {
        const cv::Rect cell = candidates[i * candidates.size() / searches];
        const cv::Point2d centre(cell.x + patch / 2.0, cell.y + patch / 2.0);
        const cv::Point2d expectedAt(toGrid(0, 0) * centre.x + toGrid(0, 1) * centre.y + toGrid(0, 2),
            toGrid(1, 0) * centre.x + toGrid(1, 1) * centre.y + toGrid(1, 2));
        if (pageOnGrid.cols < patch || pageOnGrid.rows < patch)
            return;
        // Searched at half the resolution: the place is wanted to within a
        // few pixels, far less than the half patch that counts.
        if (halfPage.empty())
            cv::pyrDown(pageOnGrid, halfPage);
        cv::Mat halfPatch;
        cv::pyrDown(levelled(cell), halfPatch);
        cv::Mat result;
        cv::matchTemplate(halfPage, halfPatch, result, cv::TM_CCOEFF_NORMED);
        double best = 0.0;
        cv::Point halfAt;
        cv::minMaxLoc(result, nullptr, &best, nullptr, &halfAt);
        if (best < 0.7)
            continue; // not on the page at all: a smear, no misplaced copy
        const cv::Point at(halfAt.x * 2, halfAt.y * 2);
        const cv::Point2d foundAt(at.x + patch / 2.0, at.y + patch / 2.0);
        const double distance = std::hypot(foundAt.x - expectedAt.x, foundAt.y - expectedAt.y);
        if (distance <= patch / 2.0)
            continue;
        ++figures.misplacedPatches;
        figures.largestMisplacement = std::max(figures.largestMisplacement, distance * pagePixelsPerBaked);
        // Does the baked page show that content at its own place too?
        const cv::Point2d own(fromGrid(0, 0) * foundAt.x + fromGrid(0, 1) * foundAt.y + fromGrid(0, 2),
            fromGrid(1, 0) * foundAt.x + fromGrid(1, 1) * foundAt.y + fromGrid(1, 2));
        const cv::Rect ownCell(cv::Point(static_cast<int>(std::lround(own.x - patch / 2.0)),
                                   static_cast<int>(std::lround(own.y - patch / 2.0))),
            cv::Size(patch, patch));
        if ((ownCell & cv::Rect(0, 0, levelled.cols, levelled.rows)) != ownCell
            || cv::countNonZero(inner(ownCell)) < patch * patch * 9 / 10)
            continue;
        if (correlation(levelled(ownCell), expected(ownCell)) >= 0.6)
            ++figures.patchesShownTwice;
    }
}

} // namespace

std::string PageFigures::orientation() const
{
    std::ostringstream text;
    if (mirrored)
        text << "mirrored";
    if (quarterTurns != 0)
        text << (mirrored ? ", " : "") << "turned " << quarterTurns * 90;
    if (!mirrored && quarterTurns == 0)
        text << "as is";
    return text.str();
}

double meanSsim(const cv::Mat& a, const cv::Mat& b, const cv::Mat& mask)
{
    constexpr double c1 = (0.01 * 255) * (0.01 * 255);
    constexpr double c2 = (0.03 * 255) * (0.03 * 255);
    cv::Mat x;
    cv::Mat y;
    a.convertTo(x, CV_32F);
    b.convertTo(y, CV_32F);
    const cv::Size window(11, 11);
    cv::Mat mx, my, sxx, syy, sxy;
    cv::GaussianBlur(x, mx, window, 1.5);
    cv::GaussianBlur(y, my, window, 1.5);
    cv::GaussianBlur(x.mul(x), sxx, window, 1.5);
    cv::GaussianBlur(y.mul(y), syy, window, 1.5);
    cv::GaussianBlur(x.mul(y), sxy, window, 1.5);
    const cv::Mat mxy = mx.mul(my);
    const cv::Mat mxx = mx.mul(mx);
    const cv::Mat myy = my.mul(my);
    sxx -= mxx;
    syy -= myy;
    sxy -= mxy;
    cv::Mat numerator = (2 * mxy + c1).mul(2 * sxy + c2);
    cv::Mat denominator = (mxx + myy + c1).mul(sxx + syy + c2);
    cv::Mat map;
    cv::divide(numerator, denominator, map);
    return cv::countNonZero(mask) > 0 ? cv::mean(map, mask)[0] : 0.0;
}

PageFigures comparePage(const cv::Mat& baked, double bakedDpi, const cv::Mat& page, double pageDpi,
    const PageComparisonSettings& settings)
{
    PageFigures figures;
    if (baked.empty() || page.empty() || baked.depth() != CV_8U || page.depth() != CV_8U || !(bakedDpi > 0.0)
        || !(pageDpi > 0.0))
        return figures;

    // The page picture drawn on the baked page's nominal grid.
    const double nominal = bakedDpi / pageDpi; // baked pixels per page pixel, as stated
    cv::Mat pageGrey = toGrey(page);
    cv::Mat pageOnGrid;
    cv::resize(pageGrey, pageOnGrid, cv::Size(), nominal, nominal,
        nominal < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    if (pageOnGrid.empty())
        return figures;

    const cv::Mat bakedGrey = toGrey(baked);
    const cv::Mat bakedMask = coveredMask(baked);
    Fit best;
    bool mirrored = false;
    for (bool mirror : {false, true}) {
        const Fit fit
            = fitSimilarity(mirroredIf(mirror, bakedGrey), mirroredIf(mirror, bakedMask), pageOnGrid);
        if (fit.found && fit.inliers > best.inliers) {
            best = fit;
            mirrored = mirror;
        }
    }
    if (!best.found)
        return figures;

    const cv::Mat grey = mirroredIf(mirrored, bakedGrey);
    const cv::Mat mask = mirroredIf(mirrored, bakedMask);
    best.transform = refine(grey, mask, pageOnGrid, best.transform);
    const cv::Matx23d m(best.transform);
    // The affine map's nearest similarity: its mean scale and turn.
    const double scale
        = std::sqrt(std::abs(m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0))); // page-on-grid pixels per baked pixel
    const double angle = std::atan2(m(1, 0) - m(0, 1), m(0, 0) + m(1, 1)) * 180.0 / M_PI;
    figures.found = true;
    figures.matches = best.inliers;
    figures.mirrored = mirrored;
    figures.quarterTurns = ((static_cast<int>(std::lround(angle / 90.0)) % 4) + 4) % 4;
    figures.residualDegrees = angle - 90.0 * std::lround(angle / 90.0);
    figures.scaleRatio = 1.0 / scale;

    // The baked pixel (x, y) of the unmirrored page, through the flip, on the page picture.
    cv::Matx33d flip = cv::Matx33d::eye();
    if (mirrored)
        flip = cv::Matx33d(-1, 0, baked.cols - 1, 0, 1, 0, 0, 0, 1);
    const cv::Matx33d toPicture(1.0 / nominal, 0, 0, 0, 1.0 / nominal, 0, 0, 0, 1);
    const cv::Matx33d full
        = toPicture * cv::Matx33d(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), 0, 0, 1) * flip;
    figures.bakedToPage = cv::Matx23d(full(0, 0), full(0, 1), full(0, 2), full(1, 0), full(1, 1), full(1, 2));

    // The page picture brought onto the baked grid; compared where both exist.
    cv::Mat expected;
    cv::warpAffine(pageOnGrid, expected, best.transform, grey.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
        cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat onPage;
    cv::warpAffine(cv::Mat(pageOnGrid.size(), CV_8U, cv::Scalar(255)), onPage, best.transform, grey.size(),
        cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar(0));
    cv::Mat covered = mask & onPage;
    const double pageArea = double(pageOnGrid.cols) * pageOnGrid.rows / (scale * scale); // in baked pixels
    figures.coverage = pageArea > 0.0 ? std::min(1.0, cv::countNonZero(covered) / pageArea) : 0.0;
    if (settings.sweptArea.size() == page.size() && settings.sweptArea.type() == CV_8U) {
        // The covered area on the page picture's own grid.
        cv::Mat coveredOnPage;
        cv::warpAffine(bakedMask, coveredOnPage, cv::Mat(figures.bakedToPage), page.size(), cv::INTER_NEAREST,
            cv::BORDER_CONSTANT, cv::Scalar(0));
        const int swept = cv::countNonZero(settings.sweptArea);
        figures.sweptCoverage
            = swept > 0 ? cv::countNonZero(settings.sweptArea & coveredOnPage) / double(swept) : 0.0;
    }
    cv::Mat inner;
    cv::erode(covered, inner, cv::Mat(), cv::Point(-1, -1), std::max(0, settings.edgeMargin));
    if (cv::countNonZero(inner) == 0)
        return figures;

    cv::Mat levelled = grey.clone();
    matchLevels(levelled, expected, inner);
    figures.ssim = meanSsim(levelled, expected, inner);
    // Tiles are placed against the page as the frames saw it when it is
    // known: a blur on one side only flattens the correlation's peak.
    cv::Mat tilePage = expected;
    cv::Mat tileBaked = levelled;
    if (settings.seenPage.size() == page.size() && settings.seenPage.depth() == CV_8U) {
        cv::Mat seenOnGrid;
        cv::resize(toGrey(settings.seenPage), seenOnGrid, pageOnGrid.size(), 0, 0,
            nominal < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
        cv::Mat seen;
        cv::warpAffine(seenOnGrid, seen, best.transform, grey.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
            cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat levelledSeen = grey.clone();
        matchLevels(levelledSeen, seen, inner);
        figures.ssimSeen = meanSsim(levelledSeen, seen, inner);
        tilePage = seen;
        tileBaked = levelledSeen;
    }
    cv::Mat difference;
    cv::absdiff(levelled, expected, difference);
    difference.convertTo(difference, CV_64F);
    const double mse = cv::mean(difference.mul(difference), inner)[0];
    figures.psnr = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;

    // Tiles of the baked grid the size of `tileSize` page pixels.
    const int tile = std::max(16, static_cast<int>(std::lround(settings.tileSize * nominal)));
    cv::Mat window;
    cv::createHanningWindow(window, cv::Size(tile, tile), CV_64F);
    double sumSquares = 0.0;
    for (int y = 0; y + tile <= grey.rows; y += tile) {
        for (int x = 0; x + tile <= grey.cols; x += tile) {
            const cv::Rect cell(x, y, tile, tile);
            if (!isTexturedCell(inner, tilePage, cell, settings.tileMinContrast))
                continue;
            cv::Mat a;
            cv::Mat b;
            tilePage(cell).convertTo(a, CV_64F);
            tileBaked(cell).convertTo(b, CV_64F);
            double response = 0.0;
            const cv::Point2d shift = cv::phaseCorrelate(a, b, window, &response);
            // A weak peak is a tile the correlation cannot place (repeated
            // rules, one long line): no measurement.
            if (response < 0.2)
                continue;
            // Baked pixels to page picture pixels.
            const double length = std::hypot(shift.x, shift.y) * scale / nominal;
            sumSquares += length * length;
            figures.tileShiftMax = std::max(figures.tileShiftMax, length);
            ++figures.tiles;
        }
    }
    if (figures.tiles > 0)
        figures.tileShiftRms = std::sqrt(sumSquares / figures.tiles);
    findMisplacedPatches(
        levelled, inner, expected, pageOnGrid, best.transform, scale / nominal, settings, figures);
    return figures;
}

} // namespace scanquality
