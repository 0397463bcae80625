#include "scanquality/PageComparison.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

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

// A tile's place on the page picture: the shift d with baked(x) = page(x - d)
// over the tile, in baked pixels, found by Gauss-Newton on the grey levels
// (a gain and offset of the tile's own matched on the way). Sampled straight
// from the page picture with exact weights: a warp's interpolation table
// rounds places to 1/32 pixel, more than the steadiness wanted here.
struct TilePlace {
    bool placed = false;
    cv::Point2d shift;
    // The page's grey-level gradient over the tile in its weakest and its
    // strongest direction (window-weighted RMS, grey levels per baked
    // pixel): how well the tile's content pins its place down.
    double weakestGradient = 0.0;
    double strongestGradient = 0.0;
};

class TilePlacer {
public:
    TilePlacer(const cv::Mat& pageGrey, const cv::Mat& bakedGrey, int tile)
        : m_tile(tile)
    {
        pageGrey.convertTo(m_page, CV_32F);
        bakedGrey.convertTo(m_baked, CV_32F);
        cv::createHanningWindow(m_window, cv::Size(tile, tile), CV_64F);
        m_weights = cv::sum(m_window)[0];
        m_patch.create(tile + 2, tile + 2, CV_64F);
    }

    // `start`: phase correlation's answer, right to a pixel; `toPage`: baked grid -> page grid.
    TilePlace place(const cv::Rect& cell, const cv::Matx23d& toPage, cv::Point2d start)
    {
        TilePlace out;
        cv::Point2d d = start;
        cv::Point2d previous;
        for (int iteration = 0; iteration < 30; ++iteration) {
            sample(cell, toPage, d);
            // Window-weighted sums over the tile: the levels, then the
            // normal equations of the shift's update.
            double sp = 0, sb = 0, spp = 0, spb = 0;
            for (int y = 0; y < m_tile; ++y) {
                const double* p = m_patch.ptr<double>(y + 1) + 1;
                const float* b = m_baked.ptr<float>(cell.y + y) + cell.x;
                const double* w = m_window.ptr<double>(y);
                for (int x = 0; x < m_tile; ++x) {
                    sp += w[x] * p[x];
                    sb += w[x] * b[x];
                    spp += w[x] * p[x] * p[x];
                    spb += w[x] * p[x] * b[x];
                }
            }
            const double pm = sp / m_weights;
            const double bm = sb / m_weights;
            const double pVar = spp / m_weights - pm * pm;
            if (!(pVar > 1e-6))
                return out;
            const double gain = (spb / m_weights - pm * bm) / pVar;
            if (!(gain > 0.2 && gain < 5.0))
                return out;
            double gxx = 0, gxy = 0, gyy = 0, ex = 0, ey = 0;
            for (int y = 0; y < m_tile; ++y) {
                const double* up = m_patch.ptr<double>(y) + 1;
                const double* p = m_patch.ptr<double>(y + 1) + 1;
                const double* down = m_patch.ptr<double>(y + 2) + 1;
                const float* b = m_baked.ptr<float>(cell.y + y) + cell.x;
                const double* w = m_window.ptr<double>(y);
                for (int x = 0; x < m_tile; ++x) {
                    const double gx = 0.5 * (p[x + 1] - p[x - 1]);
                    const double gy = 0.5 * (down[x] - up[x]);
                    const double r = (b[x] - bm) - gain * (p[x] - pm);
                    gxx += w[x] * gx * gx;
                    gxy += w[x] * gx * gy;
                    gyy += w[x] * gy * gy;
                    ex += w[x] * gx * r;
                    ey += w[x] * gy * r;
                }
            }
            const double det = gxx * gyy - gxy * gxy;
            if (!(det > 1e-12))
                return out;
            // r(d + delta) = r + gain * grad . delta: least squares in delta.
            cv::Point2d delta(-(gyy * ex - gxy * ey) / (det * gain), -(gxx * ey - gxy * ex) / (det * gain));
            // A step that turns back halves: it would swing about the optimum.
            if (delta.dot(previous) < 0.0)
                delta *= 0.5;
            previous = delta;
            d += delta;
            // Phase correlation's peak is right to a pixel; a fit that leaves
            // it found a second place the tile fits as well, or none.
            if (std::hypot(d.x - start.x, d.y - start.y) > 1.0)
                return out;
            if (std::hypot(delta.x, delta.y) < (iteration < 29 ? 1e-4 : 1e-3)) {
                const double half = 0.5 * (gxx + gyy);
                const double weakest = half - std::sqrt(0.25 * (gxx - gyy) * (gxx - gyy) + gxy * gxy);
                out.placed = true;
                out.shift = d;
                out.weakestGradient = std::sqrt(std::max(0.0, weakest) / m_weights);
                out.strongestGradient = std::sqrt(std::max(0.0, 2.0 * half - weakest) / m_weights);
                return out;
            }
        }
        return out;
    }

private:
    // The page over the cell and a pixel around it, at the baked pixels
    // moved by -d, by cubic convolution: bilinear weights put a kink into
    // the fit's cost where the samples cross a pixel, and the tiles of a
    // page at the stated scale cross together, so the shift sticks to it.
    void sample(const cv::Rect& cell, const cv::Matx23d& m, cv::Point2d d)
    {
        const int lastX = m_page.cols - 1;
        const int lastY = m_page.rows - 1;
        const auto weights = [](double t, double w[4]) {
            // Catmull-Rom (a = -0.5) at distances 1 + t, t, 1 - t, 2 - t.
            const double t2 = t * t;
            const double t3 = t2 * t;
            w[0] = -0.5 * t3 + t2 - 0.5 * t;
            w[1] = 1.5 * t3 - 2.5 * t2 + 1.0;
            w[2] = -1.5 * t3 + 2.0 * t2 + 0.5 * t;
            w[3] = 0.5 * t3 - 0.5 * t2;
        };
        for (int y = 0; y < m_tile + 2; ++y) {
            double* out = m_patch.ptr<double>(y);
            const double by = cell.y - 1 + y - d.y;
            for (int x = 0; x < m_tile + 2; ++x) {
                const double bx = cell.x - 1 + x - d.x;
                const double px = std::clamp(m(0, 0) * bx + m(0, 1) * by + m(0, 2), 0.0, double(lastX));
                const double py = std::clamp(m(1, 0) * bx + m(1, 1) * by + m(1, 2), 0.0, double(lastY));
                const int x0 = static_cast<int>(px);
                const int y0 = static_cast<int>(py);
                double wx[4];
                double wy[4];
                weights(px - x0, wx);
                weights(py - y0, wy);
                int columns[4];
                for (int i = 0; i < 4; ++i)
                    columns[i] = std::clamp(x0 - 1 + i, 0, lastX);
                double value = 0.0;
                for (int j = 0; j < 4; ++j) {
                    const float* row = m_page.ptr<float>(std::clamp(y0 - 1 + j, 0, lastY));
                    value += wy[j]
                        * (wx[0] * row[columns[0]] + wx[1] * row[columns[1]] + wx[2] * row[columns[2]]
                            + wx[3] * row[columns[3]]);
                }
                out[x] = value;
            }
        }
    }

