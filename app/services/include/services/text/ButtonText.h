#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QAbstractButton;

// Fitting a button's caption to its width.
namespace Utilities {

// The application font, shrunk from startPixelSize one pixel for every text
// that is at least `width` wide, pass after pass, until every text fits or
// the size has reached minPixelSize. One pass can lower the size once per
// text, so the result may lie below minPixelSize; it never goes below 1.
QFont computeOptimalFont(const QStringList& texts, int width, int startPixelSize, int minPixelSize);

// Elides the caption when it does not fit into the button's width less
// `margin` and 8 pixels, at the end the reading direction of the locale
// leaves for last, and puts the whole caption in the tooltip; a caption that
// fits gets no tooltip. Sets the button's font again.
void elideButtonTextIfNeeded(QAbstractButton* button, const QString& localeName, int margin);

} // namespace Utilities
