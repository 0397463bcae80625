#pragma once

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <vector>

namespace imgproc {

// Bilinear sampling of a four-channel 8-bit image, row by row, exactly as
// cv::remap samples it from the fixed-point maps of cv::convertMaps (a
// source pixel and a fifth-of-a-pixel fraction each way, weights in Q10): a
// pixel is (w00 s00 + w01 s01 + w10 s10 + w11 s11 + 512) >> 10. Made for
// the CPU undistorter, whose remap is most of a frame's preprocessing: the
// rows come out one at a time, so the colour correction and the gray
// conversion that follow work on a row still in the cache, and on processors
// with AVX2 two pixels are weighed at once.
//
// Every source point must lie inside the source (as the undistorter's maps,
// clamped to it, do): no border is read or made.
class BilinearRows {
public:
    // Whether sample() runs here; without AVX2 the caller takes cv::remap.
    static bool available();

    // From cv::convertMaps' CV_16SC2 and CV_16UC1 maps over a source of
    // `columns` by `rows` (each at least 2) pixels whose rows lie `step`
    // bytes apart. Points outside the source throw std::invalid_argument.
    BilinearRows(const cv::Mat& map1, const cv::Mat& map2, int columns, int rows, std::size_t step);

    std::size_t step() const { return m_step; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    // Output row `row` (of the maps' size) from `source` (a source of the
    // size and step given) into `out`, four bytes a pixel. Only where
    // available() is true.
    void sample(const std::uint8_t* source, int row, std::uint8_t* out) const;

private:
    int m_rows = 0;
    int m_columns = 0;
    std::size_t m_step = 0;
    // Per output pixel: the byte offset of its upper-left source pixel, and
    // its weights' index, fraction y * 33 + fraction x with fractions 0..32
    // (32 where the point sits on the source's last column or row, read as
    // the full weight of the pixel before it).
    std::vector<std::int32_t> m_offsets;
    std::vector<std::uint16_t> m_weights;
};

} // namespace imgproc
