#pragma once

#include "scans/store/ColorSettings.h"
#include "scans/viewer/BaseMode.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QStringList>
#include <QTimer>

#include <functional>

class EditModeWidget;
class EraserItem;
class QGraphicsProxyWidget;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QGraphicsView;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;
class SelectionItem;

namespace pb_utilities {
class ConfigUi;
}

// The colour that stands for the transparent background in a scan's colour
// settings: white with alpha 1, so filled parts stay almost transparent.
inline const QColor TRANSPARENT_BACKGROUND = QColor(255, 255, 255, 1);

namespace Ui {

class ImagePreviewItem;

// One background choice of the tool panel.
struct ColorButton {
    QToolButton* button = nullptr; // owned by the panel
    QBrush brush; // the scene background while chosen
    QColor color; // the choice in the scan's colour settings
};

// The viewer mode in which the user finishes a scan: crop selection with
// handles and rotation, wheel zoom, eraser, four colour sliders, background
// colour, OK and Cancel. The pictures live in the scan store; this scene
// tells the store what the user chose and shows what the store computed.
//
//     auto* edit = new Ui::EditMode(viewerWidget);
//     viewer->addMode(edit);
//     connect(edit, &Ui::EditMode::editDone, controller, &Controller::editModeClosed);
//     edit->setNewScan();          // the store's active scan
//     viewer->setMode(Ui::EMode::EMode_Edit, true);
//
// Every close emits editDone (after which the store's edit images are
// released), then hideRequested. Main thread only.
class EditMode : public BaseMode {
    Q_OBJECT
public:
    enum Sliders { Sliders_Hue = 0, Sliders_Saturation = 1, Sliders_Brightness = 2, Sliders_Contrast = 3 };
    enum BackgroundColor {
        BackgroundColor_White = 0,
        BackgroundColor_Black = 1,
        BackgroundColor_Transparent = 3
    };

    // Milliseconds of a monotonic clock; the copy lock reads it.
    using Clock = std::function<qint64()>;

    explicit EditMode(QWidget* parent = nullptr);
    ~EditMode() override;

    // Loads the store's active scan: new preview, selection over all of it,
    // sliders at their start values.
    void setNewScan();
    // Edit mode opens again on the current scan: the preview is rebuilt with
    // the sliders as they stand.
    void initPixmapItem();
    // The selection from a rectangle in scan pixels (the scanner's proposal).
    void setActiveSelectionVisualizer(QRectF selection);
    // The selection from a rectangle in scene coordinates; one smaller than
    // 50 by 50 selects the whole preview.
    void setActiveSelection(QRectF selection);
    void closeWithAccept();
    void closeWithCancel();
    void refreshView() { resetView(); }

    void sliderReleased();
    void resetFilter();
    void changeColorClicked(BackgroundColor color);

    void retranslateUi() override;
    void setupToolBar();
    void updateToolBar();
    void updateToolBarPosition();

    ColorSettings currentColorSettings() const;
    QColor backgroundColor() const;
    // The selection rectangle in the preview item's coordinates (scan pixels).
    QPolygonF selectionPolygon() const;
    QRectF editArea() const;
    // The part of the edit area the scan is fitted into, a margin inside it.
    QRect displayArea() const;
    // Zooms the scan out and moves it until the selection, with its
    // handles, lies in the display area again (after a turn of a wide one).
    void fitSelection();
    void fitView(bool applyTransform);
    void checkScanChanged();
    static QFont fitFont(const QStringList& texts, int maxWidth);
    void elideButtonText(QToolButton* button);
    void onNewSelection();

    void setClock(Clock clock) { m_clock = std::move(clock); }
    bool isCopyAllowed() const;
    bool isNewScan() const { return m_isNewScan; }
    int lastScanId() const { return m_lastScanId; }
    ECloseReason closeReason() const { return m_closeReason; }
    double toolBarScale() const { return m_scale; }

