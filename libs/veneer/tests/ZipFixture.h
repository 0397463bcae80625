#pragma once

#include <string>
#include <vector>

// Zip archives made at test time with minizip's writing side.
struct ZipFixtureEntry {
    std::string name; // ends with "/" for a folder entry
    std::string data;
    unsigned mode = 0644; // Unix permissions kept in the external attributes
    bool stored = false; // no compression, so the data lies in the file as is
};

// Writes the archive; throws std::runtime_error when minizip fails.
void writeZipFixture(const std::string& path, const std::vector<ZipFixtureEntry>& entries);

// Flips one byte of `data` inside the file, so the entry fails its CRC check.
void damageStoredData(const std::string& path, const std::string& data);
