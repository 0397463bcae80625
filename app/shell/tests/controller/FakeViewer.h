/*
 * Replaces the controller's windows and file output with objects that note calls as short strings
 * and hold plain fields for the test to set or read. All fakes of one test can share a Calls list,
 * so the order between different windows can be checked too. They keep a reference to that list,
 * which therefore has to outlive them. Some functions leave no record, so an empty list does not
 * prove that nothing was called.
 */
#pragma once

#include "shell/controller/ControllerViews.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The windows as the controller sees them, recording every call in one list
// in the order made.
namespace controllertest {

using Calls = std::vector<std::string>;

// Records names only, without arguments. resumeScanning appears as "scan.scan", which is the text
// a test has to expect.
class FakeScanView : public shell::ScanView {
public:
    explicit FakeScanView(Calls& calls)
        : m_calls(calls)
    {
    }
    void readPainterType(bool) override { m_calls.push_back("scan.readPainterType"); }
    void start() override { m_calls.push_back("scan.start"); }
    void stop() override { m_calls.push_back("scan.stop"); }
    void liftOff() override { m_calls.push_back("scan.liftOff"); }
    void touchDown() override { m_calls.push_back("scan.touchDown"); }
    void resumeScanning() override { m_calls.push_back("scan.scan"); }
    void dismissScanMode() override { m_calls.push_back("scan.dismissScanMode"); }
    void retranslateUi() override { m_calls.push_back("scan.retranslateUi"); }
    void initUi() override { m_calls.push_back("scan.initUi"); }

private:
    Calls& m_calls;
};

class FakeEditView : public shell::EditView {
public:
    explicit FakeEditView(Calls& calls)
        : m_calls(calls)
    {
    }
    void setNewScan() override { m_calls.push_back("edit.setNewScan"); }
    void initPixmapItem() override { m_calls.push_back("edit.initPixmapItem"); }
    // The frame is kept apart from the list, so a test can check the selection's coordinates as
    // well as the order of calls.
    void setActiveSelectionVisualizer(const QRectF& selection) override
    {
        frame = selection;
        m_calls.push_back("edit.setActiveSelectionVisualizer");
    }
    void closeWithAccept() override
    {
        // Recorded before the report, so calls that the controller makes in reply come after this
        // one. Accept reports 0 and cancel reports 1; without onClose the closing is recorded and
        // nothing more happens.
        m_calls.push_back("edit.closeWithAccept");
        if (onClose)
            onClose(0);
    }
    void closeWithCancel() override
    {
        m_calls.push_back("edit.closeWithCancel");
        if (onClose)
            onClose(1);
    }
    bool isActive() const override { return active; }
    void retranslateUi() override { m_calls.push_back("edit.retranslateUi"); }
    void refreshView() override { m_calls.push_back("edit.refreshView"); }

    // Set by the test alone; opening or closing the view does not change it.
    bool active = false;
    QRectF frame;
    // The edit view's report of its close reason.
    std::function<void(int)> onClose;

private:
    Calls& m_calls;
};

class FakeViewer : public shell::Viewer {
public:
    explicit FakeViewer(Calls& calls)
        : scan(calls)
        , edit(calls)
        , m_calls(calls)
    {
    }
    void setMode(shell::ViewerMode mode) override
    {
        // The mode is stored for currentMode and also recorded as the number of its enum value, so
        // reordering the enum changes the expected strings.
        current = mode;
        m_calls.push_back("viewer.setMode(" + std::to_string(static_cast<int>(mode)) + ")");
    }
    shell::ViewerMode currentMode() const override { return current; }
    bool isVisible() const override { return visible; }
    void showWindow(bool) override
    {
        visible = true;
        m_calls.push_back("viewer.showWindow");
    }
    void applyFullscreen(bool) override { }
    void hide() override
    {
        visible = false;
        m_calls.push_back("viewer.hide");
    }
    // Makes the window invisible like hide, but leaves no record.
    void close() override { visible = false; }
    shell::ScanView& scanView() override { return scan; }
    shell::EditView& editView() override { return edit; }
    void setReports(shell::ViewerReports given) override { reports = std::move(given); }

    FakeScanView scan;
    FakeEditView edit;
    shell::ViewerMode current = shell::ViewerMode::None;
    bool visible = false;
    // What the controller asked the views to report to.
    shell::ViewerReports reports;

private:
    Calls& m_calls;
};

// The result is part of the record, as in "firmware.finish(1)". Progress is dropped, so a test
// cannot see it in the list.
class FakeFirmwareWindow : public shell::FirmwareWindow {
public:
    explicit FakeFirmwareWindow(Calls& calls)
        : m_calls(calls)
    {
    }
    void start() override { m_calls.push_back("firmware.start"); }
    void finish(int result) override { m_calls.push_back("firmware.finish(" + std::to_string(result) + ")"); }
    void setProgress(int) override { }

private:
    Calls& m_calls;
};

} // namespace controllertest

namespace controllertest {

// File output that writes image files itself, or fails when told to.
class FakeFileOutput : public shell::FileOutput {
public:
    explicit FakeFileOutput(Calls& calls)
        : m_calls(calls)
    {
    }
    void waitForAllRunningTasks() override { m_calls.push_back("output.wait"); }
    bool isSaving() const override { return saving; }
    void startProcessing(const QImage& image, const QString& basePath) override
    {
        // Only the path and the size are kept, one entry per call in both lists, so equal indexes
        // belong together.
        processedBasePaths.push_back(basePath.toStdString());
        processedSizes.push_back(image.size());
        m_calls.push_back("output.startProcessing");
    }
    void cancelOcrTasks() override { m_calls.push_back("output.cancelOcrTasks"); }
    void setJpegQuality(int quality) override { jpegQuality = quality; }
    void setPngQuality(int) override { }
    bool saveAs(const QImage& image, const QString& path) override
    {
        m_calls.push_back("output.saveAs");
        // The attempt is recorded even if it fails. With failSaving set, the && stops before
        // anything is written. A null format lets Qt choose it by the file suffix.
        return !failSaving && image.save(path, nullptr, jpegQuality);
    }

    void setReports(shell::FileOutputReports given) override { reports = std::move(given); }
    bool isRecognising() const override { return recognising; }

    bool failSaving = false;
    // In QImage::save, -1 stands for the default quality, which applies until the controller sets
    // one.
    int jpegQuality = -1;
    bool recognising = false;
    bool saving = false;
    std::vector<std::string> processedBasePaths;
    std::vector<QSize> processedSizes;
    shell::FileOutputReports reports;

private:
    Calls& m_calls;
};

} // namespace controllertest
