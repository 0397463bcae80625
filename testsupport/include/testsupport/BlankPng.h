#pragma once

#include <QByteArray>

namespace testsupport {

// A valid one-bit grey PNG of width × height black pixels, compressed as
// far as zlib goes: a 30000 × 30000 one is about 110 KB on disk and 3.6 GB
// once decoded into 32-bit pixels. For tests of image size limits.
QByteArray blankPng(int width, int height);

} // namespace testsupport
