/*
 * Puts an image or a text on the system clipboard and reads an image back; without a clipboard the
 * writers do nothing and the reader returns a null image.
 */
#include "scans/output/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Filer {

QMimeData* Clipboard::imageMimeData(const QImage& image)
{
    auto* data = new QMimeData;
    data->setImageData(image);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A receiver asking for a format named "PNG" gets the encoded bytes; if encoding fails, the
    // image data set above is still offered.
    if (image.save(&buffer, "PNG"))
        data->setData(QStringLiteral("PNG"), png);
    return data;
}

void Clipboard::copyImage(const QImage& image)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (image.isNull() || clipboard == nullptr)
        return;
    // The clipboard takes ownership of the mime data, so nothing here deletes it.
    clipboard->setMimeData(imageMimeData(image), QClipboard::Clipboard);
}

void Clipboard::copyText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return;
    auto* data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

QImage Clipboard::readImage()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? clipboard->image(QClipboard::Clipboard) : QImage();
}

} // namespace Filer
