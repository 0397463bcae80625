#pragma once

#include "shell/controller/ControllerViews.h"

namespace Ui {
class ScanMode;
}

namespace shell {

// The controller's live scan view over the viewer's live-scan scene. The
// device's lift-off, touch-down and regained tracking reach the scene as its
// guidance signals, which drive the lift-off layer.
class ScanModeView : public ScanView {
public:
    // Not owned: the scene is the viewer's child.
    explicit ScanModeView(Ui::ScanMode& mode)
        : m_mode(mode)
    {
    }

    void readPainterType(bool openGl) override;
    void start() override;
    void stop() override;
    void liftOff() override;
    void touchDown() override;
    void resumeScanning() override;
    void dismissScanMode() override;
    void retranslateUi() override;
    void initUi() override;

private:
    Ui::ScanMode& m_mode;
};

} // namespace shell
