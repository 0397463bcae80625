/*
 * Checks that both lookups return known ids unchanged and answer 0 for ids beyond either end of
 * the range.
 */
#include "core/ocr/LanguageTable.h"

#include <gtest/gtest.h>

using ocr::LanguageTable;

TEST(LanguageTableTest, KnownIdsMapOntoThemselvesBothWays)
{
    // 0 is a known id as well, so an answer of 0 alone does not tell a hit from a miss.
    for (const std::int32_t id : {0, 1, 41, 76, 77}) {
        EXPECT_EQ(LanguageTable::lookupPublicLanguage(id), id);
        EXPECT_EQ(LanguageTable::lookupEngineLanguage(id), id);
    }
}

TEST(LanguageTableTest, UnknownIdsAnswerZero)
{
    for (const std::int32_t id : {78, -1, 1000}) {
        EXPECT_EQ(LanguageTable::lookupPublicLanguage(id), 0) << id;
        EXPECT_EQ(LanguageTable::lookupEngineLanguage(id), 0) << id;
    }
}
