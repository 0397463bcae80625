// Reads the X clipboard from a process of its own, as another program
// would, and writes what it finds into the folder given as its argument:
// formats.txt (one type per line), PNG.bin (the bytes under "PNG"),
// image.png (the clipboard's image) and text.txt (its plain text).

#include "testsupport/TestMain.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

static int readClipboard(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return 3;
    bool ok = write(
        out.filePath(QStringLiteral("formats.txt")), data->formats().join(QLatin1Char('\n')).toUtf8());
    ok = write(out.filePath(QStringLiteral("PNG.bin")), data->data(QStringLiteral("PNG"))) && ok;
    const QImage image = clipboard->image(QClipboard::Clipboard);
    if (!image.isNull())
        ok = image.save(out.filePath(QStringLiteral("image.png"))) && ok;
    ok = write(out.filePath(QStringLiteral("text.txt")), clipboard->text(QClipboard::Clipboard).toUtf8())
        && ok;
    return ok ? 0 : 1;
}

int main(int argc, char** argv)
{
    return testsupport::withApplication<QGuiApplication>(
        argc, argv, [&] { return readClipboard(argc, argv); });
}
