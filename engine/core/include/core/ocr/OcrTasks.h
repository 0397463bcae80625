#pragma once

#include "core/ocr/OcrImage.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace ocr {

// One recognition request for the OCR node.
struct OcrQualityTask {
    ImagePtr image;
    // Hints only an engine reads; zero unless an engine gives them a use.
    std::int32_t regionX = 0;
    std::int32_t regionY = 0;
    std::int32_t regionWidth = 0;
    std::int32_t regionHeight = 0;
    // Dots per inch of the picture.
    std::int32_t resolution = 0;
    std::int32_t pageIndex = 0;
    float skewAngle = -1.0F;
    // Block size and offset of the adaptive binarisation before recognition;
    // -1 in either switches it off.
    std::int32_t thresholdBlockSize = -1;
    std::int32_t thresholdOffset = -1;
    std::int32_t minimumTextHeight = 12;
};

// A layout-analysis request; its content is the engine's business.
struct OcrLayoutTask {
    virtual ~OcrLayoutTask() = default;
};

// An engine's answer to a quality or layout task; the node only passes it on.
struct OcrResult {
    virtual ~OcrResult() = default;
};

using OcrQualityTaskPtr = boost::shared_ptr<OcrQualityTask>;
using OcrLayoutTaskPtr = boost::shared_ptr<OcrLayoutTask>;
using OcrResultPtr = boost::shared_ptr<OcrResult>;

} // namespace ocr
