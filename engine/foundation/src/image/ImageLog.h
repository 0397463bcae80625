#pragma once

// Log calls of the image types, in one place.
namespace core::Detail {

void logImageError(const char* tag, const char* text) noexcept;

} // namespace core::Detail
