#pragma once

#include "core/kit/CallbackListenerOpenGL.h"
#include "core/kit/CallbackListenerQuillpad.h"
#include "core/kit/CoreAccess.h"
#include "core/kit/Image.h"
#include "core/kit/OcrMachineAccess.h"
#include "core/kit/QuillpadConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QGraphicsScene;

namespace velmor {

// The scanning engine's single entry point. Every operation either becomes an
// event for one of the engine's state machines or reads a value the machines
// keep; results come back only through the listeners.
//
// initialize, shutdown, startScan and stopScan return once the engine has
// reacted (listener reports included); connectToDevice and disconnectFromDevice
// return at once and are handled on the engine's event thread. initGl, draw and
// cleanGl run on the caller's OpenGL thread with its context current.
//
//     QuillpadConfig config;
//     config.listener = &myListener;
//     Quillpad& engine = QuillpadSingleton::getInstance();
//     engine.initialize(config);
//     engine.connectToDevice(address);   // later: coreStateChanged(4), (5)
class Quillpad {
public:
    class Data;

    // Makes a new recognition machine for each initialize over the private
    // state. A factory giving null (the default until one is registered)
    // leaves the facade without recognition: the OCR steps of its operations
    // are skipped.
    using OcrMachineFactory = std::function<std::shared_ptr<OcrMachineAccess>(Data& data)>;

    // What the facade is assembled from; empty factories take the registered ones.
    struct Parts {
        CoreFactory coreFactory;
        OcrMachineFactory ocrMachineFactory;
    };

    // Builds the private state and starts the event thread.
    Quillpad();
    explicit Quillpad(Parts parts);
    // Shuts down, cleans the preview up, aborts a recognition, stops the event
    // thread and the log forwarding.
    ~Quillpad();
    Quillpad(const Quillpad&) = delete;
    Quillpad& operator=(const Quillpad&) = delete;

    void initialize(const QuillpadConfig& config);
    void shutdown();
    void connectToDevice(std::string deviceId);
    void disconnectFromDevice();
    // Ignored, with a warning, until initGl has set up the live preview.
    void startScan(ScanSettings settings, bool flag);
    void stopScan();

    // Read without the engine's lock: may be one report behind.
    bool isScanning() const;
    float getFreeMemoryRatio() const;
    std::string getVendor() const;

    // How the view paints the live page (an EPainterType value: 1 OpenGL,
    // 2 and 3 a Qt scene): the engine builds that kind of blender when it
    // sets a device up and before each scan.
    void setPainterType(int painterType);
    int painterType() const;
    // The software painters' frame, on the scene's thread: the page scanned
    // so far becomes items of `scene`, fitted to `size`. False when the
    // engine paints no scene (no device yet, or an OpenGL blender).
    bool paintScene(QGraphicsScene* scene, SurfaceSize size);

    void initGl(SurfaceSize size, CallbackListenerOpenGL* listener);
    void draw();
    void cleanGl();

    std::string getVersion() const;
    std::vector<std::int32_t> getSupportedOcrLanguages() const;
    std::vector<std::int32_t> getOcrEngineKinds() const;
    // The image needs to live only until the call returns.
    void startOcr(const OcrSettings& settings, const Image& image);
    void abortOcr();

    Data& data() { return *m_data; }

private:
    void processOcrEvent(const boost::statechart::event_base& event);

    std::unique_ptr<Data> m_data;
};

// Registers what the process's facade is built from; call before its first use.
void registerOcrMachineFactory(Quillpad::OcrMachineFactory factory);
Quillpad::OcrMachineFactory registeredOcrMachineFactory();

class QuillpadSingleton {
public:
    // The process's facade, built on the first call, destroyed at exit.
    static Quillpad& getInstance();
};

} // namespace velmor
