#pragma once

#include <opencv2/core/mat.hpp>

#include <boost/shared_ptr.hpp>

namespace ocr {

// The picture an OCR engine reads, as the node and the engines pass it on.
class Image {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image() = default;

    // True without pixel data or with no elements.
    virtual bool isEmpty() const;
    virtual cv::Mat* mat() = 0;
    virtual const cv::Mat* mat() const = 0;
};

using ImagePtr = boost::shared_ptr<Image>;

// Refers to a matrix somebody else owns and keeps alive.
class ImageRef : public Image {
public:
    explicit ImageRef(cv::Mat* matrix)
        : m_matrix(matrix)
    {
    }

    cv::Mat* mat() override { return m_matrix; }
    const cv::Mat* mat() const override { return m_matrix; }

private:
    cv::Mat* m_matrix;
};

// Owns its matrix; the creator hands over a deep copy.
class ImageClone : public Image {
public:
    explicit ImageClone(cv::Mat matrix)
        : m_matrix(std::move(matrix))
    {
    }

    cv::Mat* mat() override { return &m_matrix; }
    const cv::Mat* mat() const override { return &m_matrix; }

private:
    cv::Mat m_matrix;
};

} // namespace ocr
