#include "core/kit/StateMachine.h"

#include "core/kit/QuillpadData.h"

#include "foundation/logging/BaseLogger.h"

#include <boost/core/demangle.hpp>

#include <typeinfo>

namespace velmor {

namespace {

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

template <typename Event> const Event* triggerAs(const sc::event_base* trigger)
{
    return dynamic_cast<const Event*>(trigger);
}

} // namespace

std::string typeNameOf(const std::type_info& type)
{
    return boost::core::demangle(type.name());
}

void logMissingListener()
{
    logger().logError(kMachineLogTag, "Quillpad listener is a null pointer, this should not happen!");
}

StateMachine::StateMachine(Quillpad::Data* data)
    : m_data(data)
{
    initiate();
}

StateMachine::~StateMachine()
{
    terminate();
}

void StateMachine::unconsumed_event(const sc::event_base& event)
{
    logger().logWarning(kMachineLogTag, "Unconsumed event found: %s", typeNameOf(typeid(event)).c_str());
    logger().logWarning(kMachineLogTag, "In state: %s", activeStateName().c_str());
}

std::string StateMachine::activeStateName() const
{
    if (terminated() || state_begin() == state_end())
        return std::string();
    return typeNameOf(typeid(*state_begin()));
}

// Initialized

Initialized::Initialized(my_context ctx)
    : my_base(ctx)
{
    const auto* initialize = triggerAs<EvInitialize>(triggering_event());
    m_config
        = std::make_unique<QuillpadConfig>(initialize != nullptr ? initialize->config : QuillpadConfig());
    if (listener() != nullptr)
        listener()->coreStateChanged(ECoreState_Initialized);
}

Initialized::~Initialized()
{
    // The core goes down whether or not anyone hears about it.
    outermost_context().data().core->shutdown();
    if (listener() != nullptr)
        listener()->coreStateChanged(ECoreState_Shutdown);
}

// Connected

Connected::Connected(my_context ctx)
    : my_base(ctx)
    , m_link(std::make_shared<ConnectedLink>())
{
    m_link->data = &outermost_context().data();
    m_link->data->disconnectQueued = false;
    m_link->listener = context<Initialized>().listener();
    if (const auto* connect = triggerAs<EvConnectToDevice>(triggering_event()))
        setUpDevice(*connect);
}

Connected::~Connected()
{
    // The core's copies of the device callbacks may outlive the state; what
    // the device reports while it is being closed is of no interest.
    m_link->active = false;
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
    } else {
        Quillpad::Data& data = outermost_context().data();
        data.core->closeDevice();
        listener->coreStateChanged(ECoreState_Disconnected);
    }
}

void Connected::bindDeviceCallbacks()
{
    std::shared_ptr<const ConnectedLink> link = m_link;
    CoreAccess& core = *m_link->data->core;
    core.setConnectionEventCallback([link](const std::string& hardwareId, int connectionEvent) {
        onConnectionEvent(*link, hardwareId, connectionEvent);
    });
    core.setButtonCallback([link](const std::string& hardwareId, int button, int buttonState) {
        onButton(*link, hardwareId, button, buttonState);
    });
}

void Connected::onButton(const ConnectedLink& link, const std::string&, int, int buttonState)
{
    if (!link.active || link.listener == nullptr)
        return;
    if (buttonState == 1)
        link.listener->eventNotification(ENotif_ButtonPressed);
    else if (buttonState == 0)
        link.listener->eventNotification(ENotif_ButtonReleased);
}

void Connected::onConnectionEvent(const ConnectedLink& link, const std::string&, int connectionEvent)
{
    constexpr int kLinkLost = 1;
    if (!link.active || connectionEvent != kLinkLost)
        return;
    Quillpad::Data& data = *link.data;
    // Marked first, then the loop asked: a loop that ends meanwhile reads the
    // mark as it ends (and reports it), or is seen ended here (and the lost
    // link is reported from here); both may happen, never neither. Asked the
    // other way round, a loop ending between the question and the mark left
    // the lost link untold and the scan without its stop reason.
    data.core->setConnectionLost(true);
    // A running loop stops on the mark and reports it as it ends.
    // Otherwise the stop and the disconnect are queued: this thread belongs to
    // the device, which an engine reaction holding the engine mutex may be
    // closing (and waiting for) right now.
    if (!data.core->isLoopRunning())
        data.onConnectionLost();
}

// EngineIdle

EngineIdle::EngineIdle(my_context ctx)
    : my_base(ctx)
{
    const auto* stop = triggerAs<EvStopScan>(triggering_event());
    if (stop == nullptr)
        return;
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    if (stop->notification != ENotif_None)
        listener->eventNotification(stop->notification);
    else if (stop->error != EError_None)
        listener->errorNotification(stop->error);
}

// EngineRunning

EngineRunning::EngineRunning(my_context ctx)
    : my_base(ctx)
{
    startRun();
}

EngineRunning::~EngineRunning()
{
    completeRun();
}

// ScanPaused, Relocalizing, Tracking

ScanPaused::ScanPaused(my_context ctx)
    : my_base(ctx)
{
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    const auto* pause = triggerAs<EvPauseScan>(triggering_event());
    if (pause != nullptr && pause->notification != ENotif_None)
        listener->eventNotification(pause->notification);
    listener->coreStateChanged(ECoreState_ScanPaused);
}

Relocalizing::Relocalizing(my_context ctx)
    : my_base(ctx)
{
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    const sc::event_base* trigger = triggering_event();
    const auto* resume = triggerAs<EvResumeScan>(trigger);
    if (resume != nullptr && resume->notification != ENotif_None)
        listener->eventNotification(resume->notification);
    if (triggerAs<EvTrackingFailure>(trigger) != nullptr)
        listener->eventNotification(ENotif_TrackingLost);
    listener->coreStateChanged(ECoreState_Relocalizing);
}

Tracking::Tracking(my_context ctx)
    : my_base(ctx)
{
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    if (triggerAs<EvTrackingSuccess>(triggering_event()) != nullptr)
        listener->eventNotification(ENotif_TrackingRegained);
    listener->coreStateChanged(ECoreState_Tracking);
}

} // namespace velmor
