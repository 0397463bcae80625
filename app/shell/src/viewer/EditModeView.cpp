/*
 * Gives the shell a thin view of the edit scene: each method passes straight to the method of the
 * same name on m_mode and adds no state, check or error handling of its own.
 */
#include "shell/viewer/EditModeView.h"

#include "scans/edit/EditMode.h"

namespace shell {

void EditModeView::setNewScan()
{
    m_mode.setNewScan();
}

void EditModeView::initPixmapItem()
{
    m_mode.initPixmapItem();
}

void EditModeView::setActiveSelectionVisualizer(const QRectF& selection)
{
    m_mode.setActiveSelectionVisualizer(selection);
}

void EditModeView::closeWithAccept()
{
    m_mode.closeWithAccept();
}

void EditModeView::closeWithCancel()
{
    m_mode.closeWithCancel();
}

bool EditModeView::isActive() const
{
    return m_mode.isActive();
}

void EditModeView::retranslateUi()
{
    m_mode.retranslateUi();
}

void EditModeView::refreshView()
{
    m_mode.refreshView();
}

} // namespace shell
