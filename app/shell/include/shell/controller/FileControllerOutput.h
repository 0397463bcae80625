#pragma once

#include "shell/controller/ControllerViews.h"

#include <QObject>
#include <QString>

#include <memory>

class FileController;

namespace shell {

// The controller's file output over the scan store's file controller. The
// images, the image-only PDF and the recognised formats of a scan are
// written on the file controller's threads and reported as they are done;
// a save-as waits until its one file is complete (or has failed), so that
// the controller reports success only for a file that is really there.
// Main thread only.
class FileControllerOutput : public QObject, public FileOutput {
    Q_OBJECT
public:
    // Over a file controller of its own.
    FileControllerOutput();
    explicit FileControllerOutput(std::unique_ptr<FileController> controller);
    // Waits for running image saves (the file controller's end does).
    ~FileControllerOutput() override;

    void setReports(FileOutputReports reports) override;
    void waitForAllRunningTasks() override;
    bool isSaving() const override;
    void startProcessing(const QImage& image, const QString& basePath) override;
    void cancelOcrTasks() override;
    void setJpegQuality(int quality) override;
    void setPngQuality(int quality) override;
    bool saveAs(const QImage& image, const QString& path) override;
    bool isRecognising() const override;

    FileController& fileController() { return *m_controller; }

private:
    void onImageSavingDone(const QString& path, int type);
    void onImageSavingFailed();

    std::unique_ptr<FileController> m_controller;
    FileOutputReports m_reports;
    // The file a save-as waits for, and how it ended.
    QString m_savingAs;
};

} // namespace shell
