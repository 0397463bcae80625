#pragma once

#include <QImage>
#include <QString>
#include <QThread>

// Writes one image file, or an image-only PDF for a ".pdf" path, on a thread
// of its own. The file is written beside the target and renamed into place,
// so a failed write leaves an earlier file at the path as it was.
class ImageSaver : public QThread {
    Q_OBJECT
public:
    ImageSaver(const QString& path, const QImage& image, int type, QObject* parent = nullptr);

    void setQuality(int quality) { m_quality = quality; }
    const QString& path() const { return m_path; }

    // One A4 page holding the image at its top-left corner, reduced to fit
    // and never enlarged; landscape for an image wider than tall. Written
    // atomically; false (nothing at the path changed) on failure.
    static bool writePdf(const QString& path, const QImage& image, int quality, QString* error = nullptr);
    // The image in the format of the path's suffix, written atomically.
    static bool writeImage(const QString& path, const QImage& image, int quality, QString* error = nullptr);

signals:
    void done(QString path, int type = 0);
    void error(QString path, int type = 0);

protected:
    void run() override;

private:
    const QString m_path;
    const QImage m_image;
    const int m_type;
    int m_quality = -1;
};
