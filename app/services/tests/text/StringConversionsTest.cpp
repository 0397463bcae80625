/*
 * Checks conversions between QString, which holds UTF-16, and wide strings with one code point per
 * wchar_t, in both directions and through raw arrays. The expected values above 0xFFFF need a
 * 32-bit wchar_t. UTF-8 output and the swapping of two characters are checked as well.
 */
#include "services/text/StringConversions.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StringConversions, SurrogatePairsBecomeOneCodePointAndLoneSurrogatesStay)
{
    struct Case {
        const char* name;
        QString text;
        std::wstring wide;
    };
    const Case cases[] = {
        {"empty", QString(), std::wstring()},
        {"latin and umlauts", QStringLiteral("Scan \u00e4\u00f6\u00fc"), L"Scan \u00e4\u00f6\u00fc"},
        {"outside the basic plane", QString::fromUtf8("a\xF0\x9F\x93\x84z"),
            std::wstring{L'a', 0x1F4C4, L'z'}},
        {"unpaired high surrogate at the end", QString(QChar(0xD83D)), std::wstring{0xD83D}},
        {"unpaired low surrogate first", QString(QChar(0xDCC4)) + "x", std::wstring{0xDCC4, L'x'}},
        {"two pairs in a row", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x90\x80\x80"),
            std::wstring{0x1F600, 0x10000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utilities::qstring2wstring(c.text), c.wide) << c.name;

        // The UTF-16 length is enough room because a pair shrinks to one element; the extra slot
        // shows whether anything is written past the end. The text with "a", U+1F4C4 and "z" has 4
        // units and 5 slots: 3 are written and the fourth still holds '#'.
        std::vector<wchar_t> out(static_cast<size_t>(c.text.size()) + 1, L'#');
        const int written = Utilities::copyQStringToWCharArray(c.text, out.data());
        EXPECT_EQ(std::wstring(out.data(), static_cast<size_t>(written)), c.wide) << c.name;
        EXPECT_EQ(out[static_cast<size_t>(written)], L'#') << c.name << ": no terminator";

        // Code points back to UTF-16; a lone surrogate comes back as it went.
        EXPECT_EQ(Utilities::wstring2qstring(c.wide), c.text) << c.name;
        EXPECT_EQ(Utilities::wCharArray2qstring(c.wide.data(), static_cast<int>(c.wide.size())), c.text)
            << c.name;
    }
}

TEST(StringConversions, Utf8AndArrayEdges)
{
    EXPECT_EQ(Utilities::qstring2string_utf8(QString::fromUtf8("\xC3\xA4\xF0\x9F\x93\x84")),
        std::string("\xC3\xA4\xF0\x9F\x93\x84"));
    // The length is given because the std::string constructor would otherwise stop at the leading
    // null.
    EXPECT_EQ(Utilities::qstring2string_utf8(QString(QChar(0)) + "x"), std::string("\0x", 2));
    EXPECT_TRUE(Utilities::wCharArray2qstring(nullptr, 4).isEmpty());
    const wchar_t text[] = L"abc";
    EXPECT_EQ(Utilities::wCharArray2qstring(text, 2), "ab");
    // A negative length gives an empty text; it does not mean reading up to the terminator.
    EXPECT_TRUE(Utilities::wCharArray2qstring(text, -1).isEmpty());
}

TEST(StringConversions, SwapCharsExchangesBothWays)
{
    // Both characters must be exchanged in one go. Replacing one after the other would turn "(a)"
    // into ")a)" and then into "(a(".
    const std::pair<QString, QString> cases[] = {
        {"(a)", ")a("},
        {"((x))", "))x(("},
        {"no brackets", "no brackets"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        QString swapped = text;
        Utilities::swapCharsInString(swapped, '(', ')');
        EXPECT_EQ(swapped, expected) << text.toStdString();
    }
}
