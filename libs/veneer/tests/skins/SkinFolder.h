#pragma once

#include <QString>

#include <string>

// Skin folders and packages made at test time: a description and a pack
// compiled with the resource compiler whose style sheet ":/macStyle.css" is
// the given text, so that a test can tell which skin is mounted.
namespace skintest {

std::string skinDescription(const std::string& elements);

// Writes "description.xml" (unless `elements` is null) and "skin.pack"
// into the folder, making it. Throws std::runtime_error when rcc fails.
void writeSkinFolder(const QString& folder, const char* elements, const QString& styleSheet);

// A ".xskn" holding the skin folder under `top` (no top folder when empty).
void writeSkinPackage(const QString& path, const std::string& top, const std::string& elements,
    const QString& styleSheet, const QString& workFolder);

} // namespace skintest
