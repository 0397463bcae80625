/*
 * Lets a test drive a ControlWindow and then check what it did. makeController fills a set of
 * parts with fakes, passes it through adjustParts and hands it to the controller. The fake windows
 * and the file output write their calls into one shared list, so a test can compare the order
 * across them. Log lines are gathered separately, for work that ends on another thread.
 */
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
        // The callback keeps a pointer to this object, so a counter has to stay where it was
        // built.
        log.onEvent([this](const testsupport::RecordingAppender::Event& e) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(e.message);
        });
    }
    int count(const std::string& text) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        // A line counts once however often it holds the text, and a part of the line is enough to
        // match.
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
        // The controller goes while the fakes and the facade it points to still exist. Override
        // cursors form a stack for the whole application, so one left behind would reach the next
        // test; the loop pops until none is left.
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
            // The controller is looked up when the edit closes, not here, so the viewer itself can
            // be made before the pointer is set.
            viewer->edit.onClose = [this](int reason) { controller->editModeClosed(reason); };
            return made;
        };
        output = fillFakeParts(parts, firmware, calls, presence, radio, "");
        // Runs last, so a test can replace a fake set above as well as add parts.
        if (adjustParts)
            adjustParts(parts);
        controller = std::make_unique<shell::ControlWindow>(nullptr, std::move(parts));
    }

    // Everything but the viewer: the firmware window, a file output recording
    // into `into` (returned), the scripted stack and radio, and the folders,
    // named with `prefix` in the test's folder.
    FakeFileOutput* fillFakeParts(shell::ControllerParts& parts, shell::FirmwareWindow& firmwareWindow,
        Calls& into, std::shared_ptr<platform::presence::ScriptedPresenceSource> stack,
        std::shared_ptr<platform::presence::ScriptedWifiRadio> wifi, const std::string& prefix) const
    {
        // With the prefix "assembly-", "engine" becomes "assembly-engine", so two sets of parts
        // can share one test folder.
        const auto folder
            = [&](const char* name) { return QString::fromStdString((dir / (prefix + name)).string()); };
        parts.firmwareWindow = &firmwareWindow;
        auto fileOutput = std::make_unique<FakeFileOutput>(into);
        // Taken before the move; it is valid only while the parts' new owner keeps the output.
        FakeFileOutput* made = fileOutput.get();
        parts.fileOutput = std::move(fileOutput);
        parts.deviceParts = pb_statemachine::SharedData::Parts{std::move(stack),
            [](unsigned) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); },
            {std::move(wifi), folder("wifi-state"), [] { return false; }}};
        parts.engineDir = folder("engine");
        parts.tempDir = folder("temp");
        parts.firmwareDir = folder("program");
        parts.windowTitle = [] { return QStringLiteral("Quillpad"); };
        return made;
    }

    testsupport::RecordedLogger log{"Ui.Demo.ControlWindow"};
    // Has to follow log, which it subscribes to as it is constructed.
    LineCounter lines{log};
    testsupport::TempDir dir{"qp-controller"};
    std::shared_ptr<platform::presence::ScriptedPresenceSource> presence
        = std::make_shared<platform::presence::ScriptedPresenceSource>();
    std::shared_ptr<platform::presence::ScriptedWifiRadio> radio
        = std::make_shared<platform::presence::ScriptedWifiRadio>(true);
    Calls calls;
    FakeFirmwareWindow firmware{calls};
    velmor::Quillpad engine;
    // Follows the viewer made last; null until one is made.
    FakeViewer* viewer = nullptr;
    FakeFileOutput* output = nullptr;
    std::unique_ptr<shell::ControlWindow> controller;
    // Changes the parts before the controller is made.
    std::function<void(shell::ControllerParts&)> adjustParts;
};

} // namespace controllertest
