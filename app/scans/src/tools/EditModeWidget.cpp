/*
 * A bare child widget whose paint handler is empty, so it draws nothing itself.
 */
#include "scans/tools/EditModeWidget.h"

EditModeWidget::EditModeWidget(QWidget* parent)
    : QWidget(parent)
{
}

void EditModeWidget::paintEvent(QPaintEvent*)
{
}
