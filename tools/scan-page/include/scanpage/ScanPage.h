#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmor {
class Image;
}

namespace scanpage {

// Why a scan produced no page; the text is meant for the user as it stands.
class ScanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScanOptions {
    // The scanner's hardware address (or the simulator's).
    std::string address;
    // A recording folder to scan again instead of a scanner (as
    // record-session and synthesize write them); the address is not used.
    std::filesystem::path replay;
    // Frames registered into the page before the scan stops; when 0, seconds
    // of scanning instead. A replay with neither runs to the recording's end.
    int frames = 0;
    double seconds = 0.0;
    // 1 to 4: 400, 300, 200 or 100 dpi.
    std::int32_t resolution = 2;
    // Base of the engine's "logs" and "hal" folders.
    std::filesystem::path engineFolder;
    // The image file; its extension picks PNG or JPEG.
    std::filesystem::path out;
    // Bounds on waiting for the engine; a scan that runs past them fails.
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(60)};
    std::chrono::milliseconds framesTimeout{std::chrono::seconds(60)};
    std::chrono::milliseconds readyTimeout{std::chrono::seconds(60)};
    // A scanner lifted off the page for this long ends the scan (the frames
    // registered before are kept); a shorter lift-off, as at the page's
    // border, only pauses it.
    std::chrono::milliseconds liftOffGrace{std::chrono::milliseconds(1500)};
    // Set from a signal handler: the scan stops early and keeps what it has.
    const std::atomic<bool>* interrupt = nullptr;
};

struct ScanSummary {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t dpi = 0;
    int registeredFrames = 0;
    // How long the scan ran, from its start to its stop.
    double seconds = 0.0;
    std::string vendor;
    // Why the scan ended early: the engine stopped on its own (lost
    // connection, full memory), the scanner was lifted off the page, or the
    // frames asked for did not come in time; empty when the scan ran until
    // it was stopped.
    std::string stopReason;
};

// Scans one page and writes it to options.out; a scan that ends early
// keeps the frames registered until then and says why in the summary.
// Throws ScanError with the reason when the engine reports an error, a wait
// runs out before any frame is registered, nothing could be blended or the
// file cannot be written.
ScanSummary scanPage(const ScanOptions& options);

// Checks that path can take an image before any scanning: a .png, .jpg or
// .jpeg name that is not a folder. Throws ScanError otherwise.
void checkImagePath(const std::filesystem::path& path);

// Writes the engine's 4-byte BGRA image as PNG or JPEG, chosen by the file's
// extension, replacing the file only once the new one is complete. Missing
// parent folders are made. Throws ScanError.
void writeImage(const velmor::Image& image, const std::filesystem::path& path);

} // namespace scanpage
