#pragma once

#include "shell/controller/ControllerViews.h"
#include "shell/viewer/EditModeView.h"
#include "shell/viewer/ScanModeView.h"

#include <memory>

namespace Ui {
class EditMode;
class ScanMode;
class ScanViewer;
} // namespace Ui
namespace velmor {
class Quillpad;
}

namespace shell {

// The program's viewer: one top-level viewer window with the edit scene and
// the live-scan scene registered, seen by the controller as its Viewer. The
// live scene's refresh rate, user guidance and debug items come from the
// user settings when the window is made.
//
//     parts.makeViewer = [] { return std::make_unique<shell::ViewerWindow>(); };
class ViewerWindow : public Viewer {
public:
    // engine: the facade the live scene draws through; null: the process's.
    explicit ViewerWindow(velmor::Quillpad* engine = nullptr);
    ~ViewerWindow() override;

    void setReports(ViewerReports reports) override { m_reports = std::move(reports); }
    QWidget* window() override;

    void setMode(ViewerMode mode) override;
    ViewerMode currentMode() const override;
    bool isVisible() const override;
    void showWindow(bool fullscreen) override;
    void applyFullscreen(bool fullscreen) override;
    void hide() override;
    void close() override;
    ScanView& scanView() override { return m_scanView; }
    EditView& editView() override { return m_editView; }

    // The real window and scenes behind the views.
    Ui::ScanViewer& viewer() { return *m_viewer; }
    Ui::ScanMode& scanMode() { return *m_scanMode; }
    Ui::EditMode& editMode() { return *m_editMode; }

private:
    void connectReports();

    ViewerReports m_reports;
    std::unique_ptr<Ui::ScanViewer> m_viewer;
    Ui::EditMode* m_editMode; // the viewer's child
    Ui::ScanMode* m_scanMode; // the viewer's child
    EditModeView m_editView;
    ScanModeView m_scanView;
};

} // namespace shell
