/*
 * Draws a synthetic printed page, with a title, a rule and two columns of random text, headings,
 * figures and tables, at a chosen resolution. Lengths are mostly given in units of 1/200 inch and
 * scaled to the resolution. All random choices draw on one generator started from the seed, so
 * adding, removing or reordering a draw changes everything drawn after it.
 */
#include "scannersim/PagePicture.h"

#include <opencv2/imgproc.hpp>

#include <random>
#include <string>

namespace scannersim {

namespace {

const char* const kWords[] = {"scan", "page", "light", "motion", "frame", "paper", "sweep", "line", "corner",
    "table", "note", "field", "glass", "ink", "north", "river", "stone", "quiet", "seven", "amber", "delta",
    "orbit", "maple", "tiger"};

// Adds random words until the next would make the text wider than width, and returns what fitted,
// which is empty if even the first word is too wide. The scale and thickness must be those the
// text is later drawn with, or the measured width does not hold. The word that did not fit has
// still used up a draw.
std::string sentence(std::mt19937& random, double width, double scale, int thickness)
{
    // The distribution includes its upper bound, hence the - 1.
    std::uniform_int_distribution<int> word(0, sizeof kWords / sizeof kWords[0] - 1);
    std::string text;
    while (true) {
        const std::string next = (text.empty() ? "" : " ") + std::string(kWords[word(random)]);
        int baseline = 0;
        const cv::Size size
            = cv::getTextSize(text + next, cv::FONT_HERSHEY_SIMPLEX, scale, thickness, &baseline);
        if (size.width > width)
            return text;
        text += next;
    }
}

} // namespace

cv::Size pagePictureSize(int dotsPerInch)
{
    // An A4 sheet in inches, with fractions of a pixel cut off: 150 dots per inch give 1240 x
    // 1753.
    return {static_cast<int>(8.27 * dotsPerInch), static_cast<int>(11.69 * dotsPerInch)};
}

cv::Mat drawPagePicture(int dotsPerInch, std::uint32_t seed)
{
    const int width = pagePictureSize(dotsPerInch).width;
    const int height = pagePictureSize(dotsPerInch).height;
    // 1 at 200 dots per inch, 0.75 at 150.
    const double unit = dotsPerInch / 200.0;
    cv::Mat page(height, width, CV_8UC3, cv::Scalar(250, 250, 248));
    std::mt19937 random(seed);
    const cv::Scalar ink(30, 30, 30);
    const int margin = static_cast<int>(120 * unit);

    cv::putText(page, "Quillpad test page", cv::Point(margin, static_cast<int>(170 * unit)),
        cv::FONT_HERSHEY_DUPLEX, 2.4 * unit, ink, std::max(1, static_cast<int>(3 * unit)), cv::LINE_AA);
    cv::line(page, cv::Point(margin, static_cast<int>(200 * unit)),
        cv::Point(width - margin, static_cast<int>(200 * unit)), ink,
        std::max(1, static_cast<int>(3 * unit)));

    // Two columns of text with a figure or a table in between.
    const int gutter = static_cast<int>(60 * unit);
    // At 150 dots per inch the margin is 90 and the gutter 45, so a column is (1240 - 180 - 45) /
    // 2 = 507 pixels wide and the second starts at x = 642.
    const int columnWidth = (width - 2 * margin - gutter) / 2;
    const int lineHeight = static_cast<int>(34 * unit);
    const double textScale = 0.75 * unit;
    // At low resolutions the product falls below 1 and would be cut to 0, which OpenCV does not
    // accept as a line thickness.
    const int thickness = std::max(1, static_cast<int>(1.5 * unit));
    std::uniform_int_distribution<int> chance(0, 99);
    for (int column = 0; column < 2; ++column) {
        const int x = margin + column * (columnWidth + gutter);
        int y = static_cast<int>(270 * unit);
        // y is the baseline for text but the top edge for figures and tables. Each branch moves it
        // down past what it drew, which is what ends the loop.
        while (y < height - margin) {
            const int roll = chance(random);
            // The roll picks a figure in 6 of 100 cases, a table in 4, a heading in 6 and
            // otherwise a line of text. A figure or table without room falls through to the next
            // branch: a 3 too near the bottom becomes a table if 260 units are left, else a
            // heading.
            if (roll < 6 && y + 300 * unit < height - margin) {
                // A figure: a framed box with circles, a polyline and crossings.
                const int boxHeight = static_cast<int>((180 + chance(random)) * unit);
                cv::rectangle(page, cv::Rect(x, y, columnWidth, boxHeight), ink, thickness);
                for (int i = 0; i < 5; ++i) {
                    const cv::Point centre(x + 40 + chance(random) * (columnWidth - 80) / 100,
                        y + 30 + chance(random) * (boxHeight - 60) / 100);
                    cv::circle(page, centre, static_cast<int>((10 + chance(random) / 4) * unit), ink,
                        thickness, cv::LINE_AA);
                }
                cv::Point previous(x, y + boxHeight);
                for (int i = 1; i <= 12; ++i) {
                    // Each x is worked out from the left edge, not added up, so rounding does not
                    // build up and the twelfth point lies exactly on the box's right side.
                    const cv::Point next(
                        x + i * columnWidth / 12, y + boxHeight - chance(random) * boxHeight / 100);
                    cv::line(page, previous, next, cv::Scalar(60, 40, 160), thickness, cv::LINE_AA);
                    previous = next;
                }
                y += boxHeight + lineHeight;
            } else if (roll < 10 && y + 260 * unit < height - margin) {
                // A table: a grid with numbers.
                const int rows = 5;
                const int cols = 4;
                const int cellHeight = static_cast<int>(40 * unit);
                // The division drops up to 3 pixels of the column: 507 gives cells of 126 and a
                // grid 504 wide. The horizontal lines therefore end at cols * cellWidth, not at
                // columnWidth.
                const int cellWidth = columnWidth / cols;
                for (int r = 0; r <= rows; ++r)
                    cv::line(page, cv::Point(x, y + r * cellHeight),
                        cv::Point(x + cols * cellWidth, y + r * cellHeight), ink, thickness);
                for (int c = 0; c <= cols; ++c)
                    cv::line(page, cv::Point(x + c * cellWidth, y),
                        cv::Point(x + c * cellWidth, y + rows * cellHeight), ink, thickness);
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c)
                        cv::putText(page, std::to_string(chance(random) * 37 % 1000),
                            cv::Point(x + c * cellWidth + static_cast<int>(8 * unit),
                                y + (r + 1) * cellHeight - static_cast<int>(10 * unit)),
                            cv::FONT_HERSHEY_SIMPLEX, textScale, ink, thickness, cv::LINE_AA);
                y += rows * cellHeight + lineHeight;
            } else if (roll < 16) {
                // A heading moves y down before drawing, so its baseline can lie up to one line
                // below the loop's limit; the bottom margin of 120 units takes that up.
                y += lineHeight; // paragraph break
                cv::putText(page, sentence(random, columnWidth * 0.6, textScale * 1.3, thickness + 1),
                    cv::Point(x, y), cv::FONT_HERSHEY_SIMPLEX, textScale * 1.3, ink, thickness + 1,
                    cv::LINE_AA);
                y += lineHeight;
            } else {
                cv::putText(page, sentence(random, columnWidth, textScale, thickness), cv::Point(x, y),
                    cv::FONT_HERSHEY_SIMPLEX, textScale, ink, thickness, cv::LINE_AA);
                y += lineHeight;
            }
        }
    }
    return page;
}

} // namespace scannersim
