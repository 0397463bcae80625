/*
 * Feeds reply texts to FacebookReply::parse and compares the map it fills. One test runs a table
 * of texts, one tries deep nesting and one starts with a map that already holds a member. Together
 * they fix the reading: only members at the top level count, strings are kept, numbers become
 * whole numbers in text form, and a text that is not a complete JSON object adds nothing.
 */
#include "facebook/FacebookReply.h"

#include <gtest/gtest.h>

namespace {

using FacebookReply::Reply;

struct ReplyCase {
    const char* what;
    const char* text;
    // The whole map is compared, so a member too many fails as well. Numbers are reduced to signed
    // 32 bits: 4294967297 is 2^32 + 1 and gives "1", while 2147483648 is one above the largest
    // value and gives "-2147483648".
    Reply expected;
};

// What a member reads as when its name contains "error", whatever its own value: the number 17 and
// an empty array both give it. Order in the text matters, since an id before the error is kept and
// one after it is not.
const QString E = FacebookReply::kErrorUnknown;

// The reply table: each reply text and the members the window reads of it.
const ReplyCase kCases[] = {
    {"a posted photo: strings kept", R"({"id":"178","post_id":"1_178"})",
        {{"id", "178"}, {"post_id", "1_178"}}},
    {"an account: id and name", R"({"name":"Ada Reader","id":"100004"})",
        {{"id", "100004"}, {"name", "Ada Reader"}}},
    {"the error member first ends the walk", R"({"error":{"message":"bad","code":190},"id":"5"})",
        {{"error", E}}},
    {"an id before the error stays", R"({"id":"5","error":{"message":"bad"}})", {{"id", "5"}, {"error", E}}},
    {"any name holding error counts", R"({"error_code":17,"name":"x"})", {{"error_code", E}}},
    {"error inside a name counts too", R"({"code":"4","my_errors":[]})", {{"code", "4"}, {"my_errors", E}}},
    {"the match is case-sensitive", R"({"Error":"no"})", {{"Error", "no"}}},
    {"fractions drop toward zero", R"({"a":2.9,"b":-2.9})", {{"a", "2"}, {"b", "-2"}}},
    {"numbers wrap modulo 2^32", R"({"a":4294967297,"b":2147483648,"c":-2147483649})",
        {{"a", "1"}, {"b", "-2147483648"}, {"c", "2147483647"}}},
    {"large doubles wrap too", R"({"a":1e10,"b":-1.5e300})", {{"a", "1410065408"}, {"b", "0"}}},
    {"a long string id stays exact", R"({"id":"123456789012345678901234567890"})",
        {{"id", "123456789012345678901234567890"}}},
    {"arrays, objects, booleans and null are skipped",
        R"({"list":[1,2],"obj":{"id":"9"},"t":true,"f":false,"n":null,"id":"1"})", {{"id", "1"}}},
    {"nested members are never read", R"({"data":{"name":"inner"}})", {}},
    {"white space around the text is ignored", " \n\t{\"id\":\"7\"}\r\n ", {{"id", "7"}}},
    {"text that is not JSON", "<html>Bad Gateway</html>", {}},
    {"an array at the top", R"([{"id":"1"}])", {}},
    {"a bare value", R"("id")", {}},
    {"an empty text", "", {}},
    {"cut JSON", R"({"id":"1",)", {}},
    {"non-ASCII strings", "{\"name\":\"J\xc3\xbcrgen \xe6\x9d\x8e\"}",
        {{"name", QStringLiteral("J\u00fcrgen \u674e")}}},
};

TEST(FacebookReply, EachReplyTextGivesTheMembersTheWindowReads)
{
    for (const ReplyCase& c : kCases) {
        // A fresh map for each text, since parse() adds to what is there.
        Reply reply;
        FacebookReply::parse(reply, QString::fromUtf8(c.text));
        EXPECT_EQ(reply, c.expected) << c.what;
    }
}

TEST(FacebookReply, NestingIsBoundedBeforeTheReaderRecurses)
{
    // Twenty nested arrays are within the bound: they are skipped and the id behind them is still
    // found.
    const QString few = QString("[").repeated(20) + QString("]").repeated(20);
    Reply reply;
    FacebookReply::parse(reply, "{\"a\":" + few + ",\"id\":\"1\"}");
    EXPECT_EQ(reply, Reply({{"id", "1"}}));
    // Brackets inside strings are text, however many.
    reply.clear();
    FacebookReply::parse(reply, "{\"id\":\"" + QString("[").repeated(1000) + "\"}");
    EXPECT_EQ(reply.value("id").size(), 1000);
    // Once ran the stack out.
    reply.clear();
    FacebookReply::parse(reply, "{\"a\":" + QString("[").repeated(200000));
    EXPECT_TRUE(reply.isEmpty());
}

TEST(FacebookReply, MembersAlreadyInTheMapStay)
{
    Reply reply{{"kept", "yes"}};
    FacebookReply::parse(reply, QStringLiteral(R"({"id":"3"})"));
    EXPECT_EQ(reply, (Reply{{"id", "3"}, {"kept", "yes"}}));
}

} // namespace
