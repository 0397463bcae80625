#pragma once

#include <foundation/image/ImageBase.h>

#include <memory>

namespace imgproc {

// Estimates the skew of a document image: the dominant direction of its long
// straight edges inside the central 80 % of the picture, in degrees within
// [-90, 90] in image coordinates (y downwards, so a positive angle descends to
// the right). Segment angles are collected in bins of binWidthDegrees; the
// result is the mean of the centres of the fullest bin and its two
// neighbours, weighted by the squared lengths of their segments.
//
// Accepts 8-bit gray, RGB or BGR, and RGBA or BGRA images. Images above one
// million pixels are analysed scaled down to about one million. Dense edge
// maps are thinned by a shuffle of the engine's shared random source.
//
// Returns false with angleDegrees 0 when there is too little evidence (fewer
// than four segments around the fullest bin), and when the image or the bin
// width (above 0 and at least 0.05, at most 180) cannot be used (logged as an
// error).
bool estimateRotation(
    float& angleDegrees, const std::shared_ptr<core::ImageBase>& image, float binWidthDegrees);

} // namespace imgproc
