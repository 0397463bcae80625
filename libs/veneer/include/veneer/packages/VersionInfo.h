#pragma once

// Versions of this program's interfaces, and the names the package tools and
// the extension host share.
namespace VersionInfo {
// The extension interface of this program: extensions built for 4.x load.
constexpr const char extensionsAPIVersion[] = "4.2";
// The skin interface of this program: skins built for 2.x load.
constexpr const char skinApiVersion[] = "2.0";
// The program version, three digits a part, as links and updates carry it.
constexpr const char versionCode[] = "001.002.002.075";
} // namespace VersionInfo

namespace Modules {
// The description file of a module folder and of a package's module.
constexpr const char kMetaInfoFileName[] = "description.xml";
namespace CategoryNames {
// The category word (a part of it) that marks an OCR module.
constexpr const char kOcr[] = "ocr";
} // namespace CategoryNames
} // namespace Modules
