/*
 * Records one scanning session from start to finish in a single call. The options are checked and
 * the folder prepared before the scanner is touched; then the recorder is opened, identity data
 * read, and video polled until the goal, an interrupt or a failure ends the loop. Failures before
 * the video runs throw at once. Later ones are kept as text, so that the frames taken so far are
 * written before the exception goes out.
 */
#include "recordsession/RecordSession.h"

#include <config/Enums.h>
#include <device/hal/HalVantor.h>
#include <device/hwdata/UserData.h>
#include <device/link/Session.h>
#include <device/record/DatasetFiles.h>
#include <device/record/HalRecorder.h>
#include <foundation/json/Configuration.h>
#include <veneer/ErrorCodes.h>

#include <QLatin1Char>
#include <QMetaEnum>
#include <QString>

#include <chrono>
#include <memory>
#include <sstream>

namespace recordsession {

namespace fs = std::filesystem;
namespace Codes = pb_utilities::ErrorCodes;
using Clock = std::chrono::steady_clock;

namespace {

// A stream that delivers nothing for this long has stopped, whatever the
// link says.
constexpr std::chrono::seconds kFrameSilenceLimit{5};

// A code without an entry in the table gives just its number, as in "code 7".
std::string describe(int code)
{
    std::ostringstream text;
    text << "code " << code;
    if (const Codes::Entry* entry = Codes::find(code))
        text << ", " << entry->meaning;
    return text.str();
}

// valueToKey() returns null for a value the enum does not list; the bare number is then used.
std::string productName(int product)
{
    const char* key = QMetaEnum::fromType<Utilities::Enums::EProduct>().valueToKey(product);
    return key ? std::string(key) + " (" + std::to_string(product) + ")" : std::to_string(product);
}

// The folder must be new or empty: a recording never mixes with older files.
void prepareFolder(const fs::path& folder)
{
    // The error_code overloads do not throw. A folder that cannot be read counts as not empty,
    // since is_empty() then returns false, and is refused.
    std::error_code error;
    if (fs::exists(folder, error) && !(fs::is_directory(folder, error) && fs::is_empty(folder, error)))
        throw SessionError("the recording folder " + folder.string() + " already exists and is not empty");
    // No error for a folder that already exists, so an empty one passes.
    fs::create_directories(folder, error);
    if (error)
        throw SessionError("cannot make the recording folder " + folder.string() + ": " + error.message());
}

void checkOptions(const SessionOptions& options)
{
    if (options.address.empty())
        throw SessionError("no scanner address given");
    // Frames take precedence: 300 frames with 0 seconds is accepted, 0 frames needs seconds above
    // 0, and a negative value in either is refused.
    if (options.frames < 0 || options.seconds < 0.0 || (options.frames == 0 && options.seconds <= 0.0))
        throw SessionError("give a positive number of frames or of seconds");
    if (options.out.empty())
        throw SessionError("no recording folder given");
}

// The frames, their poses and samples, and the engine's information and
// hardware-data files, so that the engine can replay the folder.
void writeFolder(Hal::HalRecorder& recorder, const std::shared_ptr<Utilities::UserData>& userData,
    const fs::path& folder)
{
    try {
        recorder.saveImages(folder.string());
        recorder.saveData(folder.string());
        Hal::saveDatasetInfo(
            folder.string(), static_cast<int>(recorder.getMouseModel()), Hal::DatasetGate::kDriver);
        // Without hardware data the frames are still written; recordSession() reports the gap
        // afterwards.
        if (userData)
            Hal::saveDatasetUserData(folder.string(), *userData);
    } catch (const std::exception& error) {
        throw SessionError("cannot write the recording to " + folder.string() + ": " + error.what());
    }
}

} // namespace

SessionSummary recordSession(const SessionOptions& options)
{
    checkOptions(options);
    prepareFolder(options.out);

    // The HAL caches the scanner's hardware data beside the recording, where
    // whoever diagnoses the session finds it with the frames.
    auto configuration = std::make_shared<core::Configuration>();
    // prepareFolder() has already run, so this subfolder cannot make the recording folder count as
    // used.
    configuration->set("qp_path_dir_hal", (options.out / "hal").string());
    auto scanner = std::make_shared<Hal::HalVantor>(0, false, false, configuration, false, options.address);
    Hal::HalRecorder recorder(scanner, Hal::HalRecorder::ERecordMode_Driver, true);

    // The callback only raises this flag; the polling loop and stopVideo() act on it.
    std::atomic<bool> linkLost{false};
    recorder.registerConnectionCallback([&linkLost](const std::string&, velmor::EConnectionEvent event) {
        if (event == velmor::EConnectionEvent_LinkLost)
            linkLost = true;
    });

    SessionSummary summary;
    summary.folder = options.out;
    const int opened = recorder.open(Hal::ProductProfile(), false);
    if (opened != 0) {
        recorder.close();
        throw SessionError("cannot open the scanner at " + options.address + " (" + describe(opened)
            + "); is it switched on, paired and in reach?");
    }
    QString serial;
    // A serial of nothing but "f" digits is reported as erased: "ffffffff" has 8 of them in 8
    // characters. An empty string meets the same test. If the read fails, the summary's serial
    // stays empty.
    if (recorder.getSerialNumberAsHex(serial, false) == 0)
        summary.serial = serial.count(QLatin1Char('f')) == serial.size() ? "erased" : serial.toStdString();
    // Stays null when the read fails. That does not stop the session here; it becomes an error
    // after the folder is written.
    std::shared_ptr<Utilities::UserData> userData;
    if (recorder.getUserData(userData) == 0 && userData)
        summary.product = productName(userData->infoParams().product());
    summary.firmwareVersion = recorder.getFirmwareVersion();

    const int started = recorder.startVideo();
    if (started != 0) {
        recorder.close();
        throw SessionError("the scanner does not start its video (" + describe(started) + ")");
    }

    std::string failure;
    const auto start = Clock::now();
    const auto end
        = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    Clock::time_point firstFrame;
    // Starting from the session's start, the silence limit also covers a scanner that never sends
    // a first frame.
    Clock::time_point lastFrame = start;
    auto done = [&] {
        // Counts what the recorder kept, not framesReceived, so frames it leaves out do not bring
        // the goal closer.
        if (options.frames > 0)
            return recorder.recorded().size() >= static_cast<std::size_t>(options.frames);
        return Clock::now() >= end;
    };
    while (!done()) {
        // An interrupt leaves the failure text empty, so the session can still end as a success
        // with fewer frames.
        if (options.interrupt && options.interrupt->load())
            break;
        if (linkLost) {
            failure = "the link to the scanner was lost";
            break;
        }
        Hal::ImageSlot image;
        const int result = recorder.getFrontImage(image, false, true);
        if (result != 0 && result != Codes::HAL_FIRST_IMAGE_DELIVERED) {
            // The link may drop during the call above, so the flag is read again to name the cause
            // rather than a bare code.
            failure = linkLost ? "the link to the scanner was lost"
                               : "the scanner stopped delivering frames (" + describe(result) + ")";
            break;
        }
        const auto now = Clock::now();
        // An empty slot with a good result is no error in itself; only more than 5 s of them in a
        // row ends the session.
        if (image) {
            if (summary.framesReceived == 0)
                firstFrame = now;
            ++summary.framesReceived;
            lastFrame = now;
            recorder.skipImage();
        } else if (now - lastFrame > kFrameSilenceLimit) {
            failure = "no frames from the scanner for " + std::to_string(kFrameSilenceLimit.count()) + " s";
            break;
        }
    }

    // Every way out of the loop passes here, so the video is stopped and the recorder closed
    // before its frames are counted and written.
    recorder.stopVideo(linkLost);
    recorder.close();
    summary.framesRecorded = recorder.recorded().size();
    if (summary.framesReceived > 1) {
        const double seconds = std::chrono::duration<double>(lastFrame - firstFrame).count();
        // Frames are divided by the gaps between them: 301 frames with 10 s from first to last
        // give 300 / 10 = 30.0. A single frame leaves the rate at 0.
        if (seconds > 0.0)
            summary.framesPerSecond = static_cast<double>(summary.framesReceived - 1) / seconds;
    }
    // Whatever arrived before a failure is written too: it is what the
    // diagnosis needs most.
    writeFolder(recorder, userData, options.out);
    // An earlier failure keeps its message, as it tells more about why the session ended.
    if (!userData)
        failure = failure.empty() ? "the scanner gave no hardware data, so the recording cannot be replayed"
                                  : failure;
    if (!failure.empty())
        throw SessionError(failure + " after " + std::to_string(summary.framesReceived)
            + " frames; they are in " + options.out.string());
    return summary;
}

} // namespace recordsession
