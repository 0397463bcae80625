#pragma once

#include <foundation/image/PixelTypes.h>

#include <cstdint>

// Pixel-format conversions, flips, transposition and rotations of raw pixel
// buffers owned by the caller. Steps are row pitches in bytes; width and
// height are in pixels. Nothing allocates pixel memory: the destination must
// be large enough for the result (height x width for a quarter turn or a
// transposition). Pixel types outside 0..7 are rejected by OpenCV's exception.
namespace imgproc {

// Channel order of colour pixels in memory.
enum EPixelOrder : int {
    EPixelOrder_RGB = 1,
    EPixelOrder_BGR = 2,
    EPixelOrder_RGBA = 3,
    EPixelOrder_BGRA = 4,
};

enum EFlipCode : int {
    EFlipCode_TopBottom = 0, // rows reversed (around the horizontal axis)
    EFlipCode_LeftRight = 1, // columns reversed (around the vertical axis)
    EFlipCode_Both = 2,
};

enum ERotationCode : int {
    ERotationCode_QuarterClockwise = 0, // transpose, then left-right flip
    ERotationCode_Transpose = 1, // mirror about the main diagonal
    ERotationCode_Half = 2, // both flips; the only code keeping the size
    ERotationCode_QuarterCounterClockwise = 3, // transpose, then top-bottom flip
    ERotationCode_Transverse = 4, // mirror about the anti-diagonal
};

// 8-bit three channels to 8-bit gray (weights 0.299, 0.587, 0.114 on red,
// green, blue); pixelOrder 1 (RGB) or 2 (BGR).
void convertRgbToGray(const std::uint8_t* source, int sourceStep, std::uint8_t* destination,
    int destinationStep, int width, int height, int pixelOrder);
// 8-bit four channels to 8-bit gray; pixelOrder 3 (RGBA) or 4 (BGRA); alpha ignored.
void convertRgbaToGray(const std::uint8_t* source, int sourceStep, std::uint8_t* destination,
    int destinationStep, int width, int height, int pixelOrder);
// 8-bit three channels to four in the same order, alpha 255.
void convertRgbToRgba(const std::uint8_t* source, int sourceStep, std::uint8_t* destination,
    int destinationStep, int width, int height);

// Flip codes 0, 1, 2; any other logs "This case is not supported" and writes nothing.
void flipImage(const void* source, int sourceStep, void* destination, int destinationStep, int width,
    int height, core::EPixelType pixelType, int flipCode);
void flipImageInPlace(void* data, int step, int width, int height, core::EPixelType pixelType, int flipCode);
// The destination is height wide and width high.
void transposeImage(const void* source, int sourceStep, void* destination, int destinationStep, int width,
    int height, core::EPixelType pixelType);
// Rotation codes 0..4 (ERotationCode); any other logs "This case is not
// supported" and writes nothing.
void rotateImage(const void* source, int sourceStep, void* destination, int destinationStep, int width,
    int height, core::EPixelType pixelType, int rotationCode);

} // namespace imgproc
