#pragma once

#include "shell/controller/ControllerViews.h"

namespace Ui {
class EditMode;
}

namespace shell {

// The controller's edit view over the viewer's edit scene. Its close reasons
// reach the controller through the viewer's reports.
class EditModeView : public EditView {
public:
    // Not owned: the scene is the viewer's child.
    explicit EditModeView(Ui::EditMode& mode)
        : m_mode(mode)
    {
    }

    void setNewScan() override;
    void initPixmapItem() override;
    void setActiveSelectionVisualizer(const QRectF& selection) override;
    void closeWithAccept() override;
    void closeWithCancel() override;
    bool isActive() const override;
    void retranslateUi() override;
    void refreshView() override;

private:
    Ui::EditMode& m_mode;
};

} // namespace shell
