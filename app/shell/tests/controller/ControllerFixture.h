#pragma once

#include "controller/FakeViewer.h"
#include "testsupport/RecordingAppender.h"

#include "presence/ScriptedPresence.h"
#include "shell/controller/ControlWindow.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace controllertest {

// Counts the controller's log lines that contain a text, safely from any thread.
class LineCounter {
public:
    explicit LineCounter(testsupport::RecordedLogger& log)
    {
        log.onEvent([this](const testsupport::RecordingAppender::Event& e) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(e.message);
        });
    }
    int count(const std::string& text) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (const std::string& line : m_lines)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A controller over a facade of its own, a scripted Bluetooth stack and
// Wi-Fi radio, and the fake windows.
class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture() { }
    ~ControllerFixture() override
    {
        controller.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void makeController(velmor::Quillpad* facade = nullptr)
    {
        shell::ControllerParts parts;
        parts.engine = facade ? facade : &engine;
        parts.makeViewer = [this] {
            auto made = std::make_unique<FakeViewer>(calls);
            viewer = made.get();
            viewer->edit.onClose = [this](int reason) { controller->editModeClosed(reason); };
            return made;
        };
        parts.firmwareWindow = &firmware;
        auto fileOutput = std::make_unique<FakeFileOutput>(calls);
        output = fileOutput.get();
        parts.fileOutput = std::move(fileOutput);
        parts.deviceParts = pb_statemachine::SharedData::Parts{presence,
            [](unsigned) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); },
            {radio, QString::fromStdString((dir / "wifi-state").string()), [] { return false; }}};
        parts.engineDir = QString::fromStdString((dir / "engine").string());
        parts.tempDir = QString::fromStdString((dir / "temp").string());
        parts.firmwareDir = QString::fromStdString((dir / "program").string());
        parts.windowTitle = [] { return QStringLiteral("Quillpad"); };
        if (adjustParts)
            adjustParts(parts);
        controller = std::make_unique<shell::ControlWindow>(nullptr, std::move(parts));
    }

    testsupport::RecordedLogger log{"Ui.Demo.ControlWindow"};
    LineCounter lines{log};
    testsupport::TempDir dir{"qp-controller"};
    std::shared_ptr<platform::presence::ScriptedPresenceSource> presence
        = std::make_shared<platform::presence::ScriptedPresenceSource>();
    std::shared_ptr<platform::presence::ScriptedWifiRadio> radio
        = std::make_shared<platform::presence::ScriptedWifiRadio>(true);
    Calls calls;
    FakeFirmwareWindow firmware{calls};
    velmor::Quillpad engine;
    FakeViewer* viewer = nullptr;
    FakeFileOutput* output = nullptr;
    std::unique_ptr<shell::ControlWindow> controller;
    // Changes the parts before the controller is made.
    std::function<void(shell::ControllerParts&)> adjustParts;
};

} // namespace controllertest
