/*
 * Expands one table macro twice, into a constant for each code and into the array that the lookup
 * functions read, so that the two hold the same values.
 */
#include "veneer/ErrorCodes.h"

#include <algorithm>
#include <iterator>

namespace pb_utilities {
namespace ErrorCodes {

#define QP_DEFINE_ERROR_CODE(name, value, meaning) const int name = value;
QP_ERROR_CODE_TABLE(QP_DEFINE_ERROR_CODE)
#undef QP_DEFINE_ERROR_CODE

namespace {
#define QP_ERROR_CODE_ENTRY(name, value, meaning) Entry{#name, value, meaning},
const Entry kTable[] = {QP_ERROR_CODE_TABLE(QP_ERROR_CODE_ENTRY)};
#undef QP_ERROR_CODE_ENTRY
} // namespace

const Entry* begin()
{
    return std::begin(kTable);
}

const Entry* end()
{
    return std::end(kTable);
}

std::size_t count()
{
    return std::size(kTable);
}

const Entry* find(int value)
{
    // The search is linear; should two entries share a value, the first in the table wins.
    const Entry* it = std::find_if(begin(), end(), [value](const Entry& e) { return e.value == value; });
    return it == end() ? nullptr : it;
}

} // namespace ErrorCodes
} // namespace pb_utilities
