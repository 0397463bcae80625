#include "scans/tools/PowerOfTwo.h"

#include "foundation/util/NumericHelpers.h"

#include <QImage>

#include <cstring>

bool makePowerOfTwo(QImage& image)
{
    if (image.isNull()
        || (pb_utilities::isPowerOfTwo(image.width()) && pb_utilities::isPowerOfTwo(image.height())))
        return false;
    QImage padded(pb_utilities::nextPowerOfTwo(image.width()), pb_utilities::nextPowerOfTwo(image.height()),
        image.format());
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
