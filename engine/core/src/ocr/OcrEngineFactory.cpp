/*
 * Creates a recogniser from its kind number and tells whether a kind can be used, falling back to
 * the faked one for unknown numbers.
 */
#include "core/ocr/OcrEngineFactory.h"

#include "core/ocr/FakedOcr.h"
#include "core/ocr/TesseractOcr.h"

#include "foundation/logging/BaseLogger.h"

namespace ocr {

namespace {

bool isKnownKind(std::int32_t kind)
{
    return kind >= EOcrEngineKind_Faked && kind <= EOcrEngineKind_Last;
}

} // namespace

// Never returns null: an unknown kind is only logged.
std::unique_ptr<EngineNode> createOcrEngine(std::int32_t kind)
{
    if (!isKnownKind(kind)) {
        LoggerSingleton::instance().logWarning(
            kOcrEngineFactoryLogTag, "The OCR engine is not defined? We are creating a fake OCR engine.");
        return std::make_unique<FakedOcr>();
    }
    if (kind == EOcrEngineKind_Tesseract)
        return std::make_unique<TesseractOcr>();
    return std::make_unique<FakedOcr>();
}

bool isOcrEngineAvailable(std::int32_t kind)
{
    if (!isKnownKind(kind)) {
        LoggerSingleton::instance().logWarning(
            kOcrEngineFactoryLogTag, "The OCR engine is not defined? We return false.");
        return false;
    }
    if (kind == EOcrEngineKind_Tesseract)
        return TesseractOcr::isAvailable();
    // The faked kind counts as unavailable, although createOcrEngine() builds it on request.
    return false;
}

} // namespace ocr
