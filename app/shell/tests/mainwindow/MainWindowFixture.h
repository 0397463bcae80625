/*
 * Supplies the base class and fakes for tests that run a real main window without a device,
 * desktop or viewer. parts() gathers the fakes, a test may swap some of them, and makeWindow()
 * moves them into a window and initialises it. After that newScan() and reportDeviceState() feed
 * events in, and the test reads the effects from counters and lists in the fixture. The window
 * keeps pointers to fixture members and callbacks that use the fixture, so it has to be destroyed
 * before them.
 */
#pragma once

#include "presence/ScriptedPresence.h"
#include "shell/controller/ControlWindow.h"
#include "shell/mainwindow/MainWindow.h"
#include "shell/mainwindow/MainWindowToolBar.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestOutput.h"

#include "scans/store/ScanManager.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QUrl>

#include <chrono>
#include <memory>
#include <thread>

namespace mainwindowtest {

// The extension host as the main window meets it: it announces the
// extensions it holds as enabled and records what the window asks of it.
class FakeExtensionHost : public shell::ExtensionHost {
public:
    void setMainWindow(QWidget*) override { }
    void parseModules() override { }
    void unloadAll() override { }
    QList<updater::InstalledModule> failedModules() const override { return {}; }
    // The parameter hides the field of the same name, so this-> is needed.
    void setUiListener(shell::ExtensionUiListener* listener) override { this->listener = listener; }
    // Uses the listener without a check, so setUiListener() has to come first unless the list is
    // empty.
    void announceEnabledExtensions() override
    {
        for (const shell::ExtensionUiInfo& extension : enabled)
            listener->enableExtensionInUi(extension);
    }
    // Both lists grow together: the image at an index belongs to the id at the same index.
    void execute(const QString& id, const QImage& image) override
    {
        executed << id;
        executedImages << image;
    }

    // Fill this before makeWindow(), or call announceEnabledExtensions() again afterwards.
    QList<shell::ExtensionUiInfo> enabled;
    shell::ExtensionUiListener* listener = nullptr;
    QStringList executed;
    QList<QImage> executedImages;
};

// The viewer as far as the main window depends on it: loading an opened
// image makes the whole image the scan's selection, as the edit view does.
class SelectingViewer : public shell::Viewer, shell::ScanView, shell::EditView {
public:
    void setMode(shell::ViewerMode mode) override { m_mode = mode; }
    shell::ViewerMode currentMode() const override { return m_mode; }
    bool isVisible() const override { return false; }
    void showWindow(bool) override { }
    void applyFullscreen(bool) override { }
    void hide() override { }
    void close() override { }
    // One object plays the viewer and both of its views. The view bases are private, so outside
    // code reaches them only through these two methods.
    shell::ScanView& scanView() override { return *this; }
    shell::EditView& editView() override { return *this; }

    void readPainterType(bool) override { }
    void start() override { }
    void stop() override { }
    void liftOff() override { }
    void touchDown() override { }
    void resumeScanning() override { }
    void dismissScanMode() override { }
    void retranslateUi() override { }
    void initUi() override { }

    // The selection is kept in the process-wide ScanManager, not in this viewer.
    void setNewScan() override
    {
        pb_utilities::GenericLazySingleton<ScanManager>::instance()->updateImageSelectionSimple();
    }
    // Counted so that a test can tell one opening of the edit view from two.
    void initPixmapItem() override { ++editOpenings; }
    void setActiveSelectionVisualizer(const QRectF&) override { }
    void closeWithAccept() override { }
    void closeWithCancel() override { }
    bool isActive() const override { return false; }
    void refreshView() override { }

    int editOpenings = 0;

private:
    shell::ViewerMode m_mode = shell::ViewerMode::None;
};

// Fixes the title and lets a test choose the manual's address, while the style sheet is still the
// built-in one.
class TestSkin : public shell::MainWindowSkin {
public:
    QString windowTitle() const override { return QStringLiteral("Quillpad"); }
    QString styleSheet() const override { return m_builtIn->styleSheet(); }
    QString manualsLink() const override { return manuals; }
    QString errorsLink() const override { return QString(); }
    bool installSkin(const QString&) override { return false; }

