/*
 * Lets an image move its pixels to a private file in the temp directory and fetch them back on
 * demand. storeImage() writes the file and drops the pixels, getImage() reads them in again, and
 * reset() or destruction deletes the file. Two flags steer this: released means that the pixels
 * live on disk alone, modified that a file, if there is one, is out of date. Beside the pixels a
 * scan carries its view: getTransform() fits the preview rectangle into a display, and the working
 * moves, turns and zooms are multiplied on top.
 */
#include "scans/store/Scan.h"

#include "ScanLog.h"

#include "foundation/timing/Stopwatch.h"
#include "logbook/PathsPool.h"
#include "logbook/PrivateFolder.h"
#include "veneer/ConfigUi.h"
#include "veneer/Enums.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

using scans_detail::storeLogger;

namespace {

// Process-wide and main-thread only, like the scans themselves.
int g_nextScanId = 0;

// Width, height and format (32 bits each), the pixel block's byte count (64
// bits: a scan may pass 2 GiB), the resolution in dots per metre (32 bits
// each); little-endian.
constexpr qint64 kHeaderSize = 28;

// Read from the settings on each call, while a scan's file name is fixed when it is built.
bool binaryFilesEnabled()
{
    return pb_utilities::ConfigUi().scanManagerFileFormat()
        == pb_utilities::EnumsUi::EImageToFileMethod_binary;
}

// Written field by field and not as a block of memory: aligning the 64-bit member usually pads the
// struct beyond the 28 bytes used on disk.
struct Header {
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0;
    qint64 byteCount = 0;
    qint32 dotsPerMeterX = 0;
    qint32 dotsPerMeterY = 0;
};

void encode(const Header& h, char* out)
{
    std::memset(out, 0, kHeaderSize);
    qToLittleEndian<qint32>(h.width, out);
    qToLittleEndian<qint32>(h.height, out + 4);
    qToLittleEndian<qint32>(h.format, out + 8);
    qToLittleEndian<qint64>(h.byteCount, out + 12);
    qToLittleEndian<qint32>(h.dotsPerMeterX, out + 20);
    qToLittleEndian<qint32>(h.dotsPerMeterY, out + 24);
}

// Checks nothing; plausible() has to pass before a field is used.
Header decode(const char* in)
{
    Header h;
    h.width = qFromLittleEndian<qint32>(in);
    h.height = qFromLittleEndian<qint32>(in + 4);
    h.format = qFromLittleEndian<qint32>(in + 8);
    h.byteCount = qFromLittleEndian<qint64>(in + 12);
    h.dotsPerMeterX = qFromLittleEndian<qint32>(in + 20);
    h.dotsPerMeterY = qFromLittleEndian<qint32>(in + 24);
    return h;
}

// The header of a file this program wrote: a 32-bit format, a positive size
// whose pixel block is exactly the byte count, and nothing after it.
bool plausible(const Header& h, qint64 fileSize)
{
    switch (h.format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        return false;
    }
    if (h.width <= 0 || h.height <= 0)
        return false;
    // A row's bytes must fit an int (as QImage needs); the whole block is
    // then well inside 64 bits.
    if (h.width > std::numeric_limits<int>::max() / 4)
        return false;
    const qint64 expected = qint64(h.width) * 4 * qint64(h.height);
    // 1000 × 500 pixels need 2,000,000 bytes and a file of 2,000,028. Comparing the real file size
    // means that a header cannot ask for more memory than the file has pixels for.
    return expected == h.byteCount && fileSize == kHeaderSize + expected;
}

bool readFully(QFile& file, uchar* target, qint64 count)
{
    return file.read(reinterpret_cast<char*>(target), count) == count;
}

} // namespace

// Each constructor here takes a fresh id, which also keeps file names apart within the process.
Scan::Scan()
    : m_id(g_nextScanId++)
{
    initFileName();
}

Scan::Scan(const QImage& image)
    : ImageType(image)
    , m_id(g_nextScanId++)
{
    initFileName();
}

Scan::Scan(const ImageType& image)
    : ImageType(image)
    , m_id(g_nextScanId++)
{
    initFileName();
}

Scan::~Scan()
{
    reset();
}

// The scan keeps its id and file name, but what was tied to the old pixels goes, the file on disk
// included.
Scan& Scan::operator=(const ImageType& image)
{
    reset();
    ImageType::operator=(image);
    return *this;
}

Scan& Scan::operator=(const QImage& image)
{
    reset();
    ImageType::operator=(ImageType(image));
    return *this;
}

// An empty name means that the scan has no file; writing then fails and the pixels stay in memory.
void Scan::initFileName()
{
    if (binaryFilesEnabled()) {
        const QString temp
            = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
        m_fileName = QDir(temp).absoluteFilePath(QStringLiteral("manager%1.bin").arg(m_id));
    } else {
        m_fileName.clear();
    }
}

