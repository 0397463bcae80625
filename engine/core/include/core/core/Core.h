#pragma once

#include "core/core/CoreFactoryAbstract.h"
#include "core/core/CoreFactoryCatalogueAbstract.h"
#include "core/core/CoreHalFactory.h"
#include "core/core/CoreKeepAwake.h"
#include "core/core/CoreRecorderManagerAbstract.h"
#include "core/core/ScanContext.h"
#include "core/core/ScanRoad.h"
#include "core/core/ScanState.h"
#include "core/core/ScanStateHost.h"
#include "core/core/ScanStatistics.h"

#include <device/hal/HalAbstract.h>
#include <device/hal/MouseModel.h>
#include <foundation/clock/MonotonicClock.h>
#include <render/blend/BlenderAbstract.h>
#include <render/gl/SystemInfo.h>

class QGraphicsScene;

#include <QByteArray>
#include <QList>
#include <QMatrix4x4>
#include <QString>

#include <boost/optional.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rendering {
class GlowItem;
}
namespace Utilities {
class ConfigCore;
class ConfigVis;
class UserData;
} // namespace Utilities
namespace Core::Registration::FastTrack {
class FastTrackAbstract;
}
namespace Core::Registration::QualityTrack {
class QualityTrackAbstract;
class QualityTrackManager;
} // namespace Core::Registration::QualityTrack

namespace Core {

class MemoryCheck;
class TimeMachine;

// Include this header after the headers that name Core::... types: inside
// namespace Core the class hides the namespace of the same name.
//
// The scanning engine's core: owns the processing chain of one device
// connection (HAL with its decorators, preprocessor, fast track, quality
// track, blender, time machine, recording control), initialises it for one
// of its modes and runs the scan loop on a thread of its own.
//
// Every public operation returns an engine error code (pb_utilities::
// ErrorCodes) and refuses with CORE_WRONG_STATE_ERROR, without side effects,
// when the core is in the wrong state. Everything but the scan loop, draw,
// setFrozen and cleanupGl runs on the engine's event thread, one call at a
// time; the scan loop's flags are atomics polled by the other threads.
class Core : private ScanStateHost {
public:
    enum EState : std::int32_t {
        EState_Uninitialized = 0,
        EState_Standby = 1,
        EState_Running = 2,
    };

    enum EMode : std::int32_t {
        EMode_Device = 0,
        EMode_None = 1,
        EMode_Replay = 2,
        EMode_Synthesizer = 3,
        EMode_Camera = 4,
        EMode_SensorsCalibration = 5,
        EMode_Laser = 6,
    };

    using ScanStateCallback = std::function<void(ScanState::EScanState)>;
    struct Viewport {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::int32_t unused = 0;
    };

    struct Rect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    // catalogue: where the initialisation modes get their chains from;
    // without one only initialize() with a factory of the caller works.
    explicit Core(std::shared_ptr<core::Configuration> configuration,
        std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue = nullptr);
    ~Core() override;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Platform and test seams; set before the first scan.
    void setFactoryCatalogue(std::shared_ptr<CoreFactoryCatalogueAbstract> catalogue);
    void setKeepAwake(std::shared_ptr<KeepAwakeAbstract> keepAwake);
    // The clock that times draws, lift-off and keeping awake; it outlives the
    // core. Null: the system's monotonic clock.
    void setClock(const oal::MonotonicClock* clock);

    // Initialisation.
    int initialize(HalFactory::Pointer driverFactory, CoreFactoryPointer coreFactory, EMode coreMode);
    int setupDriver(
        const std::shared_ptr<Hal::HalAbstract>& hal, std::shared_ptr<Utilities::UserData>& userData);
    int initializeDevice(Utilities::EMouseModel model, ERecorderGate recorderGate);
    int initializeCameraMode(HalFactory::Pointer halFactory, ERecorderGate recorderGate);
    int initializeLaserMode(HalFactory::Pointer halFactory);
    int initializeSensorsCalibrationMode(HalFactory::Pointer halFactory);
    int initializeReplayMode(const QString& datasetDir, bool recordData);
    int initializeReplayMode();
    int setupReplayerPipeline(bool recordData, Utilities::EMouseModel model);
    int initializeSynthesizerMode(const QString& contentDir, const QString& motionDir);
    int shutdown();

    // Scanning.
    int start(bool livePreviewMode);
    int stop();
    int reset(bool resetBlenderToo);
    void notifyScanState(ScanState::EScanState code);
    bool isLoopRunning(int* lastError) const;
    int setConnectionLost(bool lost);
    void clearConnectionLost();
    bool isConnectionLost() const { return m_connectionLost; }
    float getMemoryUsageRatio() const;
    std::int64_t setMemoryLimitOverride(std::int64_t bytes);
    // Reads and clears the first-valid-frame flag of the running scan.
    bool takeFirstValidImage();

