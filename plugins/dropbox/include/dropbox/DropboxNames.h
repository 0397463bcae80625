#pragma once

#include <QString>

namespace Dropbox {

constexpr const char kLogName[] = "AppDropBox";
constexpr const char kServiceName[] = "Dropbox";
constexpr const char kExtensionId[] = "DropBox";
// Settings keys: the chosen folder, and the client's download page.
constexpr const char kPathKey[] = "path";
constexpr const char kDownloadPageKey[] = "DOWNLOAD_PAGE";
constexpr const char kDefaultDownloadPage[] = "https://www.dropbox.com/install";

// The first free file of `pattern` ("%0 Image %1.jpg") in `folder`, %0 the
// title: the numbering starts after the folder's visible entries and skips
// names that are taken.
QString firstFreePath(const QString& folder, const QString& pattern, const QString& title);

// The product's title as the active skin gives it, made one safe name part.
QString fileTitle();

// The client's download page (a setting).
QString downloadPage();

} // namespace Dropbox
