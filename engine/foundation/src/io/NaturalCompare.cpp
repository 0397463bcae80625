#include "foundation/io/NaturalCompare.h"

#include <cstring>

namespace oal {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Compares the digit runs at l and r by value, whatever their length, and
// moves both past their run.
int compareNumbers(const char*& l, const char*& r)
{
    while (*l == '0')
        ++l;
    while (*r == '0')
        ++r;
    const char* lStart = l;
    const char* rStart = r;
    while (isDigit(*l))
        ++l;
    while (isDigit(*r))
        ++r;
    const auto lLength = l - lStart;
    const auto rLength = r - rStart;
    if (lLength != rLength)
        return lLength < rLength ? -1 : 1;
    const int c = std::strncmp(lStart, rStart, static_cast<std::size_t>(lLength));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

int naturalCompare(const char* l, const char* r)
{
    while (*l && *r) {
        const bool lDigit = isDigit(*l);
        const bool rDigit = isDigit(*r);
        if (lDigit && rDigit) {
            if (const int c = compareNumbers(l, r))
                return c;
            continue;
        }
        if (lDigit)
            return -1;
        if (rDigit)
            return 1;
        const int diff = static_cast<signed char>(*l) - static_cast<signed char>(*r);
        if (diff != 0)
            return diff;
        ++l;
        ++r;
    }
    if (*r)
        return -1;
    if (*l)
        return 1;
    return 0;
}

int naturalCompare(const std::string& l, const std::string& r)
{
    return naturalCompare(l.c_str(), r.c_str());
}

int naturalCompare(const std::string& l, const char* r)
{
    return naturalCompare(l.c_str(), r);
}

int naturalCompare(const char* l, const std::string& r)
{
    return naturalCompare(l, r.c_str());
}

} // namespace oal
