#include "preproc/undis/UndistorterNull.h"

#include <opencv2/core/core_c.h>

namespace imgproc {

void UndistorterNull::undistort(
    const Utilities::Types::Basic::SharedIplImage& in, const Utilities::Types::Basic::SharedIplImage& out)
{
    // The C copy honours both images' regions of interest and refuses
    // mismatched sizes or formats with OpenCV's exception.
    cvCopy(in.get(), out.get());
}

} // namespace imgproc
