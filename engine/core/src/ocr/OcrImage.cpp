#include "core/ocr/OcrImage.h"

namespace ocr {

bool Image::isEmpty() const
{
    const cv::Mat* matrix = mat();
    // total() is the product of all sizes, also for more than two dimensions.
    return matrix == nullptr || matrix->data == nullptr || matrix->total() == 0;
}

} // namespace ocr