    // The parts, for the controller's tests and pictures.
    ImagePreviewItem* previewItem() const { return m_previewItem; }
    SelectionItem* selectionItem() const { return m_selectionItem; }
    EraserItem* eraserItem() const { return m_eraserItem; }
    QSlider* slider(Sliders key) const { return m_sliders.value(key); }
    QSlider* eraserSlider() const { return m_eraserSlider; }
    QToolButton* eraserButton() const { return m_eraserButton; }
    QToolButton* colorButton(BackgroundColor key) const { return m_colorButtons.value(key).button; }
    QToolButton* acceptButton() const { return m_acceptButton; }
    QToolButton* cancelButton() const { return m_cancelButton; }
    QToolButton* rotateButton(bool clockwise) const { return clockwise ? m_cwButton : m_ccwButton; }
    QGraphicsProxyWidget* toolBarProxy() const { return m_toolBarProxy; }
    EditModeWidget* toolBar() const { return m_toolBarWidget; }
    const QList<QLabel*>& labels() const { return m_labels; }

public slots:
    void resetView() override;
    void prepareForHide() override;
    void prepareForShow() override;
    void brightnessChanged(int value);
    void contrastChanged(int value);
    void saturationChanged(int value);
    void hueChanged(int value);
    void ToolBoxClosed() { }
    void repaintScreen();
    void acceptClicked(Ui::BaseMode::ECloseReason reason = ECloseReason_Accept);
    void cancelClicked(bool notify = true) override;
    void cwRotateClicked();
    void ccwRotateClicked();
    void changeColorClickedWhite();
    void changeColorClickedBlack();
    void changeColorClickedTransparent();
    void eraserClicked(bool checked);
    void eraserSizeChanged(int size);
    void eraseClicked(QGraphicsSceneMouseEvent* event);
    void eraseMoved(QGraphicsSceneMouseEvent* event);
    void copyTimeout();

signals:
    void editDone(Ui::BaseMode::ECloseReason reason);
    void errorOccurred(int code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void createControls();
    void createColorControls();
    void createBackgroundControls();
    void createRotationControls();
    void createEraserControls();
    void createButtonRow();
    QToolButton* makeToolButton(const char* velmorId, int width, int height);
    QLabel* makeCaption(const QString& text, QWidget* parent);
    void sliderChanged(Sliders key, int value, const char* usage);
    // A drag's final value is applied when the slider is let go.
    void sliderLetGo(Sliders key);
    void showDisplayRect();
    void refitPreview();
    void reportOutOfMemory(const char* place);
    void eraseSegment(QGraphicsSceneMouseEvent* event, const QPointF& from, const QPointF& to);
    void moveSliderFocus(bool down);
    QPointF eraserPosInPreview() const;
    void reloadPreview();
    QGraphicsView* hostView() const;
    int appliedValue(Sliders key);

    QRect m_screenRect;
    ImagePreviewItem* m_previewItem = nullptr;
    QMap<BackgroundColor, ColorButton> m_colorButtons;
    QMap<Sliders, QSlider*> m_sliders;
    QMap<Sliders, int> m_appliedSliderValues;
    QSlider* m_eraserSlider = nullptr;
    EraserItem* m_eraserItem = nullptr;
    QPointF m_lastErasePos;
    QToolButton* m_eraserButton = nullptr;
    SelectionItem* m_selectionItem = nullptr;
    ECloseReason m_closeReason = ECloseReason_Cancel;
    bool m_copyAllowed = true;
    pb_utilities::ConfigUi* m_config = nullptr;
    int m_lastScanId = -1;
    bool m_isNewScan = false;
    EditModeWidget* m_toolBarWidget = nullptr;
    QLabel* m_hintLabel = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QGraphicsProxyWidget* m_toolBarProxy = nullptr;
    QList<QVBoxLayout*> m_sectionLayouts;
    QList<QLabel*> m_sectionLabels;
    QWidget* m_spacer = nullptr;
    QHBoxLayout* m_buttonLayout = nullptr;
    QToolButton* m_cancelButton = nullptr;
    QToolButton* m_acceptButton = nullptr;
    QToolButton* m_ccwButton = nullptr;
    QToolButton* m_cwButton = nullptr;
    double m_scale = 1.0;
    QList<QLabel*> m_labels;
    QTimer m_repaintTimer;
    int m_repaintCountdown = 0;
    Clock m_clock;
    qint64 m_copyLockStart = 0;
};

} // namespace Ui
