/*
 * Holds recognised text as a tree of page, blocks, lines, words and characters. Text and
 * confidence are not stored above the characters: each request walks down the tree and combines
 * what the children give. Blocks, lines and pages draw an id from a counter of their type when
 * they are constructed, as does a word that is given a parent.
 */
#include "core/ocr/PageModel.h"

namespace OcrData {

namespace {

// Each type counts on its own from 0, so a word and a line may carry the same number.
std::int32_t g_nextWordId = 0;
std::int32_t g_nextLineId = 0;
std::int32_t g_nextBlockId = 0;
std::int32_t g_nextPageId = 0;

std::int32_t takeId(std::int32_t& counter)
{
    return counter++;
}

// Integer mean, rounded down; 0 without children. The sum is taken as an
// unsigned 32-bit value, so confidences are expected to be non-negative.
template <typename Children> std::int32_t meanConfidence(const Children& children)
{
    if (children.empty())
        return 0;
    // For example, 90, 80 and 81 add up to 251, and 251 / 3 gives 83.
    std::uint32_t sum = 0;
    for (const auto& child : children)
        sum += static_cast<std::uint32_t>(child.getConfidence());
    return static_cast<std::int32_t>(sum / static_cast<std::uint32_t>(children.size()));
}

// The separator goes only between children, so there is none at the end and no children give an
// empty string.
template <typename Children>
std::string joinTexts(const Children& children, std::int32_t option, const char* separator)
{
    std::string text;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0)
            text += separator;
        text += children[i].getText(option);
    }
    return text;
}

Box makeBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    Box box;
    box.x1 = x1;
    box.x2 = x2;
    box.y1 = y1;
    box.y2 = y2;
    box.isSet = true;
    return box;
}

} // namespace

Character::Character(std::int32_t parentId, char code, std::int32_t confidence)
    : m_parentId(parentId)
    , m_code(code)
    , m_confidence(confidence)
{
}

// The option is handed down from the page through every level and ignored here.
std::string Character::getText(std::int32_t) const
{
    return std::string(1, m_code);
}

// A word without a parent: it draws no number from the counter and fails isValid().
Word::Word()
    : m_parentId(-1)
    , m_attribute(-1)
    , m_id(-1)
{
}

Word::Word(std::int32_t parentId, const Box& rect, const Box& baseline, std::int32_t attribute)
    : m_parentId(parentId)
    , m_rect(rect)
    , m_baseline(baseline)
    , m_attribute(attribute)
    , m_id(takeId(g_nextWordId))
{
}

std::int32_t Word::getConfidence() const
{
    return meanConfidence(m_characters);
}

std::string Word::getText(std::int32_t option) const
{
    return joinTexts(m_characters, option, "");
}

// 0 is a valid parent, since ids start there; -1 marks a missing one.
bool Word::isValid() const
{
    return m_parentId >= 0 && m_rect.isSet && m_baseline.isSet;
}

void Word::setRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_rect = makeBox(x1, y1, x2, y2);
}

void Word::setBaseline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_baseline = makeBox(x1, y1, x2, y2);
}

void Word::addCharacter(const Character& character)
{
    m_characters.push_back(character);
}

void Word::clearCharacters()
{
    m_characters.clear();
}

// The characters are rebuilt with this word's id, so their parent is the word that now holds them.
void Word::appendCharacters(const Word& other)
{
    // A copy first, so a word may append its own characters.
    const std::vector<Character> source = other.m_characters;
    for (const Character& character : source)
        m_characters.emplace_back(m_id, character.getCode(), character.getConfidence());
}

// Keeps the first index characters: "Test" with 1 becomes "T". An index at or past the end changes
// nothing.
void Word::removeCharactersFrom(std::size_t index)
{
    if (index < m_characters.size())
        m_characters.erase(m_characters.begin() + static_cast<std::ptrdiff_t>(index), m_characters.end());
}

// Removes the character at index too: "Test" with 1 becomes "st".
void Word::removeCharactersThrough(std::size_t index)
{
    // The largest index stands for "nothing to remove"; without this check it would count as past
    // the end and empty the word.
    if (index == static_cast<std::size_t>(-1))
        return;
    // An index past the end would erase beyond the characters; all of them go instead.
    const std::size_t count = index < m_characters.size() ? index + 1 : m_characters.size();
    m_characters.erase(m_characters.begin(), m_characters.begin() + static_cast<std::ptrdiff_t>(count));
}

Line::Line(const Box& rect)
    : m_id(takeId(g_nextLineId))
    , m_rect(rect)
{
}

// A mean of the word means, whatever the word lengths: a one-letter word at 90 and a nine-letter
// word at 60 give 75.
std::int32_t Line::getConfidence() const
{
    return meanConfidence(m_words);
}

std::string Line::getText(std::int32_t option) const
{
    return joinTexts(m_words, option, " ");
}

void Line::addWord(const Word& word)
{
    m_words.push_back(word);
}

void Line::clearWords()
{
    m_words.clear();
}

Block::Block(const std::vector<Box>& regions)
    : m_id(takeId(g_nextBlockId))
    , m_regions(regions)
{
}

std::int32_t Block::getConfidence() const
{
    return meanConfidence(m_lines);
}

std::string Block::getText(std::int32_t option) const
{
    return joinTexts(m_lines, option, "\n");
}

void Block::addLine(const Line& line)
{
    m_lines.push_back(line);
}

void Block::clearLines()
{
    m_lines.clear();
}

Page::Page()
    : m_id(takeId(g_nextPageId))
{
}

std::int32_t Page::getConfidence() const
{
    return meanConfidence(m_blocks);
}

// Unlike the lower levels, every block is followed by a line break, the last one included: blocks
// "a" and "b" give "a\nb\n".
std::string Page::getText(std::int32_t option) const
{
    std::string text;
    for (const Block& block : m_blocks)
        text += block.getText(option) + "\n";
    return text;
}

void Page::addBlock(const Block& block)
{
    m_blocks.push_back(block);
}

// The page keeps its id.
void Page::clear()
{
    m_blocks.clear();
}

} // namespace OcrData
