/*
 * Turns slider moves and background choices into a fresh preview, and ends an edit by saving its
 * state in the scan store or by loading the stored state back. A slider's new value passes through
 * sliderChanged, which holds back small drag steps, to sliderReleased, which renders. The sliders
 * and the scene's background brush are the only record of the current choice: currentColorSettings
 * reads them anew for a render and for an accept, so the sliders must have been created by then.
 */
#include "scans/edit/EditMode.h"

#include "edit/EditTrace.h"
#include "scans/tools/ImagePreviewItem.h"
#include "scans/tools/SelectionItem.h"
#include "tools/EditStore.h"

#include <QSlider>
#include <QtDebug>

#include <cstdlib>

using scans_detail::scanStore;
using scans_detail::traceEntering;

namespace Ui {

int EditMode::appliedValue(Sliders key)
{
    // A slider not applied yet counts as applied at 0.
    return m_appliedSliderValues[key];
}

void EditMode::sliderChanged(Sliders key, int value, const char* usage)
{
    LOG_EDIT_USAGE_ONCE(usage);
    QSlider* slider = m_sliders.value(key);
    // An eighth of the range, cut to a whole number: hue spans 358, so 44.75 becomes 44 and a drag
    // renders from a distance of 45 on. The distance is taken from the last applied value, not the
    // last event, so a slow drag adds up until it passes.
    const int threshold = int(float(slider->maximum() - slider->minimum()) * 0.125f);
    const int d = value - appliedValue(key);
    // Small steps of a drag wait; keyboard, page and wheel steps apply.
    if (std::abs(d) <= threshold && slider->isSliderDown())
        return;
    sliderReleased();
    m_appliedSliderValues[key] = value;
}

// Catches the end of a drag, whose last steps may have stayed within the threshold of
// sliderChanged. When the value equals the applied one, no second render is needed.
void EditMode::sliderLetGo(Sliders key)
{
    const int value = m_sliders.value(key)->value();
    if (value == appliedValue(key))
        return;
    sliderReleased();
    m_appliedSliderValues[key] = value;
}

void EditMode::hueChanged(int value)
{
    sliderChanged(Sliders_Hue, value, "Hue slider");
}

void EditMode::saturationChanged(int value)
{
    sliderChanged(Sliders_Saturation, value, "Saturation slider");
}

void EditMode::brightnessChanged(int value)
{
    sliderChanged(Sliders_Brightness, value, "Brightness slider");
}

void EditMode::contrastChanged(int value)
{
    sliderChanged(Sliders_Contrast, value, "Contrast slider");
}

void EditMode::sliderReleased()
{
    ScanManager& store = scanStore();
    m_previewItem->reset();
    // The store has to render before its preview is fetched, and the memory state is asked for
    // last so that it covers this render.
    store.updateImagePreview(currentColorSettings(), false);
    m_previewItem->setPreviewImage(store.getImagePreview());
    update();
    if (!store.isMemoryOk())
        reportOutOfMemory("sliderReleased");
}

void EditMode::resetFilter()
{
    traceEntering("void Ui::EditMode::resetFilter()");
    for (QSlider* slider : m_sliders) {
        // With signals blocked, setValue does not reach hueChanged and its siblings, so a reset
        // renders nothing. The middle is 0 for hue and brightness, 255 for saturation and 100 for
        // contrast.
        slider->blockSignals(true);
        slider->setValue((slider->maximum() + slider->minimum()) / 2);
        slider->blockSignals(false);
    }
}

ColorSettings EditMode::currentColorSettings() const
{
    ColorSettings settings;
    settings.hue = float(m_sliders.value(Sliders_Hue)->value());
    settings.saturation = float(m_sliders.value(Sliders_Saturation)->value());
    settings.brightness = float(m_sliders.value(Sliders_Brightness)->value());
    settings.contrast = float(m_sliders.value(Sliders_Contrast)->value());
    settings.background = backgroundColor();
    return settings;
}

QColor EditMode::backgroundColor() const
{
    const QBrush brush = backgroundBrush();
    // The transparent choice is a textured brush, whose colour carries no meaning, so the pattern
    // identifies it.
    return brush.style() == Qt::TexturePattern ? TRANSPARENT_BACKGROUND : brush.color();
}

void EditMode::changeColorClickedWhite()
{
    LOG_EDIT_USAGE("Background white");
    changeColorClicked(BackgroundColor_White);
}

void EditMode::changeColorClickedBlack()
{
    LOG_EDIT_USAGE("Background black");
    changeColorClicked(BackgroundColor_Black);
}

void EditMode::changeColorClickedTransparent()
{
    LOG_EDIT_USAGE("Background transparent");
    changeColorClicked(BackgroundColor_Transparent);
}

void EditMode::changeColorClicked(BackgroundColor key)
{
    // Without this check, operator[] would add an empty entry for an unknown key.
    if (!m_colorButtons.contains(key))
        return;
    const ColorButton& choice = m_colorButtons[key];
    qDebug() << "Edit mode background" << choice.color;
    setBackgroundBrush(choice.brush);
}

void EditMode::acceptClicked(Ui::BaseMode::ECloseReason reason)
{
    traceEntering("void Ui::EditMode::acceptClicked(Ui::BaseMode::ECloseReason)");
    LOG_EDIT_USAGE("Accept");
    ScanManager& store = scanStore();
    store.commitTransform();
    // Colours and selection are stored before the selection image is built and read back below.
    store.setColorSettings(currentColorSettings());
    store.setSelection(m_selectionItem->selectionRect());
    store.setSelectionPos(m_selectionItem->pos());
    m_closeReason = reason;
    store.releaseEditModeItems(true, false);
    store.updateImageSelection(selectionPolygon());

    const QImage selection = store.getImageSelection();
    // Dots per metre become dots per inch, cut to a whole number: 3780 * 2.54 / 100 is 96.012,
    // logged as 96.
    LOG_EDIT_USAGE(QStringLiteral("New selection: %1x%2px, %3dpi, %4MB")
                       .arg(selection.width())
                       .arg(selection.height())
                       .arg(int(float(selection.dotsPerMeterX()) * 2.54f / 100))
                       .arg(double(float(selection.sizeInBytes()) / 1024 / 1024), 0, 'g', 2));
    emit editDone(m_closeReason);
    emit hideRequested();
}

void EditMode::cancelClicked(bool notify)
{
    traceEntering("void Ui::EditMode::cancelClicked(bool)");
    LOG_EDIT_USAGE("Cancel");
    ScanManager& store = scanStore();
    // If a scan is still available once the new one is dropped, its saved state is what the
    // controls show next.
    if (m_isNewScan)
        store.removeLastScan();
    if (store.isScanAvailable()) {
        store.revertTransform();
        m_selectionItem->setSelectionRect(store.getSelection());
        m_selectionItem->setPos(store.getSelectionPos());

        // A scan that was never accepted has no settings of its own yet:
        // its sliders go back to their start values, not to the markers.
        const ColorSettings stored = store.getColorSettings();
        // All four must be -1, since -1 alone is a valid hue or brightness. Saturation and
        // contrast start at 0, so the sliders cannot produce this combination.
        const bool unset
            = stored.hue == -1 && stored.saturation == -1 && stored.brightness == -1 && stored.contrast == -1;
        // Indexed by the slider key below, so the order here must follow the values of Sliders.
        const float values[4] = {stored.hue, stored.saturation, stored.brightness, stored.contrast};
        for (auto it = m_sliders.begin(); it != m_sliders.end(); ++it) {
            QSlider* slider = it.value();
            slider->blockSignals(true);
            slider->setValue(unset ? (slider->maximum() + slider->minimum()) / 2 : int(values[it.key()]));
            slider->blockSignals(false);
        }
        for (const ColorButton& choice : m_colorButtons) {
            if (choice.color == stored.background) {
                setBackgroundBrush(choice.brush);
                break;
            }
        }
        checkScanChanged();
    }
    m_closeReason = ECloseReason_Cancel;
    // Without notify the state is still rolled back and the close reason set, but no signal goes
    // out.
    if (notify) {
        emit editDone(ECloseReason_Cancel);
        emit hideRequested();
    }
}

void EditMode::closeWithAccept()
{
    traceEntering("void Ui::EditMode::closeWithAccept()");
    acceptClicked(ECloseReason_Accept);
}

void EditMode::closeWithCancel()
{
    traceEntering("void Ui::EditMode::closeWithCancel()");
    m_previewItem->reset();
    m_previewItem->update();
    update();
    cancelClicked(true);
}

} // namespace Ui
