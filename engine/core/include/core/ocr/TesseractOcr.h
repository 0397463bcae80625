#pragma once

#include "core/ocr/EngineNode.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace tesseract {
class TessBaseAPI;
}

namespace ocr {

inline constexpr const char* kTesseractOcrLogTag = "./ocr/ocr_tesseract";

// An engine over the Tesseract library. Engine language ids name Tesseract
// language packs (0 English, 1 German, 2 French, ...); a language is supported
// when its pack lies in the data folder. initialize loads English, or the
// first supported language when English is missing.
//
// One recognition runs at a time; a language change waits for it, and abort
// ends it early from any thread.
class TesseractOcr : public EngineNode {
public:
    // The folder holding the "<code>.traineddata" packs.
    explicit TesseractOcr(std::string dataFolder = defaultDataFolder());
    ~TesseractOcr() override;

    // TESSDATA_PREFIX when set, else the system's Tesseract data folder.
    static std::string defaultDataFolder();
    // True when at least one known language pack is installed there.
    static bool isAvailable();
    // The Tesseract code of an engine language id, or null for none.
    static const char* languageCode(std::int32_t language);

    bool initialize(const std::shared_ptr<oal::FileIO>& fileIO) override;
    bool setLanguage(std::int32_t language) override;
    std::set<std::int32_t> getSupportedLanguages() override;
    bool isReady() override;
    void setResolution(std::int32_t dotsPerInch) override;
    void reset() override;
    std::int64_t memoryInUse() override;
    std::int64_t lastRunMilliseconds() override;
    // Reads an 8-bit picture of one, three or four channels; empty when no
    // language is loaded, the picture has another type or the run was aborted.
    // progress receives the run's last progress figure (0 to 100).
    std::string recognizeText(Image& image, std::int32_t mode, std::int64_t& progress) override;
    void abort() override;
    OcrResultPtr runQualityTask(OcrQualityTaskPtr task) override;
    OcrResultPtr runLayoutTask(OcrLayoutTaskPtr task) override;

private:
    static bool cancelRequested(void* engine, int words);
    bool hasPack(const char* code) const;

    const std::string m_dataFolder;
    std::mutex m_lock;
    // Guarded by m_lock.
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::int32_t m_language = -1;
    std::atomic<std::int32_t> m_resolution{0};
    std::atomic<bool> m_abortRequested{false};
    std::atomic<std::int64_t> m_lastRunMilliseconds{0};
};

} // namespace ocr
