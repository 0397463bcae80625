#pragma once

// The image type of the scan store: a QImage whose pixels may live in a
// memory-mapped swap file.
#include "services/imagestore/MemoryMappedImage.h"

using ImageType = pb_utilities::MemoryMappedImage;
