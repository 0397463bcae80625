#pragma once

#include "core/ocr/EngineNode.h"

#include <cstdint>
#include <memory>

namespace ocr {

inline constexpr const char* kOcrEngineFactoryLogTag = "./ocr/OcrEngineFactory";

// Engine kinds the factory knows (1 to 6). Only the stand-in and the
// Tesseract-backed engine are built; the other kinds get the stand-in.
enum EOcrEngineKind : std::int32_t {
    EOcrEngineKind_Faked = 1,
    EOcrEngineKind_Tesseract = 2,
    EOcrEngineKind_Last = 6,
};

// A new, unstarted engine of that kind; an unknown kind logs a warning and
// gives the stand-in.
std::unique_ptr<EngineNode> createOcrEngine(std::int32_t kind);

// Whether an engine of that kind can recognise text on this machine: only the
// Tesseract-backed one, when its library finds at least one language.
bool isOcrEngineAvailable(std::int32_t kind);

} // namespace ocr
