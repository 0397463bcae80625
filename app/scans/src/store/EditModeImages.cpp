/*
 * Keeps two working images for editing the active scan: a colour-filtered preview and an eraser
 * mask of the same size. initEditModeItems() must have built both before updateImagePreview() has
 * an effect; that one filters from the scan's own pixels and then lays the mask over the result.
 * An edit ends in updateImageSelection(), which burns the mask into the scan itself, drops the
 * working images and cuts the selection from what is left. The last applied colour settings are
 * remembered, so that an unchanged request costs nothing.
 */
#include "scans/store/ScanManager.h"

#include "ScanLog.h"

#include "veneer/ConfigUi.h"
#include "veneer/QLogger.h"

#include <QPainter>

#include <algorithm>

using scans_detail::storeLogger;

// False means that there is nothing to edit or not enough memory. A preview that already exists is
// left as it is, with its filter and erasures.
bool ScanManager::initEditModeItems()
{
    QLOG_INFO(storeLogger()) << "Entering bool ScanManager::initEditModeItems()().";
    if (m_history.isEmpty()) {
        QLOG_ERROR(storeLogger()) << "Could not initialize because scan history is empty.";
        return false;
    }
    Scan* scan = activeScan();
    if (scan == nullptr)
        return false;
    QLOG_INFO(storeLogger()) << "Getting original image pointer";
    // getImage() reads the pixels back from disk if the scan was released, so the size taken below
    // is that of the real image.
    const ImageType& original = scan->getImage();
    if (!m_imagePreview.isNull())
        return true; // kept until released
    QLOG_INFO(storeLogger()) << "Alocating memory for the images";
    const bool mapped = pb_utilities::ConfigUi().enableMemoryMapping();
    if (mapped)
        QLOG_INFO(storeLogger()) << "Creating memory map files";
    const int width = original.width();
    const int height = original.height();
    m_imagePreview = ImageType::createImage(width, height, original.format(), mapped);
    if (!m_imagePreview.isNull())
        m_imagePreview.copyFrom(original);
    // White has alpha 255 in every pixel, which applyEraserMask() takes as keep, so a new mask
    // erases nothing.
    m_eraserMask = ImageType::createImage(width, height, QImage::Format_ARGB32_Premultiplied, mapped);
    if (!m_eraserMask.isNull())
        m_eraserMask.fill(Qt::white);
    if (m_imagePreview.isNull() || m_eraserMask.isNull()) {
        logOutOfMemory(QStringLiteral("initEditModeItems"));
        ++m_memoryErrors;
        QLOG_INFO(storeLogger()) << "Out of memory occured in edit mode init";
        return false;
    }
    // Unset, so that the next refilter always runs.
    m_previewSettings = ColorSettings();
    return true;
}

void ScanManager::releaseEditModeItems(bool preview, bool mask)
{
    QLOG_INFO(storeLogger()) << "Entering void ScanManager::releaseEditModeItems(bool, bool)().";
    if (preview)
        m_imagePreview = ImageType();
    if (mask)
        m_eraserMask = ImageType();
    // Forgotten whichever image goes, so that settings equal to the last ones are not taken as
    // already applied.
    m_previewSettings = ColorSettings();
    QLOG_INFO(storeLogger()) << "Leaving void ScanManager::releaseEditModeItems(bool, bool)().";
}

void ScanManager::updateImagePreview(const ColorSettings& settings, bool force)
{
    QLOG_INFO(storeLogger())
        << "Entering void ScanManager::updateImagePreview(const ColorSettings &, bool)().";
    Scan* scan = m_activeId < 0 ? nullptr : activeScan();
    if (scan == nullptr) {
        QLOG_WARN(storeLogger()) << "getPixmapUpdate(): Wanted to modify an invalid image.";
        QLOG_WARN(storeLogger()) << "=> release and re-init edit mode items.";
        return;
    }
    // A missing mask has size 0 × 0 and fails this test too.
    if (m_imagePreview.isNull() || m_eraserMask.size() != m_imagePreview.size())
        return;
    if (settings == m_previewSettings && !force)
        return;
    // The filter starts from the original, which does not hold the new erasures yet, so the mask
    // has to follow it.
    applyFilter(scan->getImage(), m_imagePreview, settings);
    applyEraserMask(m_eraserMask, m_imagePreview);
    m_previewSettings = settings;
    if (m_imagePreview.isNull() || m_eraserMask.isNull()) {
        logOutOfMemory(QStringLiteral("updateEditModeItems"));
        ++m_memoryErrors;
    }
}

