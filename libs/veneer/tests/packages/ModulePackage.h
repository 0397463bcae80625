#pragma once

#include "ZipFixture.h"

#include <QString>

#include <string>
#include <vector>

// Extension packages made at test time.
namespace packagetest {

// A description file: the given elements inside the root "extension".
std::string description(const std::string& elements);

// The elements of a module that passes every check.
std::string validElements(
    const std::string& id, const std::string& version = "1.0", const std::string& build = "1");

// A package holding the folder `id` with the description and a library.
void writeModulePackage(const QString& path, const std::string& id, const std::string& elements);

// Writes a description file into a folder, making the folder.
void writeInstalledModule(const QString& folder, const std::string& elements);

} // namespace packagetest
