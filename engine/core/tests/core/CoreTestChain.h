/*
 * Lets the core run its scan loop on scripted stages whose state a test can set up beforehand and
 * inspect afterwards. The catalogue answers the core's request for a chain with a
 * `ScriptedFactory` and a `FakeRecorderManager` and remembers the latest of each. The factory
 * hands out stages it already holds, so a test sees the same objects the core works on. Frames
 * become feature images in the preprocessor, are labelled and kept by the fast track, and are
 * counted by the blender as insert commands. The blender's counts are locked and can be waited for
 * during a scan; most other public fields are plain and belong to the time before a scan or after
 * its stop.
 */
#pragma once

// Device-free stages for the engine core's tests: a blender that records
// what it is sent, a fast track and a preprocessor that follow a script, a
// recording control, and a factory and catalogue that hand out these.

#include <atomic>
#include <core/core/CoreFactoryAbstract.h>
#include <core/core/CoreFactoryCatalogueAbstract.h>
#include <core/core/CoreRecorderManagerAbstract.h>
#include <core/core/TimeMachine.h>
#include <device/hal/HalAbstract.h>
#include <device/hal/HalDummy.h>
#include <device/hwdata/UserData.h>
#include <foundation/frame/SharedIplImage.h>
#include <foundation/replay/RecorderAbstract.h>
#include <foundation/replay/ReplayerAbstract.h>
#include <preproc/pipeline/PreprocessorAbstract.h>
#include <render/blend/BlenderAbstract.h>
#include <tracking/fasttrack/FastTrackAbstract.h>
#include <tracking/qualitytrack/QualityTrackAbstract.h>
#include <tracking/qualitytrack/QualityTrackManager.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace coretest {

// A device-free HAL that answers roll-backs with the count asked
// for, as a recording HAL does.
class CountingHal : public Hal::HalDummy {
public:
    CountingHal()
        : Hal::HalDummy(8, 8)
    {
    }
    int rollBack(int images) override
    {
        rolledBack.push_back(images);
        return images;
    }
    // Counts in the order of the calls. There is no lock, so read it while no scan is running.
    std::vector<int> rolledBack;
};

// Keeps a log of calls and draws nothing. `inserted()`, `removals()` and `resets()` take the lock
// and return copies, so a test may call them while the loop is inserting; the public fields and
// the frozen flag are outside the lock.
class RecordingBlender : public rendering::BlenderAbstract {
public:
    void addCommand(const rendering::Command& command) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_commands.push_back(command);
        // Other kinds of command are stored too but do not count as frames.
        if (command.kind == rendering::Command::EType_InsertImage) {
            ++m_inserted;
        }
        // Wakes waiters for every command, counted or not; they check the count again themselves.
        m_changed.notify_all();
    }
    // Logs the request without lowering the inserted count. After five inserts and a removal of 2,
    // `inserted()` is still 5 and `removals()` holds one entry, 2.
    void removeLastFrames(int count) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_removals.push_back(count);
    }
    void processCommands() override { ++m_processed; }
    // Starts the frame count again at 0 but keeps the removals, which therefore add up over the
    // blender's whole life.
    void reset() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_resets;
        m_commands.clear();
        m_inserted = 0;
    }
    void freeze() override { m_frozen = true; }
    void unfreeze() override { m_frozen = false; }
    bool isFrozen() const override { return m_frozen; }
    void draw(int pass, const QMatrix4x4&) override
    {
        // Both lists grow together, so the same index gives a pass and whether the blender was
        // frozen during it.
        m_passes.push_back(pass);
        m_frozenWhileDrawing.push_back(m_frozen);
    }
    void cleanupGl() override { }
    // The number of inserts since the last reset; removed frames are still included.
    int frameCount() const override { return inserted(); }
    std::optional<BoundingBox> boundingBox() const override { return std::nullopt; }
    std::optional<PixelBoundingBox> pixelBoundingBox() const override { return m_pixelBox; }
    FrameOutline currentFrameOutline() const override { return {}; }
    double liveSubsamplingFactor() const override { return m_subsampling; }
    void setLiveSubsamplingFactor(double factor) override { m_subsampling = factor; }
    void setNonPowerOfTwoTextures(bool) override { }
    void setResolution(int dpi) override { m_resolution = dpi; }
    int textureFrameCount() const override { return 0; }
    int memoryFrameCount() const override { return 0; }
    int liveFrameBytes() const override { return 0; }
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake(unsigned) override { return nullptr; }
    int bakerFrameBytes() const override { return 0; }
    int bakerFrameCount() const override { return 0; }
    int estimatedBakeBytes() const override { return m_bakeBytes; }
    // Fixed, whatever type was passed to `createBlender`; the requested one is in the factory's
    // `m_painterType`.
    int painterType() const override { return 1; }
    bool debugItemsEnabled() const override { return false; }
    std::shared_ptr<rendering::BlenderQtExtensionAbstract> extension() const override { return nullptr; }

    int inserted() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inserted;
    }
    std::vector<int> removals() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_removals;
    }
    int resets() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_resets;
    }
    // Waits (at most two seconds) until at least `count` frames came in.
    bool waitForInserted(int count) const
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait gives up the mutex while it sleeps, so `addCommand` can get in. It returns at
        // once if enough frames are already there, and false if the count is still short when the
        // time is up.
        return m_changed.wait_for(lock, std::chrono::seconds(2), [&] { return m_inserted >= count; });
    }

    // Empty until a test sets a box for the core to find.
    std::optional<PixelBoundingBox> m_pixelBox;
    std::vector<int> m_passes;
    std::vector<bool> m_frozenWhileDrawing;
    double m_subsampling = 1.0;
    int m_resolution = 0;
    int m_bakeBytes = 0;
    int m_processed = 0;