    // How the live page is painted (an EPainterType value): the kind of
    // blender the next initialisation builds. On an initialised core in
    // standby a different kind replaces the blender and the stages that feed
    // it; while scanning only the next initialisation takes it.
    int setPainterType(int painterType);
    int painterType() const { return m_painterType; }

    // Software painters, on the scene's thread: the frames the blender has
    // queued become items of `scene`, and the page is fitted to a view of
    // width x height scene units. False when the blender paints no scene.
    bool paintScene(QGraphicsScene* scene, int width, int height);

    // Live view, bake, save and replay.
    void setLiveSubsamplingFactor(float subsamplingFactor, int bakerResolution);
    void setResolution(int resolution);
    int draw(const Viewport& viewport, bool withBlending);
    void setFrozen(bool freeze);
    int finalize();
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake();
    float getRotationAngle() const { return m_rotationAngle; }
    Rect getSelectionRect() const { return m_bakedRect; }
    int saveToDisk(const std::string& directory, bool dumpGraph);
    // Whether a recorder of the pipeline records the scan, so that
    // saveToDisk has it to write.
    bool hasRecording() const { return m_recorderGate != ERecorderGate_NoRecorder; }
    int Play();
    int Pause();
    int Forward(int steps);
    int Rewind();
    int setReplaySpeed(int percent);

    // Accessors and forwarders.
    int getCoreState() const { return m_state; }
    int getMode() const { return m_mode; }
    int getResolution() const { return m_resolution; }
    int getSerialNumberAsHex(QString& serial);
    std::string getVendorName() const;
    int getProduct() const;
    int getOdm() const;
    int getImageHeight() const;
    int getImageWidth() const;
    QList<int> getClipOffsets() const;
    double getPixelSize() const;
    int getFirmwareVersion();
    int updateFirmware(const std::string& path, Hal::ProgressCallback progress);
    int closeDevice();
    int setConnectionEventCallback(Hal::ConnectionCallback callback);
    int setButtonCallback(Hal::ButtonCallback callback);
    int setThirdCallback(Hal::ExtraCallback callback);
    void setScanStateCallback(ScanStateCallback callback);
    boost::optional<double> getSpeed();
    boost::optional<double> getFrameRate();
    std::optional<rendering::BlenderAbstract::BoundingBox> getBoundingBox() const;
    std::optional<rendering::BlenderAbstract::PixelBoundingBox> getPixelBoundingBox();
    float getLiveSubsamplingFactor() const;
    void setNonPowerOfTwoTextures(bool enabled);
    void cleanupGl();
    ScanState::EScanState getScanState() const;
    const std::shared_ptr<Utilities::UserData>& getUserData() const { return m_userData; }
    int getFrameCounter() const { return m_frameCounter.load(); }
    // Frames the scan registered: counted while it runs, and kept once it
    // has stopped, until the next one starts.
    int getScanFrameCount() const { return m_scanFramesKept ? m_scanFrames.load() : m_frameCounter.load(); }

    // Written by the engine state machine before initializeDevice.
    std::string m_deviceId;
    std::int32_t m_videoBitRate = 700;

    // The subsampling factor start hands to the render limits, by
    // resolution; the fixed table serves the products with their own optics.
    static float subsamplingFactorFor(int resolution, bool fixedTable, double subsamplingFactorOM);

private:
    // What the scan states see of the core.
    // While a scan runs on the pipelined road, the states see its HAL and
    // preprocessor, which overlap preprocessing with registration.
    Hal::HalAbstract& hal() override { return m_road ? m_road->hal() : *m_hal; }
    pipeline::PreprocessorAbstract& preprocessor() override
    {
        return m_road ? m_road->preprocessor() : *m_preprocessor;
    }
    Registration::FastTrack::FastTrackAbstract& fastTrack() override { return *m_fastTrack; }
    Registration::QualityTrack::QualityTrackAbstract* qualityTrack() override { return m_qtFrontEnd; }
    rendering::BlenderAbstract& blender() override { return *m_blender; }
    unsigned rollBack(unsigned count) override;
    bool isSensorsCalibration() const override { return m_mode == EMode_SensorsCalibration; }
    void addRegisteredFrames(int delta) override { m_frameCounter += delta; }
    void requestStop() override { m_stopRequested = true; }
    void setScanState(std::shared_ptr<ScanState> state) override;
    std::shared_ptr<ScanState> currentScanState() override { return m_scanState; }
    ScanContext& scanContext() override { return m_scanContext; }

