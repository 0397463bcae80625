/*
 * Holds the history of scans, a map sorted by id, and passes requests on to the active one. Ids
 * grow with each scan made, so the first entry is the oldest and the last the newest. A new image
 * goes through cleanUpBeforeAdd(), which drops old scans and may move the rest to disk, and then
 * insertScan(), which makes the newest scan active. The active id is looked up afresh on each
 * access; where it leads nowhere, setters do nothing and getters return a default value.
 */
#include "scans/store/ScanManager.h"

#include "ScanLog.h"

#include "logbook/PathsPool.h"
#include "veneer/ConfigUi.h"
#include "veneer/Logger.h"

using scans_detail::storeLogger;

namespace {

int fileFormatSetting()
{
    return pb_utilities::ConfigUi().scanManagerFileFormat();
}

} // namespace

ScanManager::ScanManager()
{
    const auto* paths = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    Logging::Secret::configureProperties(paths->logDir(), paths->logPropertyPath());
    readFileFormatSetting();
}

// cleanUpBeforeAdd() goes by this cached value, while reduceMemoryConsumption() asks the settings
// afresh, so the cache has to be renewed here after a change.
void ScanManager::readFileFormatSetting()
{
    m_useBinFiles = fileFormatSetting() != 0;
}

bool ScanManager::addScan(const QImage& image)
{
    QLOG_INFO(storeLogger()) << "Entering bool ScanManager::addScan(const QImage &)().";
    // Room is made first, so that old pixels can leave memory before the new ones are copied.
    cleanUpBeforeAdd();
    Scan::Pointer scan(new Scan(image));
    scan->detachFromFile();
    scan->setSelection(QRectF(0, 0, image.width(), image.height()));
    return insertScan(scan, QStringLiteral("addScan(QImage)"));
}

bool ScanManager::addScan(const QImage& image, const QRect& selection, float angle)
{
    QLOG_INFO(storeLogger()) << "Entering bool ScanManager::addScan(const QImage &, const QRect &, float)().";
    cleanUpBeforeAdd();
    Scan::Pointer scan(new Scan(image));
    // The scanner's buffer may be reused as soon as this returns.
    scan->detachFromFile();
    // QRect::right() is the last column inside: left 10 and right 109 make 100 columns, hence the
    // + 1.
    scan->setSelection(QRectF(selection.left(), selection.top(), selection.right() - selection.left() + 1,
        selection.bottom() - selection.top() + 1));
    scan->setAngle(angle);
    return insertScan(scan, QStringLiteral("addScan(PbVelmorImage)"));
}

// Makes no room, so the history may exceed its size until the next image is added.
bool ScanManager::addScan(const Scan::Pointer& scan, const QString& label)
{
    return insertScan(scan, label);
}

// getImage() fetches a released scan from disk, so null here means that there are no pixels to be
// had. On failure the scan is not entered, but scans already dropped by cleanUpBeforeAdd() do not
// come back.
bool ScanManager::insertScan(const Scan::Pointer& scan, const QString& label)
{
    if (!scan || scan->getImage().isNull()) {
        logOutOfMemory(label);
        ++m_memoryErrors;
        updateActiveId();
        return false;
    }
    m_history.insert(scan->getId(), scan);
    updateActiveId();
    return true;
}

void ScanManager::cleanUpBeforeAdd()
{
    QLOG_INFO(storeLogger()) << "Entering ScanManager::cleanUpBeforeAdd.";
    // One place is kept free for the newcomer: a history of 5 is cut to 4, and sizes of 1 and 0
    // are both cut to nothing.
    const int keep = std::max(m_historySize - 1, 0);
    // The first key is the smallest id and so the oldest scan; its file goes when the last pointer
    // to the scan does.
    while (m_history.size() > keep)
        m_history.erase(m_history.begin());
    if (m_useBinFiles) {
        for (const Scan::Pointer& scan : qAsConst(m_history))
            scan->storeImage();
    }
    QLOG_INFO(storeLogger()) << "Leaving ScanManager::cleanUpBeforeAdd.";
}

