#include "FuzzApplication.h"
#include "KeptState.h"
#include "OcrGateFuzzEntries.h"
#include "ScratchFolder.h"

#include "TesseractPageReader.h"

#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <algorithm>

namespace qpfuzz {

namespace {

constexpr const char* kDataFolder = "/usr/share/tesseract-ocr/5/tessdata";
constexpr int kLargestSide = 96;

// The reader with English loaded: loading takes far longer than a page.
struct Reader {
    Reader()
        : reader(QString::fromLatin1(kDataFolder))
    {
        ensureApplication();
        loaded = reader.load(QStringLiteral("eng"));
    }
    mutable ocrgate::TesseractPageReader reader;
    bool loaded = false;
};

// A page from the bytes: the first two pick its size, the third its
// format and resolution, the rest are its pixels (repeated to fill it).
QImage pageOf(const std::uint8_t* data, std::size_t size)
{
    const int width = 1 + data[0] % kLargestSide;
    const int height = 1 + data[1] % kLargestSide;
    const QImage::Format formats[] = {QImage::Format_Grayscale8, QImage::Format_RGB32, QImage::Format_ARGB32,
        QImage::Format_Mono, QImage::Format_Indexed8};
    const QImage::Format format = formats[data[2] % 5];
    QImage page(width, height, format);
    if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
        page.setColorCount(format == QImage::Format_Mono ? 2 : 256);
    for (int i = 0; i < page.colorCount(); ++i)
        page.setColor(i, qRgb(i, i, i));
    const std::uint8_t* pixels = data + 3;
    const std::size_t count = size - 3;
    for (int y = 0; y < height; ++y) {
        uchar* line = page.scanLine(y);
        for (int x = 0; x < page.bytesPerLine(); ++x)
            line[x] = count > 0 ? pixels[(std::size_t(y) * page.bytesPerLine() + x) % count] : 0xff;
    }
    // Resolutions from none to far beyond any scanner.
    const int dotsPerMeter = (data[2] / 5) * 400;
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    return page;
}

} // namespace

bool ocrPageReader(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return true;
    std::optional<Reader> local;
    const Reader& reader = keptState(local);
    if (!reader.loaded)
        return false; // the system's English data is installed

    const QString folder = QString::fromStdString(scratchFolder());
    const QMap<Ocr::EFormat, QString> paths{{Ocr::Format_Text, folder + QStringLiteral("/page.txt")},
        {Ocr::Format_Html, folder + QStringLiteral("/page.html")},
        {Ocr::Format_Pdf, folder + QStringLiteral("/page.pdf")}};
    const OcrTask task(pageOf(data, size), paths, Ocr::Priority_Normal);
    const ocrgate::TesseractPageReader::Outcome outcome = reader.reader.read(task);

    // Every output asked for is written and reported, or the reading failed
    // with a reason.
    if (!outcome.error.isEmpty())
        return true;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it)
        if (!outcome.results.contains(it.key()) || !QFileInfo(it.value()).isFile())
            return false;
    return QFileInfo(folder + QStringLiteral("/page_page.png")).isFile();
}

} // namespace qpfuzz
