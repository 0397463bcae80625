#pragma once

#include "core/kit/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace core {
class Configuration;
}
namespace cv {
class Mat;
}
class QGraphicsScene;

namespace velmor {

// What the facade and its state machines ask of the engine core. The machines
// never reach the core's internals: everything goes through these few
// operations, so a scripted core can stand in for the real one. Operations
// that return a status return an engine error code, 0 on success (4000 when
// there is no device, 4006 in the wrong core state).
class CoreAccess {
public:
    // A scan-state code of the core's scan states (0 to 13).
    using ScanStateCallback = std::function<void(int scanState)>;
    // Button state 1 pressed, 0 released.
    using ButtonCallback = std::function<void(const std::string& hardwareId, int button, int buttonState)>;
    // Event 1: the link to the device is lost.
    using ConnectionEventCallback = std::function<void(const std::string& hardwareId, int connectionEvent)>;

    virtual ~CoreAccess() = default;

    // Where the core reports the scan states of a running scan.
    virtual void setScanStateCallback(ScanStateCallback callback) = 0;

    virtual int shutdown() = 0;
    virtual int closeDevice() = 0;

    // Starts the scan loop; stop waits for it to end.
    virtual int start(bool livePreviewMode) = 0;
    virtual int stop() = 0;
    virtual bool isLoopRunning() const = 0;
    // The same, with the loop's last error code.
    virtual bool isLoopRunning(int& lastError) const = 0;

    // The connection-lost mark: set by a lost link (the running loop records
    // 4008 and stops), cleared by each device set-up.
    virtual void setConnectionLost(bool lost) = 0;
    virtual void clearConnectionLost() = 0;
    virtual bool isConnectionLost() const = 0;

    // The core keeps copies and registers them with the device; an empty
    // callable withdraws them.
    virtual int setConnectionEventCallback(ConnectionEventCallback callback) = 0;
    virtual int setButtonCallback(ButtonCallback callback) = 0;

    // Whether the scan loop has met its first valid frame since the last ask;
    // asking clears the mark.
    virtual bool takeFirstValidImage() = 0;

    // Draws the live preview into the current OpenGL context with the blender
    // frozen for the duration of the pass.
    virtual void drawPreview(int width, int height, int level, bool flag) = 0;
    // Releases the OpenGL resources of the blender and the preprocessing; the
    // context is still current.
    virtual void cleanupGl() = 0;

    // The kind of blender the live page is painted with (an EPainterType
    // value); an initialised core in standby changes its blender at once.
    virtual int setPainterType(int painterType)
    {
        (void)painterType;
        return 0;
    }
    // Software painters, on the scene's thread: brings the queued frames
    // into the scene and fits the page to width x height. False when the
    // blender paints no scene.
    virtual bool paintScene(QGraphicsScene* scene, int width, int height)
    {
        (void)scene;
        (void)width;
        (void)height;
        return false;
    }

    // The vendor encoded in the connected scanner's serial number, as text.
    virtual std::string getVendorName() const = 0;
    // The share of memory used during a scan, 0 until the first sample.
    virtual float memoryUsageRatio() const = 0;

    // Setting a connection up, then a scan's resolution and completion. The
    // defaults answer as a core without a device layer does: 4000 for what
    // needs a device, nothing recorded and nothing baked.
    using FirmwareProgressCallback = std::function<void(std::uint8_t percent)>;
    // The scanner the next initializeDevice opens (its Bluetooth address) and
    // the video bit rate to ask of it (0 keeps the driver's).
    virtual void setDeviceAddress(const std::string& deviceId, int videoBitRate)
    {
        (void)deviceId;
        (void)videoBitRate;
    }
    virtual int initializeDevice(int mouseModel, int recorderGate)
    {
        (void)mouseModel;
        (void)recorderGate;
        return 4000;
    }
    virtual int initializeReplayMode(const std::string& datasetFolder, bool recordData)
    {
        (void)datasetFolder;
        (void)recordData;
        return 4000;
    }
    virtual int setReplaySpeed(int percent)
    {
        (void)percent;
        return 4000;
    }
    // The product recorded in the device's hardware data, 0xFFFF without any.
    virtual int getProduct() const { return 0xFFFF; }
    virtual int getFirmwareVersion() const { return 4000; }
    // Installs the firmware image in the file; sha256Hex, when not empty, is
    // the digest the image must have before any of it is sent.
    // The overrides keep the callback: it is theirs to move.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    virtual int updateFirmware(
        const std::string& file, const std::string& sha256Hex, FirmwareProgressCallback progress)
    // NOLINTEND(performance-unnecessary-value-param)
    {
        (void)file;
        (void)sha256Hex;
        (void)progress;
        return 4000;
    }

    // A factor of 0 or less lets the core choose the live subsampling.
    virtual int setLiveSubsamplingFactor(float factor, int dotsPerInch)
    {
        (void)factor;
        (void)dotsPerInch;
        return 4000;
    }
    virtual int setResolution(int dotsPerInch)
    {
        (void)dotsPerInch;
        return 4000;
    }
    virtual int getResolution() const { return -1; }
    // Starts the replay of the recording set up by initializeReplayMode.
    virtual int play() { return 4000; }
    // Waits until the quality track has registered every frame handed to it
    // and published the trajectory's final optimisation; a core without a
    // quality track has nothing to wait for.
    virtual int finalize() { return 0; }
    // Whether the scan recorded what saveToDisk would write.
    virtual bool hasRecording() const { return false; }
    // Writes what the scan recorded into a folder under `folder`; with
    // nothing recorded there is nothing to write, which is no failure.
    virtual int saveToDisk(const std::string& folder, bool dumpGraph)
    {
        (void)folder;
        (void)dumpGraph;
        return 0;
    }
    // Empties the pipeline after a scan, the blender too when asked.
    virtual int reset(bool resetBlenderToo)
    {
        (void)resetBlenderToo;
        return 0;
    }
    // Bakes what the stopped scan left in the blender: a contiguous 4-channel
    // 8-bit image, null when the scan baked to nothing.
    virtual std::shared_ptr<const cv::Mat> bake() { return nullptr; }
    // The selection of the last bake in the baked image's pixels.
    virtual Rect bakedRect() const { return Rect(); }
    // The angle in degrees by which the page content of the last bake is rotated.
    virtual float rotationAngle() const { return 0.0F; }
};

// Builds the engine core over the facade's engine configuration.
using CoreFactory = std::function<std::shared_ptr<CoreAccess>(const std::shared_ptr<core::Configuration>&)>;

// The factory the process's facade uses. Until one is registered (before the
// facade is first used) the facade runs over a core that has no device and
// answers every device and scan operation with 4000.
void registerCoreFactory(CoreFactory factory);
CoreFactory registeredCoreFactory();

// That core; also what the facade falls back on when a factory gives none.
std::shared_ptr<CoreAccess> makeCoreWithoutDevice();

} // namespace velmor
