/*
 * Gives each test a scripted OCR dispatcher and a file controller that is built on first use, with
 * the controller's signals appended to the fixture's lists. SetUp() installs the dispatcher before
 * any controller exists, settle() lets the work finish, and TearDown() removes the controller
 * before the dispatcher.
 */
#include "FileControllerFixture.h"

#include "ocrgate/OcrDispatcher.h"

#include <QCoreApplication>
#include <QProcess>

void FileControllerFixture::SetUp()
{
    auto ocr = std::make_unique<ScriptedOcrDispatcher>();
    // Taken before the move: install() receives the ownership, and this plain pointer is how tests
    // reach the script afterwards.
    m_ocr = ocr.get();
    OcrDispatcher::install(std::move(ocr));
}

// The recording lists are declared after m_controller and would be destroyed before it, so the
// controller is reset here while they still exist.
void FileControllerFixture::TearDown()
{
    // The controller ends the dispatcher with itself.
    m_controller.reset();
    // Also covers a test that never called controller() and so still has its dispatcher installed.
    OcrDispatcher::destroy();
    m_ocr = nullptr;
}

FileController& FileControllerFixture::controller()
{
    if (!m_controller) {
        m_controller = std::make_unique<FileController>();
        FileController* c = m_controller.get();
        QObject::connect(c, &FileController::startFileProgress, [this](int type) { m_progress << type; });
        QObject::connect(c, &FileController::processingDone,
            [this](const QString& file, int kind) { m_processed << qMakePair(file, kind); });
        QObject::connect(c, &FileController::imageSavingDone,
            [this](const QString& file, int type) { m_saved << qMakePair(file, type); });
        QObject::connect(c, &FileController::imageSavingFailed, [this] { ++m_savingFailed; });
        QObject::connect(c, &FileController::processingFailed,
            [this](const QString& file, int kind) { m_processingFailed << qMakePair(file, kind); });
    }
    return *m_controller;
}

QString FileControllerFixture::path(const QString& name) const
{
    return QString::fromStdString(m_folder.path().string()) + QLatin1Char('/') + name;
}

QImage FileControllerFixture::scan(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return image;
}

void FileControllerFixture::settle()
{
    controller().waitForAllRunningTasks();
    // Scripted OCR tasks finish from the event loop.
    QCoreApplication::processEvents();
    // Picks up events that became pending during the first pass.
    QCoreApplication::processEvents();
}

QString pdfInfo(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
