/*
 * Forwards saving and text recognition to a file controller and passes its signals on to the
 * callbacks last set, skipping those left empty. saveAs() turns the same reports into a return
 * value: while m_savingAs holds a path, the image-saving reports that belong to it are kept from
 * the callbacks.
 */
#include "shell/controller/FileControllerOutput.h"

#include "ControllerLog.h"

#include "scans/output/FileController.h"
#include "scans/output/SaveThreadManager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

namespace shell {

FileControllerOutput::FileControllerOutput()
    : FileControllerOutput(std::make_unique<FileController>())
{
}

// A null controller is replaced by a new one, so m_controller is set from here until the
// destructor.
FileControllerOutput::FileControllerOutput(std::unique_ptr<FileController> controller)
    : m_controller(controller ? std::move(controller) : std::make_unique<FileController>())
{
    FileController* files = m_controller.get();
    connect(files, &FileController::processingDone, this, [this](const QString& path, int type) {
        if (m_reports.processingDone)
            m_reports.processingDone(path, type);
    });
    connect(files, &FileController::startFileProgress, this, [this](int type) {
        if (m_reports.startFileProgress)
            m_reports.startFileProgress(type);
    });
    connect(files, &FileController::processingFailed, this, [this](const QString& path, int type) {
        LOG4CPLUS_WARN(controllerLogger(),
            "Output file could not be written: \"" << path.toStdString() << "\" (" << type << ")");
        if (m_reports.processingFailed)
            m_reports.processingFailed(path, type);
    });
    connect(files, &FileController::imageSavingDone, this, &FileControllerOutput::onImageSavingDone);
    connect(files, &FileController::imageSavingFailed, this, &FileControllerOutput::onImageSavingFailed);
}

FileControllerOutput::~FileControllerOutput()
{
    // Disconnected first, so that a signal emitted while the controller is being destroyed no
    // longer reaches this half-destroyed object.
    m_controller->disconnect(this);
    m_controller.reset();
}

// The connected lambdas read m_reports when a signal arrives, so new callbacks take effect without
// connecting again.
void FileControllerOutput::setReports(FileOutputReports reports)
{
    m_reports = std::move(reports);
}

void FileControllerOutput::waitForAllRunningTasks()
{
    m_controller->waitForAllRunningTasks();
}

bool FileControllerOutput::isSaving() const
{
    return m_controller->saveThreadManager()->hasRunningThreads();
}

void FileControllerOutput::startProcessing(const QImage& image, const QString& basePath)
{
    m_controller->startProcessing(image, basePath);
}

void FileControllerOutput::cancelOcrTasks()
{
    m_controller->cancelOcrTasks();
}

void FileControllerOutput::setJpegQuality(int quality)
{
    m_controller->setJpegQuality(quality);
}

void FileControllerOutput::setPngQuality(int quality)
{
    m_controller->setPngQuality(quality);
}

bool FileControllerOutput::isRecognising() const
{
    return m_controller->isRecognising();
}

bool FileControllerOutput::saveAs(const QImage& image, const QString& path)
{
    if (!m_savingAs.isEmpty())
        return false; // one save-as at a time
    // The file controller writes on a thread (or through the OCR library);
    // while it does, its reports of this file are the save-as's own answer.
    m_savingAs = path;
    // The controller's answer alone is not enough: a regular file must also exist at the path
    // afterwards.
    const bool written = m_controller->saveAsAndWait(image, path) && QFileInfo(path).isFile();
    m_savingAs.clear();
    return written;
}

void FileControllerOutput::onImageSavingDone(const QString& path, int type)
{
    // A done report for another path, such as b.png while a.png is being saved, still goes to the
    // callback.
    if (!m_savingAs.isEmpty() && path == m_savingAs)
        return; // the waiting save-as reports it
    if (m_reports.imageSavingDone)
        m_reports.imageSavingDone(path, type);
}

// The failure signal names no file, so unlike a done report it cannot be matched by path.
void FileControllerOutput::onImageSavingFailed()
{
    // Only one save-as runs at a time, so a failure while one waits is its own.
    if (!m_savingAs.isEmpty())
        return;
    if (m_reports.imageSavingFailed)
        m_reports.imageSavingFailed();
}

} // namespace shell
