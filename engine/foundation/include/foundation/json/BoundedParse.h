#pragma once

#include <rapidjson/document.h>

#include <cstddef>

namespace core {

// The deepest nesting a document may have. The iterative reader keeps its
// own stack, but writing, copying and comparing values recurse once per
// level, so a document nested without end is refused when it is read.
constexpr int kMaxJsonNesting = 128;

// Whether no array or object under root lies deeper than limit levels
// (walked with a stack of its own, not by recursion).
bool jsonNestingWithin(const rapidjson::Value& root, int limit = kMaxJsonNesting);

// Parses text into document without recursing, whatever its depth. False
// when it does not parse or nests deeper than kMaxJsonNesting; the document
// is then null.
template <unsigned Flags = rapidjson::kParseDefaultFlags>
bool parseJsonBounded(rapidjson::Document& document, const char* text, std::size_t size)
{
    document.Parse<Flags | rapidjson::kParseIterativeFlag>(text, size);
    if (!document.HasParseError() && jsonNestingWithin(document))
        return true;
    document.SetNull();
    return false;
}

} // namespace core
