#pragma once

#include "core/kit/Image.h"
#include "core/kit/QuillpadConfig.h"
#include "core/kit/ReportCodes.h"

#include <boost/statechart/event.hpp>

#include <string>

// The events of the engine's three state machines. Each is a copyable value;
// the machines tell them apart by class, never by payload.
namespace velmor {

namespace sc = boost::statechart;

// Engine machine.

struct EvInitialize : sc::event<EvInitialize> {
    explicit EvInitialize(const QuillpadConfig& configuration)
        : config(configuration)
    {
    }
    QuillpadConfig config;
};

struct EvShutdown : sc::event<EvShutdown> { };

struct EvConnectToDevice : sc::event<EvConnectToDevice> {
    explicit EvConnectToDevice(std::string id)
        : deviceId(std::move(id))
    {
    }
    std::string deviceId;
};

struct EvDisconnectFromDevice : sc::event<EvDisconnectFromDevice> { };

struct EvStartScan : sc::event<EvStartScan> {
    EvStartScan(const ScanSettings& scanSettings, bool startFlag)
        : settings(scanSettings)
        , flag(startFlag)
    {
    }
    ScanSettings settings;
    bool flag;
};

// At most one of the two codes is set in practice: a stop the application asks
// for has neither, a stop with a reason has the notification, a stop after a
// failure the error.
struct EvStopScan : sc::event<EvStopScan> {
    explicit EvStopScan(ENotif notif = ENotif_None, EError err = EError_None)
        : notification(notif)
        , error(err)
    {
    }
    static EvStopScan forFailure(EError err) { return EvStopScan(ENotif_None, err); }
    static EvStopScan forReason(ENotif notif) { return EvStopScan(notif, EError_None); }

    ENotif notification;
    EError error;
};

struct EvPauseScan : sc::event<EvPauseScan> {
    explicit EvPauseScan(ENotif notif = ENotif_None)
        : notification(notif)
    {
    }
    ENotif notification;
};

struct EvResumeScan : sc::event<EvResumeScan> {
    explicit EvResumeScan(ENotif notif = ENotif_None)
        : notification(notif)
    {
    }
    ENotif notification;
};

struct EvTrackingSuccess : sc::event<EvTrackingSuccess> { };
struct EvTrackingFailure : sc::event<EvTrackingFailure> { };

// OpenGL machine.

struct EvInitializeOpenGL : sc::event<EvInitializeOpenGL> {
    EvInitializeOpenGL(const SurfaceSize& surfaceSize, CallbackListenerOpenGL* glListener)
        : size(surfaceSize)
        , listener(glListener)
    {
    }
    SurfaceSize size;
    CallbackListenerOpenGL* listener; // not owned
};

struct EvOpenGLDraw : sc::event<EvOpenGLDraw> { };
struct EvCleanupOpenGL : sc::event<EvCleanupOpenGL> { };

// OCR machine.

struct EvStartOcr : sc::event<EvStartOcr> {
    explicit EvStartOcr(const OcrSettings& ocrSettings)
        : settings(ocrSettings)
    {
    }
    OcrSettings settings;
};

struct EvOcrOnImage : sc::event<EvOcrOnImage> {
    explicit EvOcrOnImage(const Image* sourceImage)
        : image(sourceImage)
    {
    }
    const Image* image; // not owned; valid while the event is processed
};

struct EvAbortOcr : sc::event<EvAbortOcr> { };
struct EvStopOcr : sc::event<EvStopOcr> { };

} // namespace velmor
