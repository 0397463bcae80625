#pragma once

#include <QImage>

namespace Ui {

// Pads the image to power-of-two width and height, so an OpenGL paint engine
// can take it as a texture without resampling: the old image at the top-left
// corner of a fully transparent one of the next powers of two, same format.
// An image whose sides are powers of two already (or a null one) is left.
void padToPowerOfTwo(QImage& image);

} // namespace Ui
