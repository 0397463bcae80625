#pragma once

#include <QImage>
#include <QString>

class QMimeData;

namespace Filer {

// Hands the selection image or the recognised text to other programs
// through the system clipboard (its clipboard mode, not the selection).
class Clipboard {
public:
    // The image itself and its PNG bytes under the type "PNG"; a null image
    // leaves the clipboard as it is.
    static void copyImage(const QImage& image);
    // The text as plain text.
    static void copyText(const QString& text);
    // The image on the system clipboard, null when it holds none.
    static QImage readImage();

    // What copyImage hands over, owned by the caller.
    static QMimeData* imageMimeData(const QImage& image);
};

} // namespace Filer