    // Ends the running scan, also from another thread, with `code` as its
    // error; the first error raised wins over what the loop's last pass
    // returned.
    void raiseScanError(int code) override;
    void drawGlow(const QMatrix4x4& matrix);
    void scanLoop();
    void runPasses();
    void fillStatistics(const Utilities::PipelineImage& image, ScanStatistics& statistics) const;
    int replayControlMode(const char* operation) const;
    int logLeaving(const char* signature, int result) const;
    void resetPipeline(bool resetBlenderToo);
    // The scan state that tells why the loop ended, when it is one the
    // application is told about (full buffer, lost link, lift-off).
    std::optional<ScanState::EScanState> stopReport() const;
    int initializeWithCombination(HalFactory::Pointer halFactory, ECoreCombination combination, EMode mode);
    std::int64_t nowMs() const { return oal::clockNowMilliseconds(*m_clock); }

    std::int32_t m_state = EState_Uninitialized;
    std::int32_t m_mode = EMode_None;
    std::int32_t m_recorderGate = ERecorderGate_NoRecorder;
    std::atomic<int> m_lastError{0};
    std::atomic<int> m_raisedError{0};
    std::shared_ptr<Hal::HalAbstract> m_hal;
    std::shared_ptr<pipeline::PreprocessorAbstract> m_preprocessor;
    std::shared_ptr<Registration::FastTrack::FastTrackAbstract> m_fastTrack;
    std::shared_ptr<Registration::QualityTrack::QualityTrackManager> m_qualityTrackManager;
    Registration::QualityTrack::QualityTrackAbstract* m_qtFrontEnd = nullptr;
    std::shared_ptr<rendering::BlenderAbstract> m_blender;
    std::thread m_scanLoopThread;
    // Reports the start on a thread of its own; joined before the next start
    // and by the destructor, so the callback never outlives the core.
    std::thread m_startReportThread;
    std::shared_ptr<TimeMachine> m_timeMachine;
    // The pipelined road of the scan under way; made and dropped by the scan
    // loop, used on its thread only.
    std::unique_ptr<ScanRoad> m_road;
    std::atomic<bool> m_loopRunning{false};
    std::atomic<bool> m_stopRequested{false};
    std::shared_ptr<core::Configuration> m_configuration;
    std::shared_ptr<Utilities::ConfigCore> m_configCore;
    std::shared_ptr<Utilities::ConfigVis> m_configVis;
    std::shared_ptr<Utilities::UserData> m_userData;
    std::shared_ptr<RecorderManagerAbstract> m_recorderManager;
    RecorderManagerAbstract::RecorderPtr m_activeRecorder;
    std::vector<RecorderManagerAbstract::RecorderPtr> m_recorders;
    RecorderManagerAbstract::ReplayerPtr m_activeReplayer;
    std::atomic<int> m_frameCounter{0};
    std::atomic<int> m_scanFrames{0}; // of the last scan that stopped
    std::atomic<bool> m_scanFramesKept{false};
    std::atomic<bool> m_livePreviewMode{false};
    std::atomic<bool> m_connectionLost{false};
    // Start handshake: start waits until the loop has signalled.
    std::mutex m_loopMutex;
    std::condition_variable m_loopStarted;
    std::atomic<bool> m_loopSignalled{false};
    std::unique_ptr<MemoryCheck> m_memoryCheck;
    std::int64_t m_memoryLimitOverride = -1;
    // Graphics-memory figures, kept between scans once read.
    oal::MemoryInfo m_memoryInfo;
    bool m_memoryInfoValid = false;
    CoreFactoryPointer m_coreFactory;
    std::shared_ptr<CoreFactoryCatalogueAbstract> m_catalogue;
    std::shared_ptr<KeepAwakeAbstract> m_keepAwake;
    const oal::MonotonicClock* m_clock;
    std::int32_t m_resolution = 400;
    // What draw keeps between passes: the glow around the newest frame.
    // Touched on the OpenGL thread only; stop asks for it to be dropped.
    std::shared_ptr<rendering::GlowItem> m_drawCache;
    std::atomic<bool> m_dropDrawCache{false};
    std::int32_t m_slowDrawCount = 0;
    std::int32_t m_drawCentreX = 0;
    std::int32_t m_drawCentreY = 0;
    // What the scan states share; m_scanState touches it while it lives.
    ScanContext m_scanContext;
    std::shared_ptr<ScanState> m_scanState;
    QByteArray m_fullSerial;
    ScanStateCallback m_scanStateCallback;
    // Lift-off timer: start time in ms, -1 while not running. Written on
    // the scan-loop thread only.
    std::atomic<std::int64_t> m_liftOffStartMs{-1};
    std::int64_t m_liftOffTimeoutMs = 3000;
    std::atomic<bool> m_firstValidImage{false};
    int m_painterType = 1;
    // Held while the painter change replaces the blender and while the
    // view's thread paints through it.
    mutable std::mutex m_blenderSwapMutex;
    float m_rotationAngle = 0.0f;
    Rect m_bakedRect;
    std::int32_t m_minFrameRate = 11;
};

} // namespace Core
