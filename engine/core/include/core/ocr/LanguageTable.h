#pragma once

#include <cstdint>
#include <map>

namespace ocr {

// Translates OCR language ids between the facade (public ids) and the engines
// (engine ids). Both sets are 0 to 77 and map onto themselves; an unknown id
// in either direction answers 0.
class LanguageTable {
public:
    // Built on the first call, from any thread.
    static const LanguageTable& instance();

    static std::int32_t lookupPublicLanguage(std::int32_t engineId);
    static std::int32_t lookupEngineLanguage(std::int32_t publicId);

    static constexpr std::int32_t kLanguageCount = 78;

private:
    LanguageTable();

    std::map<std::int32_t, std::int32_t> m_engineToPublic;
    std::map<std::int32_t, std::int32_t> m_publicToEngine;
};

} // namespace ocr
