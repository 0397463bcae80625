/*
 * Translates language ids between the public and the engine numbering, which are identical for 0
 * up to kLanguageCount - 1.
 */
#include "core/ocr/LanguageTable.h"

namespace ocr {

namespace {

// An unknown id gives 0, which callers cannot tell from the valid mapping of id 0.
std::int32_t lookup(const std::map<std::int32_t, std::int32_t>& table, std::int32_t id)
{
    const auto found = table.find(id);
    return found != table.end() ? found->second : 0;
}

} // namespace

LanguageTable::LanguageTable()
{
    for (std::int32_t id = 0; id < kLanguageCount; ++id)
        m_publicToEngine.emplace_hint(m_publicToEngine.end(), id, id);
    for (std::int32_t id = 0; id < kLanguageCount; ++id)
        m_engineToPublic.emplace_hint(m_engineToPublic.end(), id, id);
}

const LanguageTable& LanguageTable::instance()
{
    // Built on the first lookup and shared by all later ones.
    static const LanguageTable table;
    return table;
}

std::int32_t LanguageTable::lookupPublicLanguage(std::int32_t engineId)
{
    return lookup(instance().m_engineToPublic, engineId);
}

std::int32_t LanguageTable::lookupEngineLanguage(std::int32_t publicId)
{
    return lookup(instance().m_publicToEngine, publicId);
}

} // namespace ocr
