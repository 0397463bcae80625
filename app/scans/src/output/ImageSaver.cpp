/*
 * Encodes an image completely in memory, as an image file or a one-page PDF, and only then
 * replaces the file at the target path. Both writers keep the same order: note the old permissions
 * and make the old file writable, encode, commit. When encoding or writing fails, the old file
 * stays and its permissions are put back. The thread picks a writer by the path's ending and
 * reports through a done or an error signal carrying path and type.
 */
#include "scans/output/ImageSaver.h"

#include "store/ScanLog.h"

#include "veneer/QLogger.h"
#include "veneer/WholeWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

using scans_detail::saveThreadLogger;

namespace {

// Layout units of the PDF page: screen resolution, so a small image keeps
// its pixel size on the page.
constexpr int kPdfResolution = 96;

// An output left read-only by the preview strip must be writable to be
// replaced; its old permissions come back when the replacement fails.
class WritableForReplacement {
public:
    // The initialisers record the old state before the body changes it. For a path with no file
    // there is nothing to change or to restore.
    explicit WritableForReplacement(const QString& path)
        : m_path(path)
        , m_existed(QFileInfo::exists(path))
        , m_permissions(QFile::permissions(path))
    {
        if (m_existed && !QFile::setPermissions(path, m_permissions | QFile::ReadOwner | QFile::WriteOwner))
            QLOG_ERROR(saveThreadLogger()) << "Error: cannot make writable:" << path;
    }
    void restore() const
    {
        if (m_existed)
            QFile::setPermissions(m_path, m_permissions);
    }

private:
    const QString m_path;
    const bool m_existed;
    const QFile::Permissions m_permissions;
};

// A null encoded pointer stands for a failed encoding. It comes through here too, so that this
// failure also restores the old permissions.
bool commit(const QString& path, const QByteArray* encoded, const WritableForReplacement& old, QString* error)
{
    QSaveFile file(path);
    QString why;
    if (encoded == nullptr)
        why = QStringLiteral("the image could not be encoded");
    else if (!file.open(QIODevice::WriteOnly) || !pb_utilities::writeWhole(file, *encoded) || !file.commit())
        why = file.errorString();
    else
        return true;
    if (error != nullptr)
        *error = why;
    file.cancelWriting();
    old.restore();
    return false;
}

} // namespace

ImageSaver::ImageSaver(const QString& path, const QImage& image, int type, QObject* parent)
    : QThread(parent)
    , m_path(path)
    , m_image(image)
    , m_type(type)
{
}

bool ImageSaver::writeImage(const QString& path, const QImage& image, int quality, QString* error)
{
    const WritableForReplacement old(path);
    // The suffix names the format, so one that Qt has no writer for makes save() fail and is
    // reported as an encoding failure.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    const bool made = !image.isNull() && buffer.open(QIODevice::WriteOnly)
        && image.save(&buffer, format.isEmpty() ? nullptr : format.constData(), quality);
    return commit(path, made ? &encoded : nullptr, old, error);
}

bool ImageSaver::writePdf(const QString& path, const QImage& image, int quality, QString* error)
{
    const WritableForReplacement old(path);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    bool made = !image.isNull() && buffer.open(QIODevice::WriteOnly);
    if (made) {
        // The painter is declared after the writer, so it is destroyed first, and both are gone
        // before the bytes are committed.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfResolution);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(
            image.width() > image.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        const QRect page = pdf.pageLayout().fullRectPixels(kPdfResolution);
        // The lower bound of 1.0 means images are shrunk but never enlarged. A4 upright is about
        // 794 by 1123 units here, so a 1588 by 2246 image gets a scale of about 2 and fills the
        // page, while a 300 by 400 one keeps its size in the top left corner.
        const double scale
            = std::max({double(image.width()) / page.width(), double(image.height()) / page.height(), 1.0});
        // The division can land a fraction past the page edge, which min() cuts off.
        const QRectF target(0, 0, std::min(image.width() / scale, double(page.width())),
            std::min(image.height() / scale, double(page.height())));
        Q_UNUSED(quality); // the PDF engine picks its own image compression
        QPainter painter;
        made = painter.begin(&pdf);
        if (made) {
            painter.drawImage(target, image);
            made = painter.end();
        }
    }
    return commit(path, made ? &encoded : nullptr, old, error);
}

void ImageSaver::run()
{
    QString why;
    // The path's ending decides here; m_type is only handed back in the signals.
    const bool written = m_path.toLower().endsWith(QLatin1String(".pdf"))
        ? writePdf(m_path, m_image, m_quality, &why)
        : writeImage(m_path, m_image, m_quality, &why);
    if (written) {
        emit done(m_path, m_type);
        return;
    }
    QLOG_ERROR(saveThreadLogger()) << "Error saving file:" << m_path << why;
    emit error(m_path, m_type);
}