// -1 stands for no scan; ids start at 0, so it is not found in the map.
void ScanManager::updateActiveId()
{
    m_activeId = m_history.isEmpty() ? -1 : m_history.lastKey();
}

// The newest remaining scan becomes active, whichever was active before.
void ScanManager::removeLastScan()
{
    QLOG_INFO(storeLogger()) << "Entering void ScanManager::removeLastScan()().";
    if (!m_history.isEmpty())
        m_history.erase(std::prev(m_history.end()));
    updateActiveId();
}

// Empties the whole history, not just the last scan. The active id keeps its old value, which then
// finds nothing, and the edit mode images stay.
void ScanManager::cleanLastScan()
{
    QLOG_INFO(storeLogger()) << "Entering void ScanManager::cleanLastScan()().";
    m_history.clear();
    m_scanSelection.reset();
}

void ScanManager::clear()
{
    m_history.clear();
    m_scanSelection.reset();
    m_imagePreview = ImageType();
    m_eraserMask = ImageType();
    m_previewSettings = ColorSettings();
    m_activeId = -1;
    m_memoryErrors = 0;
}

bool ScanManager::isScanAvailable() const
{
    const bool available = !m_history.isEmpty();
    QLOG_INFO(storeLogger()) << (available ? "Entering ScanManager::isScanAvailable true."
                                           : "Entering ScanManager::isScanAvailable false.");
    return available;
}

// An empty history counts as -1, not 0.
int ScanManager::getScanCount() const
{
    return m_history.isEmpty() ? -1 : m_history.size();
}

// An unknown id gives a null pointer and counts as not released.
bool ScanManager::isScanReleased(int id) const
{
    const Scan::Pointer scan = m_history.value(id);
    return scan && scan->isReleased();
}

void ScanManager::setPrevScanAsActive(size_t n)
{
    QLOG_INFO(storeLogger()) << "Entering void ScanManager::setPrevScanAsActive(size_t)().";
    // Counted by position: selection images take ids too, so ids have gaps.
    if (n >= static_cast<size_t>(m_history.size())) {
        m_activeId = -1;
        return;
    }
    // With ids 3, 5 and 8, n = 0 picks 8 and n = 1 picks 5. Adding or removing a scan makes the
    // newest one active again.
    m_activeId = *std::prev(m_history.keyEnd(), static_cast<std::ptrdiff_t>(n) + 1);
}

// The history still owns the result, so it must not be kept across a call that may drop scans.
Scan* ScanManager::activeScan() const
{
    const auto it = m_history.constFind(m_activeId);
    return it == m_history.constEnd() ? nullptr : it.value().get();
}

// Warns about an empty history alone; an id missing from a filled one gives null silently.
Scan* ScanManager::activeScanOrWarn() const
{
    if (m_history.isEmpty())
        QLOG_WARN(storeLogger()) << "History is empty.";
    return activeScan();
}

// Shares ownership, so the scan and its file outlive being dropped from the history.
Scan::Pointer ScanManager::getImageOriginalPtr() const
{
    QLOG_INFO(storeLogger()) << "Entering Scan::Pointer ScanManager::getImageOriginalPtr() const().";
    return m_history.value(m_activeId);
}

QImage ScanManager::getImageOriginal() const
{
    QLOG_INFO(storeLogger()) << "Entering QImage ScanManager::getImageOriginal() const().";
    Scan* scan = activeScan();
    return scan ? QImage(scan->getImage()) : QImage();
}

// A selection that was moved to disk is read back here.
QImage ScanManager::getImageSelection()
{
    QLOG_INFO(storeLogger()) << "Entering QImage ScanManager::getImageSelection()().";
    if (!m_scanSelection) {
        QLOG_WARN(storeLogger())
            << "Image selection is NULL in getImageSelection() - returning an empty image";
        return QImage();
    }
    return m_scanSelection->getImage();
}