private:
    // Mutable, like the condition variable, so that the const getters can lock and wait.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<rendering::Command> m_commands;
    std::vector<int> m_removals;
    int m_inserted = 0;
    int m_resets = 0;
    bool m_frozen = false;
};

// Tracks every frame as matched; rolls back like the real trackers: with 0
// it keeps the third-newest of its frames and reports how many went.
class ScriptedFastTrack : public Core::Registration::FastTrack::FastTrackAbstract {
public:
    void track(const FeatureImagePtr& image) override
    {
        // Labels the caller's own image, not a copy, so later stages that hold the same pointer
        // see the label.
        image->setPoseLabel(Core::Registration::FastTrack::EPoseLabel_BinaryDescriptors);
        m_frames.push_back(image);
    }
    void reset() override
    {
        m_frames.clear();
        ++m_resets;
    }
    // Null when nothing has been tracked since the last reset or all frames are gone.
    FeatureImagePtr getLastImage() override { return m_frames.empty() ? nullptr : m_frames.back(); }
    std::uint32_t rollBack(unsigned) override
    {
        // The argument is ignored. With five frames two go and the third is the newest left; with
        // two frames one goes; with one or none nothing goes. The result never exceeds the size,
        // so the subtraction below cannot wrap around.
        const std::uint32_t dropped = m_frames.size() >= 3 ? 2U : m_frames.size() == 2 ? 1U : 0U;
        m_frames.resize(m_frames.size() - dropped);
        return dropped;
    }
    std::wstring name() const override { return L"ScriptedFastTrack"; }

    std::vector<FeatureImagePtr> m_frames;
    int m_resets = 0;
};

// Turns each frame into a feature image of the same pixels and labels.
class PassThroughPreprocessor : public pipeline::PreprocessorAbstract {
public:
    std::shared_ptr<Core::CoreTypes::FeatureImage> process(Utilities::PoseImage frame) override
    {
        ++m_processed;
        // The feature list is empty but not null. That is enough here, since `ScriptedFastTrack`
        // labels frames as matched without looking at features.
        return std::make_shared<Core::CoreTypes::FeatureImage>(frame.getImage(), frame.pose(), 0,
            frame.frameNumber(), frame.timestamp(), 0, 0,
            std::make_shared<Core::CoreTypes::PointFeatureList>(), frame.getImage());
    }
    void reset() override { ++m_resets; }
    void setGammaEnhancementEnabled(bool) override { }

    // Counted on the scan loop's thread, read by the test's.
    std::atomic<int> m_processed{0};
    int m_resets = 0;
};

