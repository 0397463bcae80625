#pragma once

#include "veneer/ErrorCodeTable.h"
#include "veneer/VeneerExport.h"

#include <cstddef>

namespace pb_utilities {

// The error codes are data of libveneer, read at run time through its
// exports, so every binary of the process agrees on the values.
namespace ErrorCodes {

#define QP_DECLARE_ERROR_CODE(name, value, meaning) extern VENEER_EXPORT const int name;
QP_ERROR_CODE_TABLE(QP_DECLARE_ERROR_CODE)
#undef QP_DECLARE_ERROR_CODE

struct Entry {
    const char* name;
    int value;
    const char* meaning;
};

// The whole table in declaration order, for logs, exports and checks.
VENEER_EXPORT const Entry* begin();
VENEER_EXPORT const Entry* end();
VENEER_EXPORT std::size_t count();

// The entry of a value, or null when no code has that value.
VENEER_EXPORT const Entry* find(int value);

// The area of a code: its value divided by 1000 (see ErrorCodeTable.h).
inline int area(int value)
{
    return value / 1000;
}

} // namespace ErrorCodes
} // namespace pb_utilities