    // Read afresh on each call, so a test may set it after the window is made.
    QString manuals;

private:
    std::unique_ptr<shell::MainWindowSkin> m_builtIn = shell::builtInSkin(QStringLiteral("Quillpad"));
};

// A main window over a controller with an engine of its own, a scripted
// Bluetooth stack, and recorders for the desktop and the extension host.
// The device state the status display follows is the test's to set.
class MainWindowFixture : public ::testing::Test {
protected:
    // Destroys the window while the engine, the host and the members its callbacks use still
    // exist.
    ~MainWindowFixture() override { window.reset(); }

    // Each call makes a new set and points skin at the new TestSkin. A test that replaces
    // made.skin destroys that object and must not use skin afterwards.
    shell::MainWindowParts parts()
    {
        shell::MainWindowParts made;
        made.controller.engine = &engine;
        // The viewer field stays null until the controller calls this. The controller owns the
        // viewer, and the fixture only keeps a pointer to look at it.
        made.controller.makeViewer = [this] {
            auto made = std::make_unique<SelectingViewer>();
            viewer = made.get();
            return made;
        };
        // The second part ignores its argument and sleeps 5 ms, so waits stay short however long a
        // caller asks for.
        made.controller.deviceParts = pb_statemachine::SharedData::Parts{presence,
            [](unsigned) { std::this_thread::sleep_for(std::chrono::milliseconds(5)); },
            {radio, QString::fromStdString((dir / "wifi-state").string()), [] { return false; }}};
        made.controller.engineDir = QString::fromStdString((dir / "engine").string());
        made.controller.tempDir = QString::fromStdString((dir / "temp").string());
        made.controller.firmwareDir = QString::fromStdString((dir / "program").string());
        auto madeSkin = std::make_unique<TestSkin>();
        // The pointer is taken before ownership moves on in the next line.
        skin = madeSkin.get();
        made.skin = std::move(madeSkin);
        made.desktop.hideDockIcon = [this] { ++dockHidden; };
        made.desktop.showDockIconAndActivate = [] {};
        made.desktop.setStaysOnTop = [](QWidget*, bool) {};
        made.desktop.openUrl = [this](const QUrl& url) { opened << url; };
        made.desktop.verticalScreenOffset = [] { return 0; };
        made.desktop.isHighDpi = [] { return false; };
        // Looks at the field on each call, so a later change reaches the window without new parts.
        made.deviceState = [this] { return deviceState; };
        return made;
    }

    void makeWindow(shell::MainWindowParts made)
    {
        shell::MainWindowArgs args;
        args.extensionHost = &host;
        args.windowTitle = QStringLiteral("Quillpad");
        window = std::make_unique<shell::MainWindow>(args, std::move(made));
        // Called after the assignment, so window is already set for anything that init() triggers.
        window->init();
    }

    void makeWindow() { makeWindow(parts()); }

    // A scan arrives the way an opened image file brings one.
    void newScan()
    {
        // Tests compare against this size, 400 by 560, so it has to change together with them.
        QImage page(400, 560, QImage::Format_ARGB32_Premultiplied);
        page.fill(QColor(250, 250, 245));
        const QString path = QString::fromStdString((dir / "page.png").string());
        // A failed ASSERT leaves only this helper, and the calling test goes on. Later scans
        // overwrite the same file.
        ASSERT_TRUE(page.save(path));
        window->controlWindow()->openImage(path);
    }

    // The controller reports a new device-connection state.
    void reportDeviceState(int state)
    {
        // The state is stored before the signal, because whoever handles the signal reads it back
        // through the deviceState callback.
        deviceState = state;
        emit window->controlWindow()->onDeviceStateChange();
    }

    testsupport::TempDir dir{"qp-mainwindow"};
    std::shared_ptr<platform::presence::ScriptedPresenceSource> presence
        = std::make_shared<platform::presence::ScriptedPresenceSource>();
    std::shared_ptr<platform::presence::ScriptedWifiRadio> radio
        = std::make_shared<platform::presence::ScriptedWifiRadio>(true);
    velmor::Quillpad engine;
    FakeExtensionHost host;
    TestSkin* skin = nullptr;
    SelectingViewer* viewer = nullptr;
    int deviceState = 1;
    int dockHidden = 0;
    QList<QUrl> opened;
    // Declared last, so it is also the first member to be destroyed.
    std::unique_ptr<shell::MainWindow> window;
};

} // namespace mainwindowtest