// A plain holder that tests fill through its public fields. It neither records nor replays by
// itself; that is left to the recorder and replayer objects placed in it.
class FakeRecorderManager : public Core::RecorderManagerAbstract {
public:
    FakeRecorderManager(std::int32_t recorderGate, std::int32_t replayGate)
        : m_recorderGate(recorderGate)
        , m_replayGate(replayGate)
    {
    }
    std::int32_t recorderGate() const override { return m_recorderGate; }
    std::int32_t replayGate() const override { return m_replayGate; }
    std::int32_t mouseModel() const override { return m_mouseModel; }
    std::shared_ptr<Utilities::UserData> userData() const override { return m_userData; }
    std::int32_t frameCount() const override { return static_cast<std::int32_t>(m_frames.size()); }
    std::vector<RecorderPtr> recorders() const override { return m_recorders; }
    RecorderPtr activeRecorder() const override { return m_activeRecorder; }
    ReplayerPtr activeReplayer() const override { return m_activeReplayer; }
    bool isRecordingEnabled() const override { return m_recording; }
    void setRecordingEnabled(bool enabled) override
    {
        m_recording = enabled;
        // Reaches listed recorders only: an active recorder missing from the list, or one added
        // later, does not get the new setting.
        for (const RecorderPtr& recorder : m_recorders) {
            recorder->setRecording(enabled);
        }
    }
    void takeRecordingForReplay() override { ++m_takes; }
    // Drops the recorders and the replayer but keeps frames, poses and user data; `clearFrames` is
    // the call that empties the frames.
    void clear() override
    {
        m_activeRecorder.reset();
        m_activeReplayer.reset();
        m_recorders.clear();
    }
    void clearFrames() override { m_frames.clear(); }
    std::shared_ptr<PoseList> poses() const override { return m_poses; }

    std::int32_t m_recorderGate;
    std::int32_t m_replayGate;
    std::int32_t m_mouseModel = 0xFFFF;
    std::shared_ptr<Utilities::UserData> m_userData;
    PoseImageList m_frames;
    std::vector<RecorderPtr> m_recorders;
    RecorderPtr m_activeRecorder;
    ReplayerPtr m_activeReplayer;
    // Describes the manager alone at first; recorders hear of it when `setRecordingEnabled` is
    // called.
    bool m_recording = true;
    int m_takes = 0;
    // Exists from the start, so a test can append poses without creating the list.
    std::shared_ptr<PoseList> m_poses = std::make_shared<PoseList>();
};

// Hands out the stages it holds; `wrapHal` places decorators around the
// opened device; `failAt` names a stage whose creation throws.
class ScriptedFactory : public Core::CoreFactoryAbstract {
public:
    std::shared_ptr<Hal::HalAbstract> createHal(std::shared_ptr<Hal::HalAbstract> hal) override
    {
        // Checked before anything is stored, so a scripted failure leaves `m_openedHal` as it was.
        fail("hal");
        m_openedHal = hal;
        // The caller gets the decorated device while `m_openedHal` keeps the bare one. A hook may
        // also ignore its argument and return a different device.
        return wrapHal ? wrapHal(hal) : hal;
    }
    std::shared_ptr<pipeline::PreprocessorAbstract> createPreprocessor(int mouseModel,
        const std::shared_ptr<Utilities::UserData>&, const std::shared_ptr<core::Configuration>&) override
    {
        fail("preprocessor");
        m_mouseModel = mouseModel;
        return preprocessor;
    }
    std::shared_ptr<Core::Registration::FastTrack::FastTrackAbstract> createFastTrack(
        const std::shared_ptr<Utilities::UserData>&) override
    {
        fail("fasttrack");
        return fastTrack;
    }
    std::shared_ptr<Core::Registration::QualityTrack::QualityTrackManager> createQualityTrackManager(
        const std::shared_ptr<Utilities::UserData>&,
        const std::shared_ptr<rendering::BlenderAbstract>&) override
    {
        // The chain runs without a quality track. `failAt` has no effect here or in
        // `createTimeMachine`.
        return nullptr;
    }
    std::shared_ptr<rendering::BlenderAbstract> createBlender(
        const std::shared_ptr<Utilities::UserData>&, int painterType) override
    {
        fail("blender");
        m_painterType = painterType;
        return blender;
    }
    std::shared_ptr<Core::TimeMachine> createTimeMachine(const std::shared_ptr<Hal::HalAbstract>& hal,
        const std::shared_ptr<Core::Registration::FastTrack::FastTrackAbstract>& fastTrack,
        const std::shared_ptr<Core::Registration::QualityTrack::QualityTrackManager>&,
        const std::shared_ptr<rendering::BlenderAbstract>& blender) override
    {
        return std::make_shared<Core::TimeMachine>(hal, fastTrack, nullptr, blender);
    }
    std::shared_ptr<Core::RecorderManagerAbstract> getRecorderManager() override { return recorderManager; }

