/*
 * Builds the data for dragging a file out of the application and runs the drag through Qt. The
 * file's URL is included for every suffix; some suffixes add an image or HTML, so that a target
 * can take the content rather than the file.
 */
#include "scans/output/NativeDrag.h"

#include <QBuffer>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

NativeDrag::NativeDrag(QWidget* parent)
    : m_parent(parent)
{
}

NativeDrag::~NativeDrag() = default;

QMimeData* NativeDrag::mimeDataFor(const QString& filePath, const QString& sourceFilePath)
{
    auto* data = new QMimeData;
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("png") || suffix == QLatin1String("pdf")
        || suffix == QLatin1String("doc")) {
        QImageReader reader(filePath);
        // The content decides the decoder, not the suffix. A file Qt cannot decode gives a null
        // image and is offered by its URL alone.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        if (!image.isNull())
            data->setImageData(image);
    } else if (suffix == QLatin1String("xls") || suffix == QLatin1String("txt")) {
        const QFileInfo source(sourceFilePath);
        // The HTML is looked for beside the source, not the dragged file: a source "/t/scan.png"
        // leads to "/t/scan.html". If it cannot be opened, the HTML is empty.
        const QString html
            = source.path() + QLatin1Char('/') + source.completeBaseName() + QStringLiteral(".html");
        data->setHtml(readTextFile(html));
    }
    // From the path itself, so names with '#', '%' or '?' stay one file.
    data->setUrls({QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath())});
    return data;
}

QByteArray NativeDrag::readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString NativeDrag::readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Loads the image and encodes it anew in the given format. An empty result means it could not be
// loaded or encoded.
QByteArray NativeDrag::imageFileBytes(const QString& path, const QString& format)
{
    const QImage image(path);
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may have written some bytes already, so they are cleared.
    if (!image.save(&buffer, format.toUtf8().constData()))
        bytes.clear();
    return bytes;
}

void NativeDragQt::drag(const QString& filePath, const QString& sourceFilePath)
{
    auto* drag = new QDrag(parentWidget());
    // The drag object takes ownership of the mime data.
    drag->setMimeData(mimeDataFor(filePath, sourceFilePath));
    // Qt deletes the drag object once the drop target is done with it.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}
