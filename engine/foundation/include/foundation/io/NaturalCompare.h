#pragma once

#include <string>

namespace oal {

// Alphanumeric order for numbered names: runs of digits compare by their
// value (img2 before img10, 007 equal to 7), digits come before other
// characters, other characters compare as signed bytes, and a name before
// its own extensions. Negative, 0 or positive; a strict weak ordering, so it
// can drive a sort.
int naturalCompare(const char* l, const char* r);
int naturalCompare(const std::string& l, const std::string& r);
int naturalCompare(const std::string& l, const char* r);
int naturalCompare(const char* l, const std::string& r);

} // namespace oal
