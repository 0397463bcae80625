#pragma once

#include "core/core/CoreRecorderManagerAbstract.h"

#include <device/record/RecordingFrameReader.h>
#include <foundation/replay/RecorderAbstract.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Core {

// Where one chain records and replays: the recorder gate (whose recorder is
// the active one), the replay gate (whose replayer feeds frames back in), the
// recorders the factory registered, and the dataset a replay runs over with
// the hardware data and device model recorded with it. No lock: it is made,
// filled and cleared on the thread that initialises, starts or destroys the
// engine core.
class RecorderManager : public RecorderManagerAbstract {
public:
    using FrameList = Utilities::RecorderAbstract::PipelineImageList;

    static constexpr std::int32_t kUndefinedMouseModel = 65535;
    // The frame lists of a dataset folder, by the gate they were recorded at.
    static const char* const kDriverFrameList;
    static const char* const kImageBouncerFrameList;

    explicit RecorderManager(std::int32_t gate);
    RecorderManager(std::int32_t recorderGate, std::int32_t replayGate);
    // Reads the dataset folder (user data, information file, frame list of
    // the recorded gate) for replay, frames in colour when `colour`; the
    // images are read only as the replay reaches them (recording()). Throws
    // Utilities::Exceptions::FileNotFoundException when the user data or the
    // information file is missing, InvalidSettingException when the
    // information file names no usable gate or model, and the readers' own
    // exceptions for files they cannot parse.
    RecorderManager(const QString& datasetFolder, std::int32_t recorderGate, bool colour);

    // Lists the recorder while recording is on; the one at the recorder gate
    // becomes active (a later one replaces an earlier one).
    void addRecorder(const RecorderPtr& recorder, std::int32_t gate);
    // Only a replayer at the replay gate is taken. A negative count means
    // every dataset frame.
    void addReplayer(const ReplayerPtr& replayer, std::int32_t gate, std::int32_t count);

    std::int32_t recorderGate() const override { return m_recorderGate; }
    std::int32_t replayGate() const override { return m_replayGate; }
    std::int32_t mouseModel() const override { return m_mouseModel; }
    std::shared_ptr<Utilities::UserData> userData() const override { return m_userData; }
    std::int32_t frameCount() const override { return m_frameCount; }
    std::vector<RecorderPtr> recorders() const override { return m_recorders; }
    RecorderPtr activeRecorder() const override { return m_activeRecorder; }
    ReplayerPtr activeReplayer() const override { return m_activeReplayer; }
    bool isRecordingEnabled() const override { return !m_recordingOff; }
    // Switches every listed recorder as well.
    void setRecordingEnabled(bool enabled) override;
    // The active recorder's recording becomes the dataset, at the recorder
    // gate; then clear(). Without an active recorder the dataset stays.
    void takeRecordingForReplay() override;
    void clear() override;
    void clearFrames() override;
    std::shared_ptr<PoseList> poses() const override { return m_poses; }

    // The frames to replay, in order, when they are held in memory (a
    // recording taken for replay).
    const FrameList& frames() const { return m_frames; }
    // The dataset folder's frames, read as the replay reaches them; null
    // unless a folder was read and no recording was taken since.
    const std::shared_ptr<const Hal::RecordingFrameReader>& recording() const { return m_recording; }

private:
    void readDataset(const QString& folder, bool colour);
    std::int32_t datasetFrameCount() const;

    std::int32_t m_recorderGate;
    std::int32_t m_replayGate;
    std::int32_t m_mouseModel = kUndefinedMouseModel;
    std::vector<RecorderPtr> m_recorders;
    FrameList m_frames;
    std::shared_ptr<const Hal::RecordingFrameReader> m_recording;
    RecorderPtr m_activeRecorder;
    ReplayerPtr m_activeReplayer;
    std::int32_t m_frameCount = 0;
    bool m_recordingOff = false;
    std::shared_ptr<Utilities::UserData> m_userData;
    std::shared_ptr<PoseList> m_poses = std::make_shared<PoseList>();
};

} // namespace Core