    int m_tile;
    cv::Mat m_page; // float, the page picture's grid
    cv::Mat m_baked; // float, the baked grid
    cv::Mat m_window;
    double m_weights = 0.0;
    cv::Mat m_patch;
};

struct TileShift {
    cv::Point2d centre; // baked grid
    cv::Point2d shift; // baked pixels, as TilePlace::shift
};

// The affine displacement field D(x) = A x + b nearest the tiles' shifts,
// by least squares with Huber weights (a few tiles far off, parts of the
// page laid down in the wrong place, do not drag the rest). As a 2 x 3
// matrix; false with too few tiles to fix it.
bool fitDisplacement(const std::vector<TileShift>& tiles, cv::Matx23d& field)
{
    if (tiles.size() < 8)
        return false;
    cv::Point2d mean;
    for (const TileShift& t : tiles)
        mean += t.centre;
    mean *= 1.0 / tiles.size();
    std::vector<double> weights(tiles.size(), 1.0);
    cv::Vec3d px;
    cv::Vec3d py;
    constexpr double huber = 1.0; // baked pixels
    for (int round = 0; round < 6; ++round) {
        cv::Matx33d normal = cv::Matx33d::zeros();
        cv::Vec3d rx;
        cv::Vec3d ry;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const cv::Vec3d u(tiles[i].centre.x - mean.x, tiles[i].centre.y - mean.y, 1.0);
            normal += weights[i] * u * u.t();
            rx += weights[i] * tiles[i].shift.x * u;
            ry += weights[i] * tiles[i].shift.y * u;
        }
        if (!(std::abs(cv::determinant(normal)) > 1e-9))
            return false;
        px = normal.solve(rx, cv::DECOMP_CHOLESKY);
        py = normal.solve(ry, cv::DECOMP_CHOLESKY);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const cv::Vec3d u(tiles[i].centre.x - mean.x, tiles[i].centre.y - mean.y, 1.0);
            const double error = std::hypot(tiles[i].shift.x - px.dot(u), tiles[i].shift.y - py.dot(u));
            weights[i] = error <= huber ? 1.0 : huber / error;
        }
    }
    field = cv::Matx23d(px[0], px[1], px[2] - px[0] * mean.x - px[1] * mean.y, py[0], py[1],
        py[2] - py[0] * mean.x - py[1] * mean.y);
    return true;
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

