#pragma once

// Log calls of the image kernels, in one place.
namespace imgproc::Detail {

void logKernelError(const char* tag, const char* text) noexcept;
void logKernelWarning(const char* tag, const char* text) noexcept;

} // namespace imgproc::Detail
