#pragma once

#include "scans/store/ColorSettings.h"
#include "scans/store/ImageType.h"
#include "scans/store/Scan.h"

#include "logbook/GenericLazySingleton.h"

#include <QImage>
#include <QMap>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <cstddef>
#include <functional>

// The program's scan store: the last scans (the history, by rising id), the
// active scan the edit mode works on, and the accepted selection image that
// saving, printing, copying and extensions read. It decides when scan pixels
// leave memory for their swap files and counts images that came out null,
// so that the caller can report the memory error afterwards:
//
//     ScanManager& store = *pb_utilities::GenericLazySingleton<ScanManager>::instance();
//     store.addScan(image, suggestedSelection, -rotation);
//     if (!store.isMemoryOk()) { report(); store.resetMemoryErrors(); }
//
// Main thread only; nothing is locked. Images handed out share pixels with
// the store's through Qt's copy-on-write.
class ScanManager {
public:
    ScanManager();
    ScanManager(const ScanManager&) = delete;
    ScanManager& operator=(const ScanManager&) = delete;

    // An image the user opened; the selection is the whole image.
    bool addScan(const QImage& image);
    // A finished scan with the scanner's suggested selection and rotation.
    bool addScan(const QImage& image, const QRect& selection, float angle);
    // Inserts an existing scan as it is: no trimming, no copy.
    bool addScan(const Scan::Pointer& scan, const QString& label);
    void removeLastScan();
    // Empties the history and drops the selection; the edit-mode images and
    // the active id stay.
    void cleanLastScan();
    void clear();
    bool isScanAvailable() const;
    // -1 when the history is empty.
    int getScanCount() const;
    bool isScanReleased(int id) const;
    // The n-th scan counted back from the newest becomes active; an n beyond
    // the history leaves no scan active.
    void setPrevScanAsActive(size_t n);
    void setHistorySize(int size) { m_historySize = size; }
    void setUseBinFiles(bool use) { m_useBinFiles = use; }
    void readFileFormatSetting();
    int activeId() const { return m_activeId; }
    QList<int> historyIds() const { return m_history.keys(); }

    Scan::Pointer getImageOriginalPtr() const;
    QImage getImageOriginal() const;
    QImage getImageSelection();
    // The selection image of the last accepted edit.
    void setImageSelectionScan(const Scan::Pointer& selection) { m_scanSelection = selection; }

    void reduceMemoryConsumption(bool saveAll, bool saveSelection);
    void storeAllImages();
    void logOutOfMemory(const QString& details) const;
    bool isMemoryOk() const { return m_memoryErrors == 0; }
    void resetMemoryErrors() { m_memoryErrors = 0; }
    void traceMemory(const QString& label) const;

    void setColorSettings(const ColorSettings& settings);
    ColorSettings getColorSettings() const;
    void setSelection(const QRectF& selection);
    QRectF getSelection() const;
    void setSelectionPos(const QPointF& pos);
    QPointF getSelectionPos() const;
    void setPreviewSceneRect(const QRectF& rect);
    void setAngle(float degrees);
    void translateScan(const QPointF& d);
    void rotateScan(float degrees, const QPointF& centre);
    void scaleActiveScan(float factor, const QPointF& centre);
    void commitTransform();
    void revertTransform();
    QTransform getPreviewTransform() const;
    float getPreviewScale() const;
    // QRect() is ignored.
    void setDisplayRect(const QRect& rect);

    // Writes the source, adjusted by the settings, into the target (same size,
    // 32-bit; may be the source itself).
    static void applyFilter(const QImage& source, QImage& target, const ColorSettings& settings);
    // Keeps every colour byte of a premultiplied image within its alpha.
    static void clampPremultiplied(QImage& image);

    // The edit mode's images of the active scan: the preview (the scan with
    // the sliders' adjustment and the erasing applied) and the eraser mask
    // (opaque white; alpha 0 where erased).
    bool initEditModeItems();
    void releaseEditModeItems(bool preview, bool mask);
    ImageType& getImagePreview() { return m_imagePreview; }
    ImageType* getEraserMask() { return m_eraserMask.isNull() ? nullptr : &m_eraserMask; }
    void updateImagePreview(const ColorSettings& settings, bool force);
    // The preview's alpha lowered to the mask's; colour kept within alpha
    // for premultiplied previews.
    static void applyEraserMask(const QImage& mask, QImage& preview);
    void refreshPreview(bool full);
    // Accepts the edit: burns the erasing into the scan and makes the
    // selection image from the polygon, adjusted and on the background.
    void updateImageSelection(const QPolygonF& polygon);
    // The selection becomes a plain copy of the active scan (opened files).
    void updateImageSelectionSimple();

    // The selection, a rotated rectangle given by its corners (top-left,
    // top-right, bottom-right, ...; only the first three are read) in the
    // source's pixels, cut out as an upright premultiplied image on the
    // background. A selection above the pixel budget of the settings
    // ("maxScanSizeInMB") is scaled down evenly and keeps its physical size.
    ImageType createFromSelection(const QImage& source, const QPolygonF& polygon, const QColor& background);
    static ImageType cutSelection(const QImage& source, const QPolygonF& polygon, const QColor& background,
        qint64 pixelBudget, bool useFile);
    // Pixels of exactly `from` become `to`; other partly transparent pixels
    // of a premultiplied 32-bit image are composed over `to`.
    static void replaceColor(QImage& image, const QColor& from, const QColor& to);
    // Waits, for at most timeoutMs, until no other copy (a saving thread's,
    // an extension's) shares the image's pixels, checking every 100 ms; true
    // when they are unshared (or the image is null, or timeoutMs <= 0).
    // Between checks the main thread's queued events run (user input
    // excepted), since saving threads give their copies back through them.
    static bool waitForScan(const QImage& image, int timeoutMs);
    // The same with its pause between checks given (for tests).
    using Pause = std::function<void(int milliseconds)>;
    static bool waitForScan(const QImage& image, int timeoutMs, const Pause& pause);
    // The image centred in `size` on the background, enlarged or reduced to
    // fit (for 32-bit and RGB888 images; others are only scaled to fit).
    static QImage scaleToRect(const QImage& image, const QSize& size, const QColor& background);
    // The image reduced so that its longer side is at most `longestSide`.
    static QImage scaledToMaxSize(const QImage& image, int longestSide);

private:
    void cleanUpBeforeAdd();
    bool insertScan(const Scan::Pointer& scan, const QString& label);
    void updateActiveId();
    Scan* activeScan() const;
    Scan* activeScanOrWarn() const;
    QRectF displayRectF() const;

    QMap<int, Scan::Pointer> m_history;
    int m_historySize = 2;
    QRect m_displayRect;
    Scan::Pointer m_scanSelection;
    ImageType m_imagePreview;
    ImageType m_eraserMask;
    int m_activeId = -1;
    ColorSettings m_previewSettings;
    int m_memoryErrors = 0;
    bool m_useBinFiles = true;
};
