#pragma once

#include <QString>
#include <QStringList>

namespace scans {

// Saves the HTML page at `source` as `target` with the pictures it shows
// beside it: each local picture the page refers to (relative to its folder
// or as a file URL) is copied next to `target` under the target's own name
// ("letter.html" shows "letter_page.png", further ones "letter_page2.png"
// and so on), and the page refers to the copies relatively, so that the
// saved page no longer depends on where it was made. References elsewhere
// (the web) stay as they are. Each file is replaced only by a complete new
// one. `pictures` receives the source pictures copied; `error` says what
// failed.
bool copyHtmlWithPictures(
    const QString& source, const QString& target, QStringList* pictures = nullptr, QString* error = nullptr);

} // namespace scans
