#pragma once

#include "scans/output/NativeDrag.h"

#include <QString>

#include <memory>

class QWidget;

namespace Filer {

// Drags a produced output file out of the program through the platform
// drag. Lives as long as the list it serves; main thread only.
class DragAndDropHandler {
public:
    // The widget is the drags' source; not owned.
    explicit DragAndDropHandler(QWidget* parent);
    ~DragAndDropHandler();
    DragAndDropHandler(const DragAndDropHandler&) = delete;
    DragAndDropHandler& operator=(const DragAndDropHandler&) = delete;

    // Returns when the drop has ended; see NativeDrag::drag.
    void startDrag(const QString& filePath, const QString& sourceFilePath);

    // The folder of drag copies: "DragOut" in the user's private temporary
    // folder, for the user alone (0700).
    static QString dragFolder();
    // A writable copy of a produced (read-only) output for dragging, in
    // dragFolder() under the output's file name, for the user alone (0600);
    // it replaces an earlier copy of that name. Empty, with the reason, when
    // no copy could be made.
    static QString makeDragCopy(const QString& producedFile, QString* error = nullptr);

private:
    std::unique_ptr<NativeDrag> m_drag;
};

} // namespace Filer