void Scan::reset()
{
    ImageType::operator=(ImageType());
    removeFile();
    m_colorSettings = ColorSettings();
    m_angle = 0.0f;
    m_scale = 1.0f;
    m_workingTransform.reset();
    m_selection = QRectF();
    m_selectionPos = QPointF();
    m_released = false;
    // New pixels have no file yet, so the next storeImage() has to write one.
    m_modified = true;
}

bool Scan::writeImageBinary(const QString& path, const QImage& image)
{
    QLOG_INFO(storeLogger())
        << "Entering static bool Scan::writeImageBinary(const QString &, const QImage &)().";
    if (path.isEmpty() || image.isNull())
        return false;
    // Scans are the user's own: the file is for the user alone.
    const int fd = pb_utilities::openPrivateFile(path, O_TRUNC);
    QFile file;
    if (fd < 0)
        return false;
    // Until open() succeeds the descriptor is still ours to close; afterwards AutoCloseHandle
    // closes it with the file.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }

    Header h;
    h.width = image.width();
    h.height = image.height();
    h.format = image.format();
    h.byteCount = static_cast<qint64>(image.sizeInBytes());
    h.dotsPerMeterX = image.dotsPerMeterX();
    h.dotsPerMeterY = image.dotsPerMeterY();
    char header[kHeaderSize];
    encode(h, header);

    bool ok = file.write(header, kHeaderSize) == kHeaderSize;
    // constBits() leaves shared pixels shared, where bits() would copy them first.
    ok = ok && file.write(reinterpret_cast<const char*>(image.constBits()), h.byteCount) == h.byteCount;
    // Buffered bytes may fail only now, as on a full disk. flush() stands first so that it runs
    // even after a failed write.
    ok = file.flush() && ok;
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

// The target is emptied at the start and filled in the last step, so a failure on the way leaves a
// null image and not half a one.
bool Scan::readImageBinary(const QString& path, ImageType& image)
{
    QLOG_INFO(storeLogger()) << "Entering static bool Scan::readImageBinary(const QString &, ImageType &)().";
    // Qualified: a scan's own assignment would reset it and delete its file.
    image.ImageType::operator=(ImageType());

    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    char raw[kHeaderSize];
    if (file.read(raw, kHeaderSize) != kHeaderSize)
        return false;
    const Header h = decode(raw);
    if (!plausible(h, file.size())) {
        QLOG_ERROR(storeLogger()) << "Not a scan image file:" << path;
        return false;
    }
    const auto format = static_cast<QImage::Format>(h.format);

    ImageType loaded;
    if (pb_utilities::ConfigUi().enableMemoryMapping()) {
        const ImageType::MappedFilePtr mapped = ImageType::createFile(h.width, h.height, format);
        if (!mapped)
            return false;
        loaded = ImageType(mapped, h.width, h.height, format);
    } else {
        // Qt owns the pixel buffer, so copies handed out keep it alive after
        // the scan lets go of its own.
        loaded = ImageType(QImage(h.width, h.height, format));
    }
    // The block is read in one piece, which is right only if the rows lie back to back without
    // padding.
    if (loaded.isNull() || loaded.bytesPerLine() != h.width * 4)
        return false;
    if (!readFully(file, loaded.bits(), h.byteCount))
        return false;
    loaded.setDotsPerMeterX(h.dotsPerMeterX);
    loaded.setDotsPerMeterY(h.dotsPerMeterY);
    image.ImageType::operator=(loaded);
    return true;
}

bool Scan::writeImage()
{
    return binaryFilesEnabled() && writeImageBinary(m_fileName, *this);
}

bool Scan::readImage()
{
    if (!binaryFilesEnabled()) {
        ImageType::operator=(ImageType());
        return false;
    }
    return readImageBinary(m_fileName, *this);
}

// A released scan holds a null image and returns at once, so calling this again and again over the
// whole history costs little. The pixels are dropped only if the file is good; after a failed
// write they stay in memory.
void Scan::storeImage()
{
    if (isNull())
        return;
    bool stored = false;
    const bool exists = !m_fileName.isEmpty() && QFile::exists(m_fileName);
    if (exists)
        QLOG_INFO(storeLogger()) << "====>> File already exists on disk!";
    // A scan that was read back and not changed comes this way, since getImage() cleared its
    // modified flag.
    if (exists && !m_modified) {
        stored = true;
    } else {
        Utilities::Stopwatch stopwatch;
        stopwatch.start();
        stored = writeImage();
        if (stored) {
            QLOG_INFO(storeLogger()) << (exists ? "====>> Overwrote image in" : "====>> Wrote image in")
                                     << stopwatch.elapsed() << "secs.";
        } else {
            // A partial file must never be read back as this scan.
            removeFile();
            QLOG_ERROR(storeLogger()) << "Failed to write file" << m_fileName;
        }
        // Cleared after a failure too: with the file removed, the next call finds none and writes
        // again.
        m_modified = false;
    }
    // Set before releaseImage(), which would otherwise warn about an unsaved image.
    m_released = stored;
    if (m_released)
        releaseImage();
}

// Drops the pixels whether they were saved or not, so storeImage() has to come first.
void Scan::releaseImage()
{
    if (!isNull())
        detachFromFile();
    ImageType::operator=(ImageType());
    if (!m_released)
        QLOG_WARN(storeLogger()) << "Problem saving image to file.";
}

// The result is the scan itself and not a copy, and its pixels go with the next successful
// storeImage(). Whoever paints on it has to mark the scan modified. If reading fails, the image is
// null and the scan stays released, so the next call tries again.
ImageType& Scan::getImage()
{
    if (!m_released)
        return *this;
    Utilities::Stopwatch stopwatch;
    stopwatch.start();
    if (readImage()) {
        m_released = false;
        m_modified = false;
        QLOG_INFO(storeLogger()) << "<<==== Read image in" << stopwatch.elapsed() << "secs.";
    } else {
        QLOG_ERROR(storeLogger()) << "Failed to read image" << m_fileName;
    }
    return *this;
}

void Scan::removeFile()
{
    if (m_fileName.isEmpty() || !QFile::exists(m_fileName))
        return;
    QLOG_INFO(storeLogger()) << "------ Remove" << m_fileName;
    QFile::remove(m_fileName);
}

// Multiplied on the right, so the move happens after the earlier gestures, in display coordinates.
void Scan::translateScan(const QPointF& d)
{
    m_workingTransform *= QTransform::fromTranslate(d.x(), d.y());
}

// QTransform applies the call written last first: the centre goes to the origin, the turn follows,
// and the centre goes back. With 90 degrees about (10, 10), the point (20, 10) lands on (10, 20).
void Scan::rotateScan(float degrees, const QPointF& centre)
{
    QTransform rotation;
    rotation.translate(centre.x(), centre.y()).rotate(degrees).translate(-centre.x(), -centre.y());
    m_workingTransform *= rotation;
}

void Scan::scaleScan(float factor, const QPointF& centre)
{
    // The determinant of a turn with an even scaling by s is s * s, so its root is the working
    // zoom: 2 on top of a fit of 0.5 gives 1. The limits look at the zoom before this step, so one
    // step may pass them; after that only the way back is open.
    const float zoom = std::sqrt(static_cast<float>(m_workingTransform.determinant())) * m_scale;
    if ((zoom < 0.1f && factor < 1.0f) || (zoom > 4.0f && factor > 1.0f)) {
        QLOG_INFO(storeLogger()) << "Ignoring zoom request. Min/Max zoom level reached.";
        return;
    }
    QTransform scaling;
    scaling.translate(centre.x(), centre.y()).scale(factor, factor).translate(-centre.x(), -centre.y());
    m_workingTransform *= scaling;
}

// The products apply from left to right: turn by the angle, scale to fit, centre in the display,
// then the working transform. A 200 × 100 rectangle turned by 90 degrees has bounds of 100 × 200;
// a 400 × 400 display allows 2 by height and 4 by width, so s is 2.
QTransform Scan::getTransform(const QRectF& display)
{
    if (display == QRectF(0, 0, 0, 0))
        return QTransform();

    const QRectF& p = m_previewSceneRect;
    QTransform t1;
    t1.translate(p.center().x(), p.center().y()).rotate(m_angle).translate(-p.center().x(), -p.center().y());
    const QRectF b = t1.mapRect(p);

    float s = std::min(
        static_cast<float>(display.height() / b.height()), static_cast<float>(display.width() / b.width()));
    // Tested before the clamp, because min and max as used below let NaN through.
    if (std::isnan(s))
        s = 1.0f; // nothing to fit: an empty picture in an empty display
    s = std::max(std::min(s, 4.0f), 0.1f);
    m_scale = s;

    QTransform t2;
    t2.translate(b.center().x(), b.center().y()).scale(s, s).translate(-b.center().x(), -b.center().y());
    const QRectF b2 = t2.mapRect(b);
    const QPointF shift = display.center() - b2.center();
    const QTransform t3 = QTransform::fromTranslate(shift.x(), shift.y());
    return t1 * t2 * t3 * m_workingTransform;
}

// A scale of 1 is also the starting value and is taken as not computed yet; getTransform() is
// called for its side effect on m_scale.
float Scan::getScale(const QRectF& display)
{
    if (display != QRectF(0, 0, 0, 0) && m_scale == 1.0f)
        getTransform(display);
    return m_scale;
}
