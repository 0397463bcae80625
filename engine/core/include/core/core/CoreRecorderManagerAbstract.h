#pragma once

#include <foundation/pose/Pose.h>
#include <imgproc/frames/PoseImage.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Utilities {
class RecorderAbstract;
class ReplayerAbstract;
class UserData;
} // namespace Utilities

namespace Core {

// The stage of the chain a recorder or replayer sits at.
enum ERecorderGate : std::int32_t {
    ERecorderGate_NoRecorder = 0,
    ERecorderGate_Driver = 1,
    ERecorderGate_ImageBouncer = 2,
    ERecorderGate_Preprocessor = 3,
    ERecorderGate_FastTrack = 4,
    ERecorderGate_OnlyData = 5,
};

// What the engine core needs of the recording control of one chain: where
// frames are recorded and replayed, the recorders and the replayer the
// factory registered, and the dataset a replay runs over.
class RecorderManagerAbstract {
public:
    using RecorderPtr = std::shared_ptr<Utilities::RecorderAbstract>;
    using ReplayerPtr = std::shared_ptr<Utilities::ReplayerAbstract>;
    using PoseImageList = std::vector<std::shared_ptr<Utilities::PoseImage>>;
    using PoseList = std::vector<Utilities::Types::Basic::pose2>;

    virtual ~RecorderManagerAbstract() = default;

    virtual std::int32_t recorderGate() const = 0;
    virtual std::int32_t replayGate() const = 0;
    // A Utilities::EMouseModel value; 65535 until a dataset sets it.
    virtual std::int32_t mouseModel() const = 0;
    // Hardware data of a loaded dataset, or empty.
    virtual std::shared_ptr<Utilities::UserData> userData() const = 0;
    // The number of frames the replay runs over.
    virtual std::int32_t frameCount() const = 0;
    virtual std::vector<RecorderPtr> recorders() const = 0;
    // Empty while nothing records at the recorder gate.
    virtual RecorderPtr activeRecorder() const = 0;
    virtual ReplayerPtr activeReplayer() const = 0;
    virtual bool isRecordingEnabled() const = 0;
    virtual void setRecordingEnabled(bool enabled) = 0;
    // The last recording becomes the dataset of the next replay.
    virtual void takeRecordingForReplay() = 0;
    // Releases the recorders and the replayer.
    virtual void clear() = 0;
    // Releases the dataset frames.
    virtual void clearFrames() = 0;
    // Poses the synthesizer ran along; empty outside synthesizer mode.
    virtual std::shared_ptr<PoseList> poses() const = 0;
};

} // namespace Core