// Cells of the baked page that show a line of the page twice, a little
// apart: the cell matches the page at two places around its own (two
// peaks of the correlation, farther apart than a blur or a slant spreads
// one), where the page itself does not repeat at that distance. A row
// placed a few lines off over its neighbour, a seam between two such rows
// or a faint ghost of a line all show so; a cell merely off its place has
// one peak. All on the baked grid.
void findRepeatedLines(const cv::Mat& levelled, const cv::Mat& inner, const cv::Mat& expected,
    double pagePixelsPerBaked, const PageComparisonSettings& settings, PageFigures& figures)
{
    const int cell = std::max(16, static_cast<int>(std::lround(settings.tileSize / pagePixelsPerBaked)));
    const int reach = std::max(8, static_cast<int>(std::lround(settings.repeatReach / pagePixelsPerBaked)));
    const int apart
        = std::max(3, static_cast<int>(std::lround(settings.repeatMinApart / pagePixelsPerBaked)));
    const cv::Rect grid(0, 0, expected.cols, expected.rows);
    cv::Mat found;
    cv::Mat own;
    std::vector<double> distances;
    for (int y = reach; y + cell + reach <= levelled.rows; y += cell) {
        for (int x = reach; x + cell + reach <= levelled.cols; x += cell) {
            const cv::Rect at(x, y, cell, cell);
            const cv::Rect around(x - reach, y - reach, cell + 2 * reach, cell + 2 * reach);
            if ((around & grid) != around || !isTexturedCell(inner, levelled, at, settings.tileMinContrast)
                || !isTexturedCell(inner, expected, at, settings.tileMinContrast))
                continue;
            cv::matchTemplate(expected(around), levelled(at), found, cv::TM_CCOEFF_NORMED);
            double first = 0.0;
            cv::Point firstAt;
            cv::minMaxLoc(found, nullptr, &first, nullptr, &firstAt);
            if (first < settings.repeatMinPeak)
                continue;
            // The strongest match away from the first.
            cv::Mat away(found.size(), CV_8U, cv::Scalar(255));
            cv::circle(away, firstAt, apart, cv::Scalar(0), cv::FILLED);
            double second = 0.0;
            cv::Point secondAt;
            cv::minMaxLoc(found, nullptr, &second, nullptr, &secondAt, away);
            if (second < settings.repeatMinPeak)
                continue;
            // A peak at the rim of the search is no peak of its own.
            if (secondAt.x == 0 || secondAt.y == 0 || secondAt.x == found.cols - 1
                || secondAt.y == found.rows - 1)
                continue;
            // How much the page's content the cell matches best looks like
            // itself at the second place.
            cv::matchTemplate(
                expected(around), expected(around)(cv::Rect(firstAt, at.size())), own, cv::TM_CCOEFF_NORMED);
            if (second - own.at<float>(secondAt) < settings.repeatMinExcess)
                continue;
            distances.push_back(
                std::hypot(secondAt.x - firstAt.x, secondAt.y - firstAt.y) * pagePixelsPerBaked);
        }
    }
    figures.repeatedLines = static_cast<int>(distances.size());
    if (!distances.empty()) {
        std::nth_element(
            distances.begin(), distances.begin() + std::ptrdiff_t(distances.size() / 2), distances.end());
        figures.repeatDistance = distances[distances.size() / 2];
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
    // Tiles are placed against the page as the frames saw it when it is
    // known: a blur on one side only flattens the correlation's peak.
    const bool seenKnown = settings.seenPage.size() == page.size() && settings.seenPage.depth() == CV_8U;
    cv::Mat seenOnGrid;
    // By the same factor as the page picture: resizing to its size instead
    // would scale by the rounded sizes' ratio, a few hundredths of a percent
    // off and not the same across and down.
    if (seenKnown)
        cv::resize(toGrey(settings.seenPage), seenOnGrid, cv::Size(), nominal, nominal,
            nominal < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    else
        seenOnGrid = pageOnGrid;
    // Tiles of the baked grid the size of `tileSize` page pixels.
    const int tile = std::max(16, static_cast<int>(std::lround(settings.tileSize * nominal)));
    TilePlacer placer(seenOnGrid, grey, tile);
    cv::Mat window;
    cv::createHanningWindow(window, cv::Size(tile, tile), CV_64F);
    // The tiles' shifts left by a transform, over the textured tiles wholly
    // within the covered area whose place their content fixes.
    std::vector<TileShift> shifts;
    const auto measureTiles = [&](const cv::Matx23d& toPage) {
        shifts.clear();
        cv::Mat seen;
        cv::warpAffine(seenOnGrid, seen, cv::Mat(toPage), grey.size(),
            cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat onPage;
        cv::warpAffine(cv::Mat(pageOnGrid.size(), CV_8U, cv::Scalar(255)), onPage, cv::Mat(toPage),
            grey.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat inner;
        cv::erode(mask & onPage, inner, cv::Mat(), cv::Point(-1, -1), std::max(0, settings.edgeMargin));
        for (int y = 0; y + tile <= grey.rows; y += tile) {
            for (int x = 0; x + tile <= grey.cols; x += tile) {
                const cv::Rect cell(x, y, tile, tile);
                if (!isTexturedCell(inner, seen, cell, settings.tileMinContrast))
                    continue;
                cv::Mat a;
                cv::Mat b;
                seen(cell).convertTo(a, CV_64F);
                grey(cell).convertTo(b, CV_64F);
                double response = 0.0;
                const cv::Point2d start = cv::phaseCorrelate(a, b, window, &response);
                // A weak peak is a tile the correlation cannot place (repeated
                // rules, one long line): no measurement.
                if (response < 0.2)
                    continue;
                const TilePlace placed = placer.place(cell, toPage, start);
                // Smooth content (a sky, a soft shadow) fixes its place too
                // loosely, and content that runs one way (a rule, a row of
                // serifs on a line) fixes it along that way too loosely: the
                // shift would be noise.
                constexpr double weakestOverStrongest = 0.15;
                if (!placed.placed || placed.weakestGradient < settings.tileMinGradient
                    || placed.weakestGradient < weakestOverStrongest * placed.strongestGradient)
                    continue;
                shifts.push_back({cv::Point2d(x + tile / 2.0, y + tile / 2.0), placed.shift});
            }
        }
    };
    // The transform the tiles' shifts are smallest after (least squares
    // over them, what the tile figures measure), from the features' fit:
    // each round takes the affine part out of the shifts it leaves.
    cv::Matx23d toPage(best.transform);
    for (int round = 0; round < 12; ++round) {
        measureTiles(toPage);
        cv::Matx23d field;
        if (!fitDisplacement(shifts, field) || !std::isfinite(cv::sum(cv::Mat(field))[0]))
            break;
        // Baked pixel x shows the page's x - D(x): x -> toPage(x - D(x)).
        const cv::Matx22d a(toPage(0, 0), toPage(0, 1), toPage(1, 0), toPage(1, 1));
        const cv::Matx22d keep
            = cv::Matx22d::eye() - cv::Matx22d(field(0, 0), field(0, 1), field(1, 0), field(1, 1));
        const cv::Matx22d linear = a * keep;
        const cv::Vec2d offset
            = cv::Vec2d(toPage(0, 2), toPage(1, 2)) - a * cv::Vec2d(field(0, 2), field(1, 2));
        toPage = cv::Matx23d(linear(0, 0), linear(0, 1), offset[0], linear(1, 0), linear(1, 1), offset[1]);
        double largest = 0.0;
        for (const TileShift& t : shifts)
            largest = std::max(largest,
                std::hypot(field(0, 0) * t.centre.x + field(0, 1) * t.centre.y + field(0, 2),
                    field(1, 0) * t.centre.x + field(1, 1) * t.centre.y + field(1, 2)));
        if (largest < 1e-3)
            break;
    }
    // Tiles that led it astray (far too few of them placed right) leave the
    // features' fit, whose scale is already known to be sane.
    const cv::Matx23d start(best.transform);
    if (cv::norm(cv::Matx22d(toPage(0, 0) - start(0, 0), toPage(0, 1) - start(0, 1),
                     toPage(1, 0) - start(1, 0), toPage(1, 1) - start(1, 1)),
            cv::NORM_INF)
            > 0.05
        || std::hypot(toPage(0, 2) - start(0, 2), toPage(1, 2) - start(1, 2)) > 50.0)
        toPage = start;
    measureTiles(toPage);
    best.transform = cv::Mat(toPage);
    const cv::Matx23d m(toPage);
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
    if (seenKnown) {
        cv::Mat seen;
        cv::warpAffine(seenOnGrid, seen, best.transform, grey.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
            cv::BORDER_CONSTANT, cv::Scalar(0));
        cv::Mat levelledSeen = grey.clone();
        matchLevels(levelledSeen, seen, inner);
        figures.ssimSeen = meanSsim(levelledSeen, seen, inner);
    }
    cv::Mat difference;
    cv::absdiff(levelled, expected, difference);
    difference.convertTo(difference, CV_64F);
    const double mse = cv::mean(difference.mul(difference), inner)[0];
    figures.psnr = mse > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / mse) : 99.0;

    double sumSquares = 0.0;
    for (const TileShift& t : shifts) {
        // Baked pixels to page picture pixels.
        const double length = std::hypot(t.shift.x, t.shift.y) * scale / nominal;
        sumSquares += length * length;
        figures.tileShiftMax = std::max(figures.tileShiftMax, length);
        ++figures.tiles;
    }
    if (figures.tiles > 0)
        figures.tileShiftRms = std::sqrt(sumSquares / figures.tiles);
    findMisplacedPatches(
        levelled, inner, expected, pageOnGrid, best.transform, scale / nominal, settings, figures);
    findRepeatedLines(levelled, inner, expected, scale / nominal, settings, figures);
    return figures;
}

} // namespace scanquality
