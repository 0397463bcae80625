#pragma once

#include <QString>

class QFont;
class QToolBar;

namespace shell {

// Gives every tool button of the toolbar the same fixed size (49 x 56) and
// one common font size, the largest from 11.5 down to 9.5 points at which
// every label is narrower than 47 pixels; a label too wide even at 9.5
// points is cut and marked with "..." at its end (at its start in a
// right-to-left layout). Returns the common size.
double fitToolBarButtons(QToolBar& toolBar, bool rightToLeft);

// The label shortened until it and the ellipsis fit in `limit` pixels at
// `font`; always terminates, at worst with the ellipsis alone.
QString elideLabel(const QString& label, const QFont& font, int limit, bool rightToLeft);

} // namespace shell
