#pragma once

#include "core/ocr/OcrImage.h"
#include "core/ocr/OcrTasks.h"

#include "foundation/io/FileIO.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace ocr {

// What every OCR engine offers. Set-up calls (initialize, setLanguage, abort,
// getSupportedLanguages) come from the facade's threads; recognition calls
// from the OCR node's thread.
class Engine {
public:
    virtual ~Engine() = default;

    // False leaves the engine unusable.
    virtual bool initialize(const std::shared_ptr<oal::FileIO>& fileIO) = 0;
    // An engine language id; false when the engine cannot read that language.
    virtual bool setLanguage(std::int32_t language) = 0;
    virtual std::set<std::int32_t> getSupportedLanguages() = 0;
    virtual bool isReady() = 0;
    virtual void setResolution(std::int32_t dotsPerInch) = 0;
    virtual void reset() = 0;
    virtual std::int64_t memoryInUse() = 0;
    virtual std::int64_t lastRunMilliseconds() = 0;
    // The text of the picture; mode and progress are the engine's own.
    virtual std::string recognizeText(Image& image, std::int32_t mode, std::int64_t& progress) = 0;
    // Asks a running recognition to end early; callable from any thread.
    virtual void abort() = 0;
    // Empty when there is no result.
    virtual OcrResultPtr runQualityTask(OcrQualityTaskPtr task) = 0;
    virtual OcrResultPtr runLayoutTask(OcrLayoutTaskPtr task) = 0;
};

} // namespace ocr
