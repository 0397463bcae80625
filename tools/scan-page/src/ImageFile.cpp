#include "scanpage/ScanPage.h"

#include <core/kit/Image.h>
#include <veneer/WholeWrite.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace scanpage {

namespace fs = std::filesystem;

namespace {

// "PNG" or "JPEG" for the path's extension, empty for anything else.
QByteArray formatFor(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png")
        return "PNG";
    if (extension == ".jpg" || extension == ".jpeg")
        return "JPEG";
    return QByteArray();
}

// The system's reason, and that the disk is full where it is.
std::string reasonOf(const QFileDevice& file)
{
    const std::string reason = file.errorString().toStdString();
    return pb_utilities::ranOutOfSpace(file) ? "the disk is full (" + reason + ")" : reason;
}

} // namespace

void checkImagePath(const fs::path& path)
{
    if (path.empty())
        throw ScanError("no image file given");
    std::error_code error;
    if (fs::is_directory(path, error))
        throw ScanError(path.string() + " is a folder; give an image file name");
    if (formatFor(path).isEmpty())
        throw ScanError(path.string() + ": the image file must end in .png, .jpg or .jpeg");
}

void writeImage(const velmor::Image& image, const fs::path& path)
{
    checkImagePath(path);
    if (image.getSize() == 0 || !image.getData())
        throw ScanError("there is no image to write");
    const std::uint64_t expected = std::uint64_t(image.getWidth()) * std::uint64_t(image.getHeight()) * 4U;
    if (image.getSize() != expected)
        throw ScanError("the image's pixel data does not match its size");

    // 32-bit ARGB is B, G, R, A in memory on this little-endian platform:
    // the engine's byte order. The view copies nothing; the writer reads it.
    const QImage view(
        image.getData(), image.getWidth(), image.getHeight(), image.getWidth() * 4, QImage::Format_ARGB32);

    std::error_code error;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), error);
    if (error)
        throw ScanError("cannot make the folder " + path.parent_path().string() + ": " + error.message());

    // Encoded first, then written whole (see writeWhole).
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, formatFor(path));
    if (formatFor(path) == "JPEG")
        writer.setQuality(92);
    // JPEG has no alpha: the page goes on white rather than on black.
    bool written = false;
    if (formatFor(path) == "JPEG") {
        QImage flat(view.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, view);
        painter.end();
        written = writer.write(flat);
    } else {
        written = writer.write(view);
    }
    if (!written)
        throw ScanError("cannot encode " + path.string() + ": " + writer.errorString().toStdString());

    // QSaveFile removes its file when the commit fails or it is dropped.
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) || !pb_utilities::writeWhole(file, encoded) || !file.commit())
        throw ScanError("cannot write " + path.string() + ": " + reasonOf(file));
}

} // namespace scanpage