    std::function<std::shared_ptr<Hal::HalAbstract>(std::shared_ptr<Hal::HalAbstract>)> wrapHal;
    // The stages are made with the factory and handed out again on each request, so their counts
    // carry over if the core is initialized a second time.
    std::shared_ptr<PassThroughPreprocessor> preprocessor = std::make_shared<PassThroughPreprocessor>();
    std::shared_ptr<ScriptedFastTrack> fastTrack = std::make_shared<ScriptedFastTrack>();
    std::shared_ptr<RecordingBlender> blender = std::make_shared<RecordingBlender>();
    std::shared_ptr<Core::RecorderManagerAbstract> recorderManager;
    std::string failAt;
    std::shared_ptr<Hal::HalAbstract> m_openedHal;
    // Still -1 if no preprocessor was created.
    int m_mouseModel = -1;
    int m_painterType = -1;

private:
    void fail(const char* stage) const
    {
        // The names that match are "hal", "preprocessor", "fasttrack" and "blender"; with any
        // other text every stage is built.
        if (failAt == stage) {
            throw std::runtime_error(std::string("no ") + stage);
        }
    }
};

// Records which chains the core asks for and builds them all alike.
class ScriptedCatalogue : public Core::CoreFactoryCatalogueAbstract {
public:
    std::shared_ptr<Core::RecorderManagerAbstract> createRecorderManager(
        std::int32_t recorderGate, std::int32_t replayGate) override
    {
        lastManager = std::make_shared<FakeRecorderManager>(recorderGate, replayGate);
        return lastManager;
    }
    std::shared_ptr<Core::RecorderManagerAbstract> loadRecorderManager(
        const QString& datasetDir, std::int32_t recorderGate, bool colour) override
    {
        // Without a hook, loading fails by exception, which gives tests a dataset that cannot be
        // read.
        if (!load) {
            throw std::runtime_error("no dataset");
        }
        // Assigned after the hook returns, so if it throws, the previous manager stays in place.
        lastManager = load(datasetDir, recorderGate, colour);
        return lastManager;
    }
    Core::CoreFactoryPointer createCoreFactory(Core::ECoreCombination combination,
        const std::shared_ptr<Core::RecorderManagerAbstract>& manager,
        const std::shared_ptr<core::Configuration>&) override
    {
        // Noted before the factory is built, so the request is on record even if `makeFactory`
        // throws.
        combinations.push_back(combination);
        auto factory = makeFactory ? makeFactory(manager) : std::make_shared<ScriptedFactory>();
        // Set here for hooked and default factories alike, so a `makeFactory` hook need not do it
        // for `getRecorderManager` to work.
        factory->recorderManager = manager;
        lastFactory = factory;
        return factory;
    }
    Core::CoreFactoryPointer createSynthesizerFactory(const QString&, const QString&,
        const std::shared_ptr<Core::RecorderManagerAbstract>& manager,
        const std::shared_ptr<core::Configuration>&, std::shared_ptr<Utilities::UserData>& userData) override
    {
        combinations.push_back(Core::ECoreCombination_Synthesizer);
        // Replaces the caller's pointer with new, default-made user data, as there is no dataset
        // to take it from. `makeFactory` is not consulted on this path.
        userData = std::make_shared<Utilities::UserData>();
        auto factory = std::make_shared<ScriptedFactory>();
        factory->recorderManager = manager;
        lastFactory = factory;
        return factory;
    }

    std::function<std::shared_ptr<ScriptedFactory>(const std::shared_ptr<Core::RecorderManagerAbstract>&)>
        makeFactory;
    std::function<std::shared_ptr<FakeRecorderManager>(const QString&, std::int32_t, bool)> load;
    // In the order requested, across all calls to this catalogue; a test that expects exactly one
    // entry needs a fresh catalogue.
    std::vector<Core::ECoreCombination> combinations;
    std::shared_ptr<FakeRecorderManager> lastManager;
    std::shared_ptr<ScriptedFactory> lastFactory;
};

} // namespace coretest
