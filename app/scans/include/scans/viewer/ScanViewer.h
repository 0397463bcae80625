#pragma once

#include "scans/viewer/BaseMode.h"
#include "scans/viewer/ViewerScreens.h"

#include <QGraphicsView>
#include <QMap>

namespace Ui {

// The window in which the user watches the live scan and edits a finished
// one: one view, one registered scene per mode, exactly one shown. For each
// mode it shows it installs the viewport the mode asks for (an OpenGL widget
// or a plain one), sets the view's cache and update modes, and tells the
// scenes when they are shown and hidden.
//
//     Ui::ScanViewer viewer;                     // the idle mode is registered
//     viewer.addMode(new Ui::ScanMode(35, true, false, &viewer));
//     viewer.applyFullscreen(fullscreen);
//     viewer.setMode(Ui::EMode::EMode_Scan, true);
//     if (!viewer.isVisible()) viewer.showWindow(fullscreen);
class ScanViewer : public QGraphicsView {
    Q_OBJECT
public:
    explicit ScanViewer(QWidget* parent = nullptr);
    // Deletes every registered mode, in ascending mode order.
    ~ScanViewer() override;

    // Stores the mode under its label (replacing an earlier one), takes it as
    // a child, and makes it current when nothing is current yet.
    void addMode(BaseMode* mode);
    BaseMode* findMode(EMode label) const;
    // Null when no mode is current or the current one was removed.
    BaseMode* currentMode() const;
    // The label of the mode on display; 0 before the first.
    EMode currentLabel() const { return m_currentMode; }
    // Switches to the mode registered under the label; an unregistered label
    // is logged and changes nothing. `activate` brings the window forward.
    void setMode(EMode label, bool activate);
    // Unregisters the mode (it stays a child); when it is current, switches
    // to `fallback`, or to the idle mode when that is not registered.
    void removeMode(BaseMode* mode, EMode fallback);
    // Installs the viewport and view modes the mode asks for.
    void initViewport(BaseMode* mode);

    // Full screen: frameless and on top, just over the primary screen. Else
    // a normal window in the middle of it.
    void applyFullscreen(bool on);
    void showWindow(bool fullscreen);
    bool isFullscreen() const { return m_fullscreen; }
    // The installed viewport kind (an ERenderingMode).
    int installedRenderingMode() const { return m_renderingMode; }

    // Where the screens come from; the desktop's by default. Not owned.
    void setScreens(ViewerScreens* screens) { m_screens = screens; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitSceneToView(BaseMode* mode);
    // Abandons an edit or a passport display that a new scan replaces.
    void cancelForNewScan(BaseMode* old);

    EMode m_currentMode = EMode(0);
    int m_renderingMode = RenderingNone;
    QMap<EMode, BaseMode*> m_modes;
    bool m_fullscreen = false;
    ViewerScreens* m_screens;
};

} // namespace Ui