// Byte 3 of a pixel is its alpha. Mask alpha 255 keeps the preview's value and 0 clears it: 200 &
// 255 is 200, 200 & 0 is 0. Applying the same mask twice changes nothing more, but alpha cannot
// grow here, so undoing an erasure needs a refilter.
void ScanManager::applyEraserMask(const QImage& mask, QImage& preview)
{
    if (mask.size() != preview.size() || mask.depth() != 32 || preview.depth() != 32)
        return;
    const bool premultiplied = preview.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < preview.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        uchar* p = preview.scanLine(y);
        for (int x = 0; x < preview.width(); ++x, m += 4, p += 4) {
            const uchar alpha = p[3] & m[3];
            p[3] = alpha;
            // Premultiplied colours may not exceed alpha, so they are lowered with it; at alpha 0
            // they become 0.
            if (premultiplied)
                for (int c = 0; c < 3; ++c)
                    p[c] = std::min(p[c], alpha);
        }
    }
}

// Laying the mask over the preview as it stands is enough after more was erased. A full refresh
// filters again with the same settings, hence the forced call.
void ScanManager::refreshPreview(bool full)
{
    if (full)
        updateImagePreview(m_previewSettings, true);
    else
        applyEraserMask(m_eraserMask, m_imagePreview);
}

void ScanManager::updateImageSelection(const QPolygonF& polygon)
{
    QLOG_INFO(storeLogger()) << "Entering void ScanManager::updateImageSelection(const QPolygonF &)().";
    // An empty scan stands in first, so the early returns leave a valid but empty selection and
    // not the previous one.
    m_scanSelection.reset(new Scan);
    if (m_history.isEmpty())
        return;
    Scan* scan = activeScan();
    if (scan == nullptr) {
        QLOG_WARN(storeLogger()) << "applySettings(): Wanted to modify an invalid image.";
        return;
    }
    const bool wasFree = waitForScan(*m_scanSelection, 1000);
    ImageType& original = scan->getImage();
    if (!m_eraserMask.isNull() && m_eraserMask.size() == original.size() && !original.isNull()) {
        // DestinationIn multiplies the scan's pixels by the mask's alpha and so changes the stored
        // original for good. Marking it modified makes the next storeImage() write it again
        // instead of relying on the older file.
        QPainter painter(&original);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, m_eraserMask);
        painter.end();
        scan->setModified(true);
    }
    // Lets go of both working images before the cut needs memory of its own.
    releaseEditModeItems(true, true);

    const ImageType cut = createFromSelection(original, polygon, Qt::transparent);
    m_scanSelection.reset(new Scan(cut));
    m_scanSelection->setSelection(QRectF(0, 0, cut.width(), cut.height()));
    const ColorSettings settings = scan->getColorSettings();
    // Filtering comes before the background is filled in, so the background colour itself stays
    // unfiltered.
    applyFilter(*m_scanSelection, *m_scanSelection, settings);
    replaceColor(*m_scanSelection, Qt::transparent, settings.background);
    if (m_scanSelection->isNull()) {
        logOutOfMemory(QStringLiteral("updateScanSelection"));
        ++m_memoryErrors;
    } else if (wasFree != m_scanSelection->isDetached()) {
        QLOG_WARN(storeLogger()) << "MORE THAN ONE COPIES EXIST OF scanSelection!!!";
    }
}

// Takes the whole active scan, with no mask, filter or background applied.
void ScanManager::updateImageSelectionSimple()
{
    QLOG_INFO(storeLogger()) << "Entering void ScanManager::updateImageSelectionSimple()().";
    m_scanSelection.reset(new Scan);
    if (m_history.isEmpty())
        return;
    if (Scan* scan = activeScan())
        m_scanSelection.reset(new Scan(scan->getImage().copy()));
    else
        QLOG_WARN(storeLogger()) << "applySettings(): Wanted to modify an invalid image.";
}
