#pragma once

#include "DeviceConnection.h"
#include "EngineBridge.h"
#include "EngineLife.h"
#include "PackageRequests.h"
#include "ScanControl.h"
#include "ScanIntake.h"
#include "ScanOutput.h"
#include "ScannerErrors.h"
#include "SessionActivation.h"
#include "ViewerHost.h"
#include "shell/controller/ScanRecordings.h"

class ScanManager;

namespace shell {

class ControlWindow;
struct ControllerParts;

// The parts ControlWindow is made of, built from its ControllerParts and
// joined to one another and to the controller: what a part tells the
// windows, the controller's signal tells them; what the views report
// reaches the controller's slots. In construction order; the engine's life
// is last, so no engine thread outlives the rest.
struct ControllerAssembly {
    // `parts` has its folders filled in; its file output moves here.
    ControllerAssembly(ControlWindow& controller, ControllerParts& parts, velmor::Quillpad& engine,
        QWidget* mainWidget, ScanManager& store);
    ControllerAssembly(const ControllerAssembly&) = delete;
    ControllerAssembly& operator=(const ControllerAssembly&) = delete;

    // The session went: a running scan, the machine and the engine stop.
    void deactivate();

    velmor::Quillpad& engine;
    // The skin's product name, for messages.
    const std::function<QString()> title;
    // Which of the engine's recordings is the last scan's.
    ScanRecordings recordings;
    ViewerHost viewer;
    ScanOutput output;
    ScannerErrors errors;
    ScanControl scanControl;
    ScanIntake intake;
    PackageRequests packages;
    SessionActivation session;
    DeviceConnection device;
    EngineBridge bridge;
    EngineLife engineLife;

private:
    void connectToController(ControlWindow& controller);
};

} // namespace shell
