#pragma once

#include "KitTestSupport.h"

#include "core/kit/QuillpadData.h"

#include <gtest/gtest.h>

#include <memory>

namespace kittest {

// The facade's private state over a scripted core, with its machine driven
// directly; the event thread runs only where a test starts it.
class KitFixture : public ::testing::Test {
public:
    KitFixture() { rebuild(); }

    // A fresh private state over a fresh core, for each case of a table.
    void rebuild()
    {
        if (data) {
            data->machine.stop();
            data.reset();
        }
        core = std::make_shared<ScriptedCore>();
        data = std::make_unique<velmor::Quillpad::Data>(
            [this](const std::shared_ptr<core::Configuration>&) -> std::shared_ptr<velmor::CoreAccess> {
                return core;
            },
            velmor::Quillpad::OcrMachineFactory());
        listener.reports.clear();
    }

    ~KitFixture() override
    {
        // The event thread ends before the hooks go: they are read there.
        if (data)
            data->machine.stop();
        // The tests' hooks refer to their locals, gone by now.
        listener.onCoreState = nullptr;
        listener.onEvent = nullptr;
        data.reset();
    }

    velmor::QuillpadConfig configWithListener()
    {
        velmor::QuillpadConfig config;
        config.listener = &listener;
        return config;
    }

    void process(const boost::statechart::event_base& event) { data->machine.processEvent(event); }

    // Idle -> Initialized -> Connected -> EngineRunning (ScanPaused), reports dropped.
    void initialize() { process(velmor::EvInitialize(configWithListener())); }
    void connect()
    {
        initialize();
        process(velmor::EvConnectToDevice("00:11:22:33:44:55"));
    }
    void startScanning()
    {
        connect();
        process(velmor::EvStartScan(velmor::ScanSettings(), false));
    }
    void track()
    {
        startScanning();
        process(velmor::EvResumeScan());
        process(velmor::EvTrackingSuccess());
    }

    std::string activeState() { return data->machine.activeStateName(); }

    std::vector<std::string> takeReports()
    {
        std::vector<std::string> reports = listener.all();
        listener.reports.clear();
        return reports;
    }

    RecordingListener listener;
    std::shared_ptr<ScriptedCore> core;
    std::unique_ptr<velmor::Quillpad::Data> data;
};

} // namespace kittest
