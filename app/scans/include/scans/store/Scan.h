#pragma once

#include "scans/store/ColorSettings.h"
#include "scans/store/ImageType.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <boost/shared_ptr.hpp>

// One finished scan together with what the editor remembers about it: where
// its picture sits in the edit scene, the user's pan, rotation and zoom, the
// accepted selection and the colour adjustment.
//
// The pixels may leave memory: storeImage() writes them to the scan's swap
// file in the temporary folder and frees them, getImage() reads them back on
// the next access. The swap file is 24 header bytes (width, height, QImage
// format, byte count, horizontal and vertical dots per metre, each a 32-bit
// little-endian integer) followed by the pixel memory as held.
//
//     Scan::Pointer scan(new Scan(image));
//     scan->storeImage();                    // pixels now only in the file
//     const QImage& back = scan->getImage(); // read back
//
// Main thread only; copies of the image may be held elsewhere and keep their
// pixels when the scan releases its own.
class Scan : public ImageType {
public:
    using Pointer = boost::shared_ptr<Scan>;

    Scan();
    explicit Scan(const QImage& image);
    explicit Scan(const ImageType& image);
    Scan(const Scan&) = delete;
    ~Scan() override;

    Scan& operator=(const ImageType& image) override;
    Scan& operator=(const QImage& image);

    // Frees the pixels, deletes the file and forgets the edit state; the id,
    // the file name, the scene rectangle and the committed transform stay.
    void reset();

    static bool writeImageBinary(const QString& path, const QImage& image);
    // A file that is not a scan image as this program writes it (a length
    // other than its header says, a size or format never written, a short
    // read) gives false and a null image; the file is left as it is.
    static bool readImageBinary(const QString& path, ImageType& image);

    bool writeImage();
    bool readImage();
    // Puts the pixels into the file when needed and frees them.
    void storeImage();
    void releaseImage();
    // The pixels, read back from the file first when they were stored. A null
    // image when the file cannot be read.
    ImageType& getImage();
    void removeFile();

    int getId() const { return m_id; }
    const QString& fileName() const { return m_fileName; }
    bool isReleased() const { return m_released; }
    void setModified(bool modified) { m_modified = modified; }
    bool isModified() const { return m_modified; }

    void setSelection(const QRectF& selection) { m_selection = selection; }
    QRectF getSelection() const { return m_selection; }
    void setSelectionPos(const QPointF& pos) { m_selectionPos = pos; }
    QPointF getSelectionPos() const { return m_selectionPos; }
    void setColorSettings(const ColorSettings& settings) { m_colorSettings = settings; }
    ColorSettings getColorSettings() const { return m_colorSettings; }
    void setPreviewSceneRect(const QRectF& rect) { m_previewSceneRect = rect; }
    QRectF previewSceneRect() const { return m_previewSceneRect; }
    void setAngle(float degrees) { m_angle = degrees; }
    float angle() const { return m_angle; }

    // The user's view changes act in display coordinates after the fitting.
    void translateScan(const QPointF& d);
    void rotateScan(float degrees, const QPointF& centre);
    // Refused once the zoom is below 0.1 (shrinking) or above 4 (growing).
    void scaleScan(float factor, const QPointF& centre);
    void commitTransform() { m_committedTransform = m_workingTransform; }
    void revertTransform() { m_workingTransform = m_committedTransform; }
    QTransform workingTransform() const { return m_workingTransform; }

    // Rotates, fits and centres the scan in the display rectangle, then
    // applies the user's transform; the zero rectangle gives the identity.
    QTransform getTransform(const QRectF& display);
    float getScale(const QRectF& display);

private:
    void initFileName();
    void shareImage(const QImage& image);

    QRectF m_previewSceneRect;
    QRectF m_selection;
    QPointF m_selectionPos;
    ColorSettings m_colorSettings;
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    QTransform m_committedTransform;
    QTransform m_workingTransform;
    QString m_fileName;
    bool m_released = false;
    int m_id;
    bool m_modified = true;
};
