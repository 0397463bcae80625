#include "foundation/replay/RecordedCopy.h"

namespace Utilities {

using Types::Basic::SharedIplImage;

SharedIplImage recordedCopy(const SharedIplImage& image, bool copyPixels)
{
    if (!image)
        return SharedIplImage();
    if (copyPixels && image.data()) {
        SharedIplImage copy
            = SharedIplImage::create(image.width(), image.height(), image.depth(), image.channels());
        image.mat().copyTo(copy.mat());
        return copy;
    }
    return SharedIplImage::createHeader(
        nullptr, image.width(), image.height(), image.depth(), image.channels(), image.bytesPerLine());
}

} // namespace Utilities
