#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

class BaseLogger;

// Naming and clean-up of the engine log files.
namespace logfiles {

// "logfile_2014-01-02_03.04.05_k3x9a.logbuf": the local time of the run and
// five characters drawn from the generator, so that runs never share a file.
std::string makeLogFileName(const std::tm& localTime, std::mt19937& random);

// One 32-bit value from the system random device.
std::uint32_t randomSeed();

// The folder and the name, with a "/" between them unless the folder ends in one.
std::string joinPath(const std::string& folder, const std::string& name);

// The whole-name pattern of engine log files, this client's and older ".txt" ones.
const std::string& logFilePattern();
bool isLogFileName(const std::string& name);

// Deletes the files in the folder (not below it) whose names match the pattern
// and whose last change lies more than maxAgeSeconds before now. Reports what
// it does, and why it stops, through the logger.
void deleteOldLogFiles(BaseLogger& logger, const std::string& folder, std::uint32_t maxAgeSeconds,
    std::filesystem::file_time_type now);

} // namespace logfiles
