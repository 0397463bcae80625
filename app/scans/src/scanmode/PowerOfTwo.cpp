#include "scans/scanmode/PowerOfTwo.h"

#include "foundation/util/NumericHelpers.h"

#include <QPainter>

namespace Ui {

void padToPowerOfTwo(QImage& image)
{
    if (image.isNull())
        return;
    const int width = pb_utilities::nextPowerOfTwo(image.width());
    const int height = pb_utilities::nextPowerOfTwo(image.height());
    if (width == image.width() && height == image.height())
        return;
    QImage padded(width, height, image.format());
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
    painter.end();
    image = padded;
}

} // namespace Ui
