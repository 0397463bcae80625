#pragma once

#include "core/ocr/EngineNode.h"
#include "core/ocr/PageModel.h"

#include <opencv2/core/mat.hpp>

#include <cstdint>

namespace ocr {

inline constexpr const char* kFakedOcrLogTag = "./ocr/ocr_faked";

// A stand-in engine: accepts every set-up call, reads "Faked OCR" from every
// picture and answers no task. It can also fill a page with a synthetic layout
// sized by an image, for whoever needs a page without recognising one.
class FakedOcr : public EngineNode {
public:
    FakedOcr();
    ~FakedOcr() override;

    bool initialize(const std::shared_ptr<oal::FileIO>& fileIO) override;
    bool setLanguage(std::int32_t language) override;
    std::set<std::int32_t> getSupportedLanguages() override;
    bool isReady() override;
    void setResolution(std::int32_t dotsPerInch) override;
    void reset() override;
    std::int64_t memoryInUse() override;
    std::int64_t lastRunMilliseconds() override;
    std::string recognizeText(Image& image, std::int32_t mode, std::int64_t& progress) override;
    void abort() override;
    OcrResultPtr runQualityTask(OcrQualityTaskPtr task) override;
    OcrResultPtr runLayoutTask(OcrLayoutTaskPtr task) override;

    // Shares the pixels; not at the same time as generatePage.
    void setImage(const cv::Mat& image);
    // Replaces the page's blocks by blockCount blocks of equal height, each
    // with up to maxRegions regions and maxLines lines of up to maxWords words
    // reading "Test", as many as the image's size leaves room for.
    void generatePage(OcrData::Page& page, std::uint64_t blockCount, std::uint64_t maxRegions,
        std::uint64_t maxLines, std::uint64_t maxWords) const;

private:
    cv::Mat m_image;
};

} // namespace ocr
