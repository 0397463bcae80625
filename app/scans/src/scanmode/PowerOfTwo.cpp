#include "scans/scanmode/PowerOfTwo.h"

#include "scans/tools/PowerOfTwo.h"

namespace Ui {

void padToPowerOfTwo(QImage& image)
{
    // One padding for the live-scan textures and the edit scene alike.
    makePowerOfTwo(image);
}

} // namespace Ui
