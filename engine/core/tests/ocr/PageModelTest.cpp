/*
 * Builds small pages by hand and checks the rules of the page model: how text and confidence are
 * gathered from the children, what makes an element valid, how ids are given out and how
 * characters are moved or removed. The helpers supply elements whose boxes are set, so a test only
 * names what it cares about. Containers copy what they are given, so a child has to be complete
 * before it is added to its parent.
 */
#include "core/ocr/PageModel.h"

#include <gtest/gtest.h>

#include <string>

using namespace OcrData;

namespace {

// Takes the corners as x1, y1, x2, y2. isSet has to be raised by hand, because a box without it
// counts as missing and makes its word or line invalid.
Box box(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    Box result;
    result.x1 = x1;
    result.x2 = x2;
    result.y1 = y1;
    result.y2 = y2;
    result.isSet = true;
    return result;
}

Word wordOf(const std::string& text, std::int32_t confidence = 50)
{
    Word word(0, box(0, 0, 10, 10), box(0, 10, 10, 10), 0);
    // The characters name the word's id as their parent, so the word has to exist first.
    for (const char letter : text)
        word.addCharacter(Character(word.getId(), letter, confidence));
    return word;
}

Line lineOf(std::initializer_list<std::string> words)
{
    Line line(box(0, 0, 100, 10));
    for (const std::string& text : words)
        line.addWord(wordOf(text));
    return line;
}

std::string codesOf(const Word& word)
{
    return word.getText(0);
}

} // namespace

TEST(PageModelTest, TextJoinsWordsByBlanksLinesByBreaksAndEndsEveryBlock)
{
    Page page;
    Block first({box(0, 0, 100, 20)});
    first.addLine(lineOf({"Hello", "world"}));
    Block second({});
    second.addLine(lineOf({"again"}));
    page.addBlock(first);
    page.addBlock(second);
    // The page adds a break after each block, the last one included.
    EXPECT_EQ(page.getText(0), "Hello world\nagain\n");

    Block twoLines({});
    twoLines.addLine(lineOf({"one"}));
    twoLines.addLine(lineOf({"two"}));
    // A block alone puts breaks only between its lines and none at the end.
    EXPECT_EQ(twoLines.getText(7), "one\ntwo");
    EXPECT_EQ(Page().getText(0), "");
}

TEST(PageModelTest, ConfidenceIsTheFlooredMeanOfTheChildren)
{
    Word word(0, box(0, 0, 1, 1), box(0, 1, 1, 1), 0);
    word.addCharacter(Character(word.getId(), 'a', 90));
    word.addCharacter(Character(word.getId(), 'b', 81));
    // (90 + 81) / 2 = 85.5, cut down to 85.
    EXPECT_EQ(word.getConfidence(), 85);

    Word empty(0, box(0, 0, 1, 1), box(0, 1, 1, 1), 0);
    // With no characters there is nothing to divide by, and the answer is 0.
    EXPECT_EQ(empty.getConfidence(), 0);
    EXPECT_EQ(empty.getText(0), "");

    Line line(box(0, 0, 1, 1));
    line.addWord(word);
    line.addWord(wordOf("x", 40));
    EXPECT_EQ(line.getConfidence(), 62); // (85 + 40) / 2
    Block block({});
    block.addLine(line);
    Page page;
    page.addBlock(block);
    EXPECT_EQ(page.getConfidence(), 62);
    EXPECT_EQ(Page().getConfidence(), 0);
}

TEST(PageModelTest, ValidityFollowsParentsBoxesAndChildren)
{
    EXPECT_FALSE(Word().isValid());
    EXPECT_TRUE(Word(0, box(0, 0, 1, 1), box(0, 1, 1, 1), 0).isValid());
    // A word needs both boxes set; the rectangle alone is not enough.
    EXPECT_FALSE(Word(0, box(0, 0, 1, 1), Box(), 0).isValid());
    // A parent id of -1 means no parent, while 0 is accepted.
    EXPECT_FALSE(Word(-1, box(0, 0, 1, 1), box(0, 1, 1, 1), 0).isValid());

    Word later;
    // setRect takes its numbers in the order of box() and marks the rectangle as set, but leaves
    // the baseline alone.
    later.setRect(1, 2, 3, 4);
    EXPECT_EQ(later.getRect().x1, 1);
    EXPECT_EQ(later.getRect().y1, 2);
    EXPECT_EQ(later.getRect().x2, 3);
    EXPECT_EQ(later.getRect().y2, 4);
    EXPECT_TRUE(later.getRect().isSet);
    EXPECT_FALSE(later.getBaseline().isSet);

    EXPECT_TRUE(Character(0, 'a', 1).isValid());
    EXPECT_FALSE(Character(-1, 'a', 1).isValid());
    EXPECT_FALSE(Line(Box()).isValid());
    EXPECT_TRUE(Line(box(0, 0, 1, 1)).isValid());
    Block block({});
    EXPECT_FALSE(block.isValid());
    // The line added here is invalid itself, as its box is unset. The block becomes valid all the
    // same: it asks for a child, not for a valid one.
    block.addLine(Line(Box()));
    EXPECT_TRUE(block.isValid());
    Page page;
    EXPECT_FALSE(page.isValid());
    page.addBlock(block);
    EXPECT_TRUE(page.isValid());
}

