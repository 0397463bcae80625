#pragma once

#include <QString>

// What the updater front is told of the installed parts besides the program
// itself: each extension module and the skin, as their descriptions give them.
namespace updater {

struct InstalledModule {
    QString id;
    QString version;
    QString build;
    // "paste", "share", "custom", "ocr" or "Unknown".
    QString categoryName;
};

struct InstalledSkin {
    QString version;
    QString build;
};

} // namespace updater
