#pragma once

#include "shell/controller/ControllerViews.h"

#include <functional>
#include <memory>

namespace shell {

// The viewer window with its scan and edit views, built anew on request
// (the main window's rebuild of the interface). The views report to the
// controller while the viewer lives; a viewer that goes reports nothing
// more. Main thread only.
class ViewerHost {
public:
    struct Parts {
        // Empty, or returning null: no viewer.
        std::function<std::unique_ptr<Viewer>()> make;
        // Told of every new viewer; may be empty.
        std::function<void(Viewer& viewer)> onNewViewer;
        ViewerReports reports;
    };

    explicit ViewerHost(Parts parts);

    // Replaces the viewer (there may be none before).
    void rebuild();
    // Closes the viewer and lets it go.
    void close();
    void retranslate();
    void reInitUi();

    // The viewer, null while there is none; the reference stays valid for
    // the host's life.
    const std::unique_ptr<Viewer>& viewer() const { return m_viewer; }

private:
    Parts m_parts;
    std::unique_ptr<Viewer> m_viewer;
};

} // namespace shell
