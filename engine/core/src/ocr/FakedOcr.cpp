/*
 * Answers recognition requests without reading the picture: a text request gets a fixed string,
 * while quality and layout tasks log a warning and return an empty result. Initialisation and
 * language choice report success, and the resolution, reset and abort calls have no effect. Apart
 * from that, generatePage() fills a page with invented blocks, regions, lines and words laid out
 * on a fixed pixel grid. Its geometry comes from the size of the picture last passed to
 * setImage(), so that call has to come first; with an empty picture the blocks are still added,
 * but they hold nothing.
 */
#include "core/ocr/FakedOcr.h"

#include "foundation/logging/BaseLogger.h"

#include <algorithm>

namespace ocr {

namespace {

constexpr const char* kFakedText = "Faked OCR";
constexpr const char* kFakedWord = "Test";

// Layout of a synthetic page, in pixels.
constexpr std::int32_t kMargin = 10;
constexpr std::int32_t kRegionPitch = 100;
constexpr std::int32_t kRegionHeight = 80;
constexpr std::int32_t kLinePitch = 50;
constexpr std::int32_t kLineHeight = 30;
constexpr std::int32_t kWordPitch = 100;
constexpr std::int32_t kWordWidth = 80;

OcrData::Box box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    OcrData::Box result;
    result.x1 = x1;
    result.x2 = x2;
    result.y1 = y1;
    result.y2 = y2;
    result.isSet = true;
    return result;
}

// The smaller of the wanted count and the room there is, with negative room taken as 0. The
// comparison is made in 64 bits before narrowing, so a huge limit cannot wrap, and the result
// never exceeds room.
std::int32_t countOf(std::uint64_t limit, std::int32_t room)
{
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(std::max(room, 0))));
}

} // namespace

FakedOcr::FakedOcr() = default;

FakedOcr::~FakedOcr() = default;

bool FakedOcr::initialize(const std::shared_ptr<oal::FileIO>&)
{
    return true;
}

bool FakedOcr::setLanguage(std::int32_t)
{
    return true;
}

// Empty although setLanguage() accepts any id, so callers cannot pick an id from this set.
std::set<std::int32_t> FakedOcr::getSupportedLanguages()
{
    return {};
}

bool FakedOcr::isReady()
{
    return true;
}

void FakedOcr::setResolution(std::int32_t)
{
}

void FakedOcr::reset()
{
}

std::int64_t FakedOcr::memoryInUse()
{
    return 0;
}

std::int64_t FakedOcr::lastRunMilliseconds()
{
    return 0;
}

std::string FakedOcr::recognizeText(Image&, std::int32_t, std::int64_t&)
{
    return kFakedText;
}

void FakedOcr::abort()
{
}

OcrResultPtr FakedOcr::runQualityTask(OcrQualityTaskPtr)
{
    LoggerSingleton::instance().logWarning(kFakedOcrLogTag, "Run FakedOcr::runQualityTask");
    return OcrResultPtr();
}

OcrResultPtr FakedOcr::runLayoutTask(OcrLayoutTaskPtr)
{
    LoggerSingleton::instance().logWarning(kFakedOcrLogTag, "Run FakedOcr::runLayoutTask");
    return OcrResultPtr();
}

void FakedOcr::setImage(const cv::Mat& image)
{
    m_image = image;
}

void FakedOcr::generatePage(OcrData::Page& page, std::uint64_t blockCount, std::uint64_t maxRegions,
    std::uint64_t maxLines, std::uint64_t maxWords) const
{
    page.clear();
    if (blockCount == 0)
        return;
    const std::int32_t height = m_image.rows;
    const std::int32_t width = m_image.cols;
    // The extra half block leaves a free strip at the bottom. For 1000 rows and 2 blocks the
    // height is 1000 / 2.5 = 400: the blocks start at 0 and 400, each with room for 4 regions and
    // 8 lines.
    const auto blockHeight = static_cast<std::int32_t>(
        static_cast<float>(height) / static_cast<float>(static_cast<double>(blockCount) + 0.5));
    const std::int32_t regionCount = countOf(maxRegions, blockHeight / kRegionPitch);
    const std::int32_t lineCount = countOf(maxLines, blockHeight / kLinePitch);
    const std::int32_t wordCount = countOf(maxWords, width / kWordPitch);

    for (std::uint64_t i = 0; i < blockCount; ++i) {
        const std::int32_t top = static_cast<std::int32_t>(i) * blockHeight;
        std::vector<OcrData::Box> regions;
        for (std::int32_t k = 0; k < regionCount; ++k) {
            const std::int32_t y1 = top + kMargin + kRegionPitch * k;
            regions.push_back(box(kMargin, y1, width, y1 + kRegionHeight));
        }
        OcrData::Block block(regions);
        for (std::int32_t r = 0; r < lineCount; ++r) {
            const std::int32_t lineTop = top + kMargin + kLinePitch * r;
            const std::int32_t lineBottom = lineTop + kLineHeight;
            OcrData::Line line(box(kMargin, lineTop, width, lineBottom));
            for (std::int32_t u = 0; u < wordCount; ++u) {
                const std::int32_t left = kWordPitch * u + kMargin;
                const std::int32_t right = left + kWordWidth;
                // The word takes the line's id as its parent, so the line must exist first. Its
                // baseline is a flat box along the bottom edge.
                OcrData::Word word(line.getId(), box(left, lineTop, right, lineBottom),
                    box(left, lineBottom, right, lineBottom), 0);
                for (const char* letter = kFakedWord; *letter != '\0'; ++letter)
                    word.addCharacter(OcrData::Character(word.getId(), *letter, 0));
                // Children are stored by push_back, so each level has to be complete before it is
                // added to the next one up.
                line.addWord(word);
            }
            block.addLine(line);
        }
        page.addBlock(block);
    }
}

} // namespace ocr
