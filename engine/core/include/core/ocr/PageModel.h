#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A recognised page as a tree: page -> blocks -> lines -> words -> characters.
// Containers hold their children by value, so adding a child stores a copy.
//
// Words, lines, blocks and pages built with the id-taking constructors get
// consecutive ids from process-wide counters (one per kind, starting at 0);
// copies keep their id. The counters take no lock: trees are built on one
// thread at a time, and a finished tree is a value that may cross threads.
namespace OcrData {

// A rectangle, or for a word's baseline the segment from (x1, y1) to (x2, y2).
// Page-image pixels, origin top-left, y downwards.
struct Box {
    std::int32_t x1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y1 = 0;
    std::int32_t y2 = 0;
    bool isSet = false;
};

class OcrPrimitive {
public:
    virtual ~OcrPrimitive() = default;
    // Characters answer their own value; every other element the integer mean
    // of its children's, or 0 without children.
    virtual std::int32_t getConfidence() const = 0;
    // option is handed unchanged to every child.
    virtual std::string getText(std::int32_t option) const = 0;
    virtual bool isValid() const = 0;
};

class Character : public OcrPrimitive {
public:
    Character(std::int32_t parentId, char code, std::int32_t confidence);

    std::int32_t getConfidence() const override { return m_confidence; }
    std::string getText(std::int32_t option) const override;
    // Owned by a word.
    bool isValid() const override { return m_parentId >= 0; }

    char getCode() const { return m_code; }

private:
    std::int32_t m_parentId;
    char m_code;
    std::int32_t m_confidence;
};

class Word : public OcrPrimitive {
public:
    // No parent, unset boxes, attribute -1, id -1; takes no id.
    Word();
    // Takes the next word id.
    Word(std::int32_t parentId, const Box& rect, const Box& baseline, std::int32_t attribute);

    std::int32_t getConfidence() const override;
    std::string getText(std::int32_t option) const override;
    // Owned by a line, with both boxes set.
    bool isValid() const override;

    std::int32_t getId() const { return m_id; }
    const Box& getRect() const { return m_rect; }
    Box getBaseline() const { return m_baseline; }
    const std::vector<Character>& getCharacters() const { return m_characters; }

    void setRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    void setBaseline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

    void addCharacter(const Character& character);
    void clearCharacters();
    // Copies the other word's characters, in order, as characters of this word.
    void appendCharacters(const Word& other);
    // Removes the characters from index on; nothing when index is past the end.
    void removeCharactersFrom(std::size_t index);
    // Removes the characters 0 to index inclusive; npos removes nothing, an
    // index past the end removes them all.
    void removeCharactersThrough(std::size_t index);

private:
    std::int32_t m_parentId;
    Box m_rect;
    Box m_baseline;
    std::int32_t m_attribute;
    std::int32_t m_id;
    std::vector<Character> m_characters;
};

class Line : public OcrPrimitive {
public:
    // Takes the next line id.
    explicit Line(const Box& rect);

    std::int32_t getConfidence() const override;
    // Words joined by one blank.
    std::string getText(std::int32_t option) const override;
    bool isValid() const override { return m_rect.isSet; }

    std::int32_t getId() const { return m_id; }
    const Box& getRect() const { return m_rect; }
    const std::vector<Word>& getWords() const { return m_words; }
    void addWord(const Word& word);
    void clearWords();

private:
    std::int32_t m_id;
    Box m_rect;
    std::vector<Word> m_words;
};

class Block : public OcrPrimitive {
public:
    // Takes the next block id; regions are the rectangles that make up its area.
    explicit Block(const std::vector<Box>& regions);

    std::int32_t getConfidence() const override;
    // Lines joined by "\n", none after the last.
    std::string getText(std::int32_t option) const override;
    bool isValid() const override { return !m_lines.empty(); }

    std::int32_t getId() const { return m_id; }
    const std::vector<Box>& getRegions() const { return m_regions; }
    const std::vector<Line>& getLines() const { return m_lines; }
    void addLine(const Line& line);
    void clearLines();

private:
    std::int32_t m_id;
    std::vector<Box> m_regions;
    std::vector<Line> m_lines;
};

class Page : public OcrPrimitive {
public:
    // Takes the next page id.
    Page();

    std::int32_t getConfidence() const override;
    // Every block's text followed by "\n".
    std::string getText(std::int32_t option) const override;
    bool isValid() const override { return !m_blocks.empty(); }

    std::int32_t getId() const { return m_id; }
    const std::vector<Block>& getBlocks() const { return m_blocks; }
    void addBlock(const Block& block);
    void clear();

private:
    std::int32_t m_id;
    std::vector<Block> m_blocks;
};

} // namespace OcrData
