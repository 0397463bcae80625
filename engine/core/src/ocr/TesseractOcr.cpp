#include "core/ocr/TesseractOcr.h"

#include "foundation/logging/BaseLogger.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <boost/filesystem/operations.hpp>

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>

namespace ocr {

namespace {

// Tesseract's recogniser asks OpenMP for a team of several threads per line,
// whose members spin while they wait. Beside other busy threads (a scan, a
// second recogniser, a build) the teams take turns with the spinners, and a
// page that reads in half a second took minutes. With dynamic teams the
// runtime gives a region only the processors the load average leaves free.
// The setting is the calling thread's; it is looked up at run time, since a
// Tesseract built without OpenMP has no such runtime.
void useDynamicOpenMpTeams()
{
    using SetDynamic = void (*)(int);
    static const auto setDynamic = reinterpret_cast<SetDynamic>(::dlsym(RTLD_DEFAULT, "omp_set_dynamic"));
    if (setDynamic)
        setDynamic(1);
}

// Engine language ids, in order, as Tesseract language codes.
constexpr const char* kLanguageCodes[] = {"eng", "deu", "fra", "spa", "ita", "por", "nld", "swe", "dan",
    "nor", "fin", "pol", "ces", "rus", "tur", "hun", "ell", "ron", "slk", "slv", "hrv", "bul", "ukr", "est",
    "lav", "lit", "cat", "isl", "gle", "jpn", "chi_sim", "chi_tra", "kor", "ara", "heb"};
constexpr std::int32_t kLanguageCodeCount = sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]);

constexpr const char* kSystemDataFolder = "/usr/share/tesseract-ocr/5/tessdata";
// Tesseract guesses badly below this; scans without a figure are read as 300 dpi.
constexpr std::int32_t kMinimumResolution = 70;
constexpr std::int32_t kFallbackResolution = 300;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

} // namespace

TesseractOcr::TesseractOcr(std::string dataFolder)
    : m_dataFolder(std::move(dataFolder))
{
}

TesseractOcr::~TesseractOcr()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_api)
        m_api->End();
}

std::string TesseractOcr::defaultDataFolder()
{
    const char* prefix = std::getenv("TESSDATA_PREFIX");
    return prefix != nullptr && *prefix != '\0' ? std::string(prefix) : std::string(kSystemDataFolder);
}

bool TesseractOcr::isAvailable()
{
    return !TesseractOcr().getSupportedLanguages().empty();
}

const char* TesseractOcr::languageCode(std::int32_t language)
{
    return language >= 0 && language < kLanguageCodeCount ? kLanguageCodes[language] : nullptr;
}

bool TesseractOcr::hasPack(const char* code) const
{
    boost::system::error_code error;
    return boost::filesystem::is_regular_file(m_dataFolder + "/" + code + ".traineddata", error);
}

bool TesseractOcr::initialize(const std::shared_ptr<oal::FileIO>&)
{
    const std::set<std::int32_t> languages = getSupportedLanguages();
    if (languages.empty()) {
        logger().logError(kTesseractOcrLogTag, "No OCR language data found in %s", m_dataFolder.c_str());
        return false;
    }
    return setLanguage(*languages.begin());
}

bool TesseractOcr::setLanguage(std::int32_t language)
{
    const char* code = languageCode(language);
    if (code == nullptr || !hasPack(code))
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_api && m_language == language)
        return true;
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (api->Init(m_dataFolder.c_str(), code, tesseract::OEM_DEFAULT) != 0) {
        logger().logError(kTesseractOcrLogTag, "Cannot load the OCR language %s", code);
        return false;
    }
    if (m_api)
        m_api->End();
    m_api = std::move(api);
    m_language = language;
    return true;
}

std::set<std::int32_t> TesseractOcr::getSupportedLanguages()
{
    std::set<std::int32_t> languages;
    for (std::int32_t id = 0; id < kLanguageCodeCount; ++id)
        if (hasPack(kLanguageCodes[id]))
            languages.insert(id);
    return languages;
}

bool TesseractOcr::isReady()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_api != nullptr;
}

void TesseractOcr::setResolution(std::int32_t dotsPerInch)
{
    m_resolution = dotsPerInch;
}

void TesseractOcr::reset()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_api)
        m_api->Clear();
}

std::int64_t TesseractOcr::memoryInUse()
{
    return 0;
}

std::int64_t TesseractOcr::lastRunMilliseconds()
{
    return m_lastRunMilliseconds;
}

bool TesseractOcr::cancelRequested(void* engine, int)
{
    return static_cast<TesseractOcr*>(engine)->m_abortRequested;
}

std::string TesseractOcr::recognizeText(Image& image, std::int32_t, std::int64_t& progress)
{
    const cv::Mat* picture = image.mat();
    if (image.isEmpty() || picture->depth() != CV_8U || picture->dims != 2
        || (picture->channels() != 1 && picture->channels() != 3 && picture->channels() != 4))
        return std::string();

    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_api)
        return std::string();
    useDynamicOpenMpTeams();
    m_abortRequested = false;
    const auto started = std::chrono::steady_clock::now();

    m_api->SetImage(
        picture->data, picture->cols, picture->rows, picture->channels(), static_cast<int>(picture->step[0]));
    const std::int32_t resolution = m_resolution;
    m_api->SetSourceResolution(resolution >= kMinimumResolution ? resolution : kFallbackResolution);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &TesseractOcr::cancelRequested;
    monitor.cancel_this = this;
    std::string text;
    if (m_api->Recognize(&monitor) == 0 && !m_abortRequested) {
        const std::unique_ptr<char[]> utf8(m_api->GetUTF8Text());
        if (utf8)
            text = utf8.get();
    }
    progress = monitor.progress;
    m_api->Clear();
    m_lastRunMilliseconds
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
              .count();
    return text;
}

void TesseractOcr::abort()
{
    m_abortRequested = true;
}

OcrResultPtr TesseractOcr::runQualityTask(OcrQualityTaskPtr)
{
    return OcrResultPtr();
}

OcrResultPtr TesseractOcr::runLayoutTask(OcrLayoutTaskPtr)
{
    return OcrResultPtr();
}

} // namespace ocr