TEST(PageModelTest, ElementsTakeConsecutiveIdsAndCopiesKeepThem)
{
    // Ids are compared with the first word's and not with fixed numbers, since words made by
    // earlier tests have already moved the counter.
    const Word first(0, Box(), Box(), 0);
    const Word second(0, Box(), Box(), 0);
    const Word third(0, Box(), Box(), 0);
    EXPECT_EQ(second.getId(), first.getId() + 1);
    EXPECT_EQ(third.getId(), first.getId() + 2);
    // A copy keeps the id and uses up none, so the next new word gets first + 3.
    const Word copy = second;
    EXPECT_EQ(copy.getId(), second.getId());
    EXPECT_EQ(Word(0, Box(), Box(), 0).getId(), first.getId() + 3);
    // A default word has no id and leaves the counter alone: the next word gets first + 4.
    EXPECT_EQ(Word().getId(), -1);
    EXPECT_EQ(Word(0, Box(), Box(), 0).getId(), first.getId() + 4);

    // Braces are needed: with round brackets this would declare a function named line.
    const Line line{Box()};
    EXPECT_EQ(Line(Box()).getId(), line.getId() + 1);
    const Page page;
    EXPECT_EQ(Page().getId(), page.getId() + 1);
}

TEST(PageModelTest, ContainersStoreCopies)
{
    Line line(box(0, 0, 1, 1));
    Word word = wordOf("ab");
    line.addWord(word);
    // Added after the line took its copy, so the line still reads "ab".
    word.addCharacter(Character(word.getId(), 'c', 0));
    EXPECT_EQ(line.getText(0), "ab");
    line.clearWords();
    EXPECT_EQ(line.getText(0), "");
}

TEST(PageModelTest, AppendedCharactersBelongToTheReceivingWord)
{
    Word source = wordOf("xy", 70);
    Word target = wordOf("a", 10);
    target.appendCharacters(source);
    EXPECT_EQ(codesOf(target), "axy");
    // (10 + 70 + 70) / 3 = 50: the characters bring their own confidence along.
    EXPECT_EQ(target.getConfidence(), 50);
    // Parents show only through validity: a default word's id is -1, so the
    // characters it takes over lose their valid parent.
    Word orphanParent;
    orphanParent.appendCharacters(source);
    EXPECT_FALSE(orphanParent.getCharacters().at(0).isValid());
    // Source and target are the same word here. Its three characters have to be doubled exactly
    // once, although the list grows while it is being read.
    target.appendCharacters(target);
    EXPECT_EQ(codesOf(target), "axyaxy");
}

TEST(PageModelTest, RemovingCharactersByIndex)
{
    struct Case {
        const char* name;
        bool through;
        std::size_t index;
        const char* expected;
    };
    // "From" keeps what lies before the index: from 1 leaves "a". "Through" also removes the index
    // itself: through 0 leaves "bc". The largest size_t plus one wraps to 0, so it removes
    // nothing, whereas 7 lies past the end and removes everything.
    const Case cases[] = {
        {"from past the end", false, 5, "abc"},
        {"from the count", false, 3, "abc"},
        {"from the middle", false, 1, "a"},
        {"from the start", false, 0, ""},
        {"through the first", true, 0, "bc"},
        {"through the last", true, 2, ""},
        {"through no position", true, static_cast<std::size_t>(-1), "abc"},
        {"through past the end", true, 7, ""},
    };
    for (const Case& c : cases) {
        Word word = wordOf("abc");
        if (c.through)
            word.removeCharactersThrough(c.index);
        else
            word.removeCharactersFrom(c.index);
        EXPECT_EQ(codesOf(word), c.expected) << c.name;
    }
    Word word = wordOf("abc");
    word.clearCharacters();
    EXPECT_TRUE(word.getCharacters().empty());
}
