#include "image/ImageLog.h"

#include <cstdio>

namespace core::Detail {

void logImageError(const char* tag, const char* text) noexcept
{
    std::fprintf(stderr, "%s: %s\n", tag, text);
}

} // namespace core::Detail
