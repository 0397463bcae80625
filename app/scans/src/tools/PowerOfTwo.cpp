#include "scans/tools/PowerOfTwo.h"

#include <QImage>

#include <cstring>

namespace {

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

int nextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

} // namespace

bool makePowerOfTwo(QImage& image)
{
    if (image.isNull() || (isPowerOfTwo(image.width()) && isPowerOfTwo(image.height())))
        return false;
    QImage padded(nextPowerOfTwo(image.width()), nextPowerOfTwo(image.height()), image.format());
    if (padded.isNull())
        return false; // out of memory: the image stays as it was
    padded.fill(0);
    padded.setColorTable(image.colorTable());
    padded.setDotsPerMeterX(image.dotsPerMeterX());
    padded.setDotsPerMeterY(image.dotsPerMeterY());
    // The pixels as they are, whatever the format: no blending, no conversion.
    const int lineBytes = (image.width() * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(padded.scanLine(y), image.constScanLine(y), size_t(lineBytes));
    image = padded;
    return true;
}
