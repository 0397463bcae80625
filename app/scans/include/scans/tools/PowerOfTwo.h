#pragma once

class QImage;

// Pads the image on the right and bottom with transparent (zero) pixels to
// power-of-two sides, for textures. False when both sides already are.
bool makePowerOfTwo(QImage& image);