void ScanManager::reduceMemoryConsumption(bool saveAll, bool saveSelection)
{
    QLOG_INFO(storeLogger()) << "Entering ScanManager::reduceMemoryConsumption.";
    // Zero turns files off, as readFileFormatSetting() reads it, so nothing could be moved to
    // disk.
    if (fileFormatSetting() == 0)
        return;
    QLOG_INFO(storeLogger()) << "====== REDUCING MEMORY CONSUMPTION.";
    if (saveAll) {
        QLOG_INFO(storeLogger()) << "ScanManager::reduceMemoryConsumption saving all images to disk.";
        storeAllImages();
    }
    if (saveSelection && m_scanSelection) {
        QLOG_INFO(storeLogger()) << "ScanManager::reduceMemoryConsumption saving image selection to disk.";
        m_scanSelection->storeImage();
    }
}

void ScanManager::storeAllImages()
{
    for (const Scan::Pointer& scan : qAsConst(m_history))
        scan->storeImage();
}

void ScanManager::logOutOfMemory(const QString& details) const
{
    QLOG_ERROR(storeLogger()).noquote() << "Detected an empty image. Details: " + details;
}

void ScanManager::traceMemory(const QString&) const
{
}

void ScanManager::setColorSettings(const ColorSettings& settings)
{
    if (Scan* scan = activeScanOrWarn())
        scan->setColorSettings(settings);
}

ColorSettings ScanManager::getColorSettings() const
{
    const Scan* scan = activeScan();
    return scan ? scan->getColorSettings() : ColorSettings();
}

void ScanManager::setSelection(const QRectF& selection)
{
    if (Scan* scan = activeScanOrWarn())
        scan->setSelection(selection);
}

QRectF ScanManager::getSelection() const
{
    const Scan* scan = activeScan();
    return scan ? scan->getSelection() : QRectF();
}

void ScanManager::setSelectionPos(const QPointF& pos)
{
    if (Scan* scan = activeScanOrWarn())
        scan->setSelectionPos(pos);
}

QPointF ScanManager::getSelectionPos() const
{
    const Scan* scan = activeScan();
    return scan ? scan->getSelectionPos() : QPointF();
}

void ScanManager::setPreviewSceneRect(const QRectF& rect)
{
    if (Scan* scan = activeScan())
        scan->setPreviewSceneRect(rect);
}

void ScanManager::setAngle(float degrees)
{
    if (Scan* scan = activeScan())
        scan->setAngle(degrees);
}

void ScanManager::translateScan(const QPointF& d)
{
    if (Scan* scan = activeScan())
        scan->translateScan(d);
}

void ScanManager::rotateScan(float degrees, const QPointF& centre)
{
    if (Scan* scan = activeScan())
        scan->rotateScan(degrees, centre);
}

void ScanManager::scaleActiveScan(float factor, const QPointF& centre)
{
    if (Scan* scan = activeScan())
        scan->scaleScan(factor, centre);
}

void ScanManager::commitTransform()
{
    if (Scan* scan = activeScan())
        scan->commitTransform();
}

void ScanManager::revertTransform()
{
    if (Scan* scan = activeScan())
        scan->revertTransform();
}

// A default QRect has right and bottom at -1, which makes width and height 0 here;
// Scan::getTransform() takes that as no display and answers with the identity.
QRectF ScanManager::displayRectF() const
{
    return QRectF(m_displayRect.left(), m_displayRect.top(), m_displayRect.right() - m_displayRect.left() + 1,
        m_displayRect.bottom() - m_displayRect.top() + 1);
}

// Const for the manager, yet the call stores the fitted scale in the scan, where getPreviewScale()
// and the zoom limits pick it up.
QTransform ScanManager::getPreviewTransform() const
{
    Scan* scan = activeScan();
    return scan ? scan->getTransform(displayRectF()) : QTransform();
}

float ScanManager::getPreviewScale() const
{
    Scan* scan = activeScan();
    return scan ? scan->getScale(displayRectF()) : 1.0f;
}

// A default rectangle is ignored, so the last known display stays in force.
void ScanManager::setDisplayRect(const QRect& rect)
{
    if (rect != QRect())
        m_displayRect = rect;
}
