#include "twitter/TwitterReplies.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The nesting of a JSON answer is refused before Qt's reader recurses into
// it; an answer nesting a few levels reads as before.
TEST(TwitterReplies, JsonNestingIsBoundedBeforeItIsRead)
{
    QJsonParseError error;
    const QJsonDocument few = TwitterReplies::readJson(
        "{\"media_id_string\":\"7\",\"a\":" + QByteArray(20, '[') + QByteArray(20, ']') + "}", error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(few.object().value("media_id_string").toString(), "7");
    for (const int levels : {65, 200000}) {
        SCOPED_TRACE(levels);
        const QJsonDocument deep = TwitterReplies::readJson("{\"a\":" + QByteArray(levels, '['), error);
        EXPECT_EQ(error.error, QJsonParseError::DeepNesting);
        EXPECT_TRUE(deep.isNull());
    }
}

} // namespace
