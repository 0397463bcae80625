#pragma once

#include "device/record/RecordingFrameReader.h"

#include <imgproc/frames/PoseImage.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Hal {

// Reads a recording's frames in order on a thread of its own, at most
// `depth` frames ahead of the one taken last, so that the reads overlap the
// consumer's pacing and the memory held stays a few frames whatever the
// recording's length. Taking and rewinding come from one thread.
class FrameReadAhead {
public:
    static constexpr std::size_t kDefaultDepth = 4;

    explicit FrameReadAhead(
        std::shared_ptr<const RecordingFrameReader> reader, std::size_t depth = kDefaultDepth);
    ~FrameReadAhead();
    FrameReadAhead(const FrameReadAhead&) = delete;
    FrameReadAhead& operator=(const FrameReadAhead&) = delete;

    std::size_t frameCount() const { return m_reader->frameCount(); }

    // The next frame (only while frames are left), waiting for its read. A
    // frame that cannot be read throws its reader's error, now and at every
    // later take until a rewind: the replay does not go past it.
    Utilities::PoseImage take();
    // The next take gives the first frame again, read anew.
    void rewind();

private:
    struct Slot {
        std::optional<Utilities::PoseImage> frame;
        std::string error;
    };

    void run();

    const std::shared_ptr<const RecordingFrameReader> m_reader;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // A ring of `depth` slots: m_count read frames from m_head on.
    std::vector<Slot> m_slots;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    // The next frame the thread reads; a rewind counts up the generation so
    // that a read begun before it is dropped.
    std::size_t m_nextRead = 0;
    std::uint64_t m_generation = 0;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace Hal
