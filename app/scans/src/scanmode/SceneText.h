#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

namespace Ui {

// A caption of the live-scan scene: the text set in one line, light grey on
// a transparent pixmap of exactly the text's size.
QPixmap renderSceneText(const QString& text, const QFont& font);

} // namespace Ui
