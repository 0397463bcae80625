#pragma once

// The image type of the scan store: a QImage whose pixels may live in a
// memory-mapped swap file. Where the application services are built without
// the image storage, a heap-only stand-in with the same detaching call is
// used, so the store builds and behaves the same apart from mapping.
#if __has_include("services/imagestore/MemoryMappedImage.h")
#include "services/imagestore/MemoryMappedImage.h"

#define QP_SCANS_MAPPED_IMAGES 1

using ImageType = pb_utilities::MemoryMappedImage;

#else
#include <QImage>

#define QP_SCANS_MAPPED_IMAGES 0

class ImageType : public QImage {
public:
    ImageType() = default;
    ImageType(const QImage& image) // NOLINT: converts like QImage does
        : QImage(image)
    {
    }
    ImageType(const ImageType&) = default;
    virtual ~ImageType() = default;
    virtual ImageType& operator=(const ImageType& other)
    {
        QImage::operator=(other);
        return *this;
    }

    // Gives this image pixels of its own when they are shared.
    void detachFromFile()
    {
        if (!isNull() && !isDetached())
            QImage::operator=(copy());
    }
};
#endif
