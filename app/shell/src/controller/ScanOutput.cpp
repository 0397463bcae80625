/*
 * Turns an accepted selection into output files in a preview folder and serves saves and clipboard
 * copies. handOff picks the base path, releases the saves still waiting and starts file output,
 * whose reports come back through the callbacks set in prepare. saveAs either finishes at once or
 * queues the request while recognition runs; both ways end in finishSaveAs, which copies the
 * preview's output or renders the selection again. prepare has to run before the first scan, since
 * it sets the base path that stays in use when scan history is off.
 */
#include "ScanOutput.h"

#include "ControllerLog.h"
#include "shell/controller/ControllerTables.h"
#include "shell/controller/SafeSave.h"

#include "scans/output/Clipboard.h"
#include "scans/output/HtmlCopy.h"
#include "scans/store/ScanManager.h"
#include "services/text/FileNames.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

namespace shell {

ScanOutput::ScanOutput(
    std::unique_ptr<FileOutput> fileOutput, ScanManager& store, QString tempDir, QObject* parent)
    : QObject(parent)
    , m_fileOutput(std::move(fileOutput))
    , m_store(store)
    , m_tempDir(std::move(tempDir))
{
}

ScanOutput::~ScanOutput() = default;

// The reports are emptied before the reset, because image saves that end while it waits would
// otherwise still call back here. The notice has to come before it too, as the reset blocks. A
// second call finds no file output and does nothing.
void ScanOutput::finish(const std::function<void(const QString& notice)>& showClosingNotice)
{
    if (!m_fileOutput)
        return;
    m_fileOutput->setReports({});
    if (m_fileOutput->isSaving() && showClosingNotice)
        showClosingNotice(QCoreApplication::translate(
            "shell::ControlWindow", "Application will be closed in a few seconds"));
    m_fileOutput.reset(); // waits for running image saves
}

QString ScanOutput::saveWorkFolder() const
{
    return QDir(m_tempDir).absoluteFilePath(QStringLiteral("Saving"));
}

QString ScanOutput::previewRoot() const
{
    return QDir(m_tempDir).absoluteFilePath(QStringLiteral("FilePreview_"));
}

void ScanOutput::prepare()
{
    if (!QDir(m_tempDir).exists())
        QDir().mkdir(m_tempDir);
    // What a save cut short by a crash left behind.
    removeLeftoverSaves(saveWorkFolder());
    // Each setting is one name inside the preview folder, whatever an
    // imported settings file holds.
    const pb_utilities::ConfigUi config;
    // With "scans" as directory and "p1" as prefix this ends in FilePreview_/scans/p1; an output's
    // suffix is added to it later, as in saveAs.
    m_basePath = previewRoot() + QDir::separator() + Utilities::safeFileName(config.scansDirectory())
        + QDir::separator() + Utilities::safeFileName(config.filenamePrefix());
    if (m_fileOutput)
        m_fileOutput->setReports({[this](const QString& path, int type) { processingDone(path, type); },
            [this](const QString& path, int type) { processingFailed(path, type); },
            [this](const QString&, int) { imageSavingDone(); }, [this] { imageSavingFailed(); },
            [this](int type) { emit startFileProgress(type); }});
}

// Moves the base path on to the next scan's name and stores that name in the settings, where
// handOff and the next call read it again. With history off neither the settings nor m_basePath
// change, so the new scan writes under the name already in use.
void ScanOutput::prepareBasePath()
{
    pb_utilities::ConfigUi config;
    QString folder = Utilities::safeFileName(config.scansDirectory());
    const bool history = config.get(configUi::enableScanHistory, true).toBool();
    if (!history) {
        QDir().mkpath(previewRoot() + QDir::separator() + folder);
        return;
    }
    QString prefix = Utilities::safeFileName(config.filenamePrefix());
    const bool fresh = Utilities::nextScanFileName(prefix, folder, true);
    config.set(configUi::filenamePrefix, prefix);
    config.set(configUi::scansDirectory, folder);
    // Without a fresh name the whole preview folder goes, earlier scans included, so that no older
    // files share the name about to be used.
    if (!fresh) {
        Utilities::deleteRecursive(previewRoot());
        QDir().mkpath(previewRoot());
    }
    const QString folderPath = previewRoot() + QDir::separator() + folder;
    QDir().mkpath(folderPath);
    m_basePath = QDir(folderPath).absolutePath() + QDir::separator() + prefix;
}

// prepareBasePath runs first, because the prefix sent with clearPreview is read back from the
// settings it updates. The old text is dropped even without file output, so copyTextToClipboard
// does not hand out an earlier scan's text.
void ScanOutput::handOff(const QImage& selection)
{
    prepareBasePath();
    const pb_utilities::ConfigUi config;
    emit clearPreview(Utilities::safeFileName(config.filenamePrefix()));
    m_ocrText.clear();
    if (!m_fileOutput)
        return;
    // What the cancelled recognition would have written never comes.
    saveWaitingFiles(true);
    m_fileOutput->cancelOcrTasks();
    m_previewQualities = {config.jpegQuality(), config.pngQuality()};
    m_fileOutput->setJpegQuality(m_previewQualities.first);
    m_fileOutput->setPngQuality(m_previewQualities.second);
    m_fileOutput->startProcessing(selection, m_basePath);
}

void ScanOutput::reprocess()
{
    if (!m_store.isScanAvailable())
        return;
    emit newScanImage();
    handOff(m_store.getImageSelection());
}

// The text is read before newFormatAvailable goes out, so a receiver that asks for ocrText already
// gets the new one. Each finished output may also be the one a queued save waits for.
void ScanOutput::processingDone(const QString& path, int type)
{
    constexpr int kPlainText = 4;
    if (type == kPlainText) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m_ocrText.clear();
            QTextStream in(&file);
            while (!in.atEnd())
                m_ocrText += in.readLine() + QLatin1Char('\n');
            logOcrStatistics();
        }
    }
    emit newFormatAvailable(path, type);
    saveWaitingFiles(false);
}

// The failed output can be the last that recognition had to give. A save waiting for it is then
// released here, and finishSaveAs renders it anew because the candidate does not exist.
void ScanOutput::processingFailed(const QString& /*path*/, int /*type*/)
{
    saveWaitingFiles(false);
}

void ScanOutput::logOcrStatistics()
{
    if (!Logging::Secret::measurementEnabled)
        return;
    const pb_utilities::ConfigGlobal machine;
    const OcrTextStatistics statistics = ocrTextStatistics(m_ocrText);
    LOG_MEASUREMENT("OCR", "Active OCR:", machine.activeOcr(), machine.activeOcrVersion());
    LOG_MEASUREMENT("OCR", "Enabled languages:", pb_utilities::ConfigUi().ocrLanguages());
    LOG_MEASUREMENT("OCR", "Word count:", statistics.words);
    LOG_MEASUREMENT("OCR", "Character count (no whitespaces):", statistics.charactersWithoutWhiteSpace);
    LOG_MEASUREMENT("OCR", "Character count (no whitespaces and punctuation):",
        statistics.charactersWithoutWhiteSpaceOrPunctuation);
}

void ScanOutput::imageSavingDone()
{
    emit showIntegratedMessage(
        QCoreApplication::translate("shell::ControlWindow", "Saving successful"), false, false);
}

void ScanOutput::imageSavingFailed()
{
    emit showIntegratedMessage(
        QCoreApplication::translate("shell::ControlWindow", "Saving failed"), false, false);
}

void ScanOutput::saveAs(const QString& fileName)
{
    emit showIntegratedMessage(
        QCoreApplication::translate("shell::ControlWindow", "Saving..."), false, false);
    // suffix() is the part after the last dot: with a base path ending in p1, saving as
    // report.final.txt looks for p1.txt.
    const QString candidate = m_basePath + QLatin1Char('.') + QFileInfo(fileName).suffix();
    // While recognition runs its output is still to come: the save waits for
    // it instead of holding the window (and a second recognition) up.
    if (!QFileInfo::exists(candidate) && m_fileOutput && m_fileOutput->isRecognising()) {
        LOG4CPLUS_INFO(
            controllerLogger(), "Saving at \"" << fileName.toStdString() << "\" once recognition ends");
        m_waitingSaves.append({fileName, candidate});
        return;
    }
    finishSaveAs(fileName, candidate);
}

bool ScanOutput::isCurrentOutput(const QString& candidate) const
{
    if (!QFileInfo::exists(candidate))
        return false;
    // The images are made with the quality settings: one made before they
    // changed is not what a save now would write.
    const QString suffix = QFileInfo(candidate).suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("png"))
        return true;
    const pb_utilities::ConfigUi config;
    // Both qualities count for either format: with images made at 80 and 50, raising the JPEG
    // setting to 90 makes the preview's png out of date as well.
    return m_previewQualities == qMakePair(config.jpegQuality(), config.pngQuality());
}

void ScanOutput::saveWaitingFiles(bool all)
{
    const bool recognising = m_fileOutput && m_fileOutput->isRecognising();
    // The list is emptied before the loop, which runs over its own copy, because finishSaveAs
    // emits signals whose receivers may call saveAs and append to it. With a txt and a pdf
    // waiting, recognition running and just the txt written, the txt is saved and the pdf goes
    // back on the list.
    const QList<QPair<QString, QString>> waiting = m_waitingSaves;
    m_waitingSaves.clear();
    for (const auto& [fileName, candidate] : waiting) {
        if (all || !recognising || QFileInfo::exists(candidate))
            finishSaveAs(fileName, candidate);
        else
            m_waitingSaves.append({fileName, candidate});
    }
}

// A current candidate is copied. Otherwise, with file output present, the selection is rendered
// into the work folder and then takes the place of the user's file. With neither, or with a null
// selection, saved stays false and the failure is reported.
void ScanOutput::finishSaveAs(const QString& fileName, const QString& candidate)
{
    // The user's existing file is replaced only by a complete new one.
    QString error;
    bool diskFull = false;
    bool saved = false;
    // A page carries its pictures beside it under its own name, never a
    // reference into the preview, which the next scan replaces.
    const bool page = QFileInfo(fileName).suffix().compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
    if (isCurrentOutput(candidate)) {
        saved = page ? scans::copyHtmlWithPictures(candidate, fileName, nullptr, &error)
                     : copyFileSafely(candidate, fileName, &error, &diskFull);
    } else if (m_fileOutput) {
        const QImage selection = m_store.getImageSelection();
        const pb_utilities::ConfigUi config;
        m_fileOutput->setJpegQuality(config.jpegQuality());
        m_fileOutput->setPngQuality(config.pngQuality());
        SafeCopy copy;
        // For a page the copy step of the replacement has to bring the pictures along; for other
        // kinds of file copy stays empty.
        if (page)
            copy = [](const QString& written, const QString& target, QString* why) {
                QStringList pictures;
                const bool copied = scans::copyHtmlWithPictures(written, target, &pictures, why);
                for (const QString& picture : pictures)
                    QFile::remove(picture); // the written page's own, in the work folder
                return copied;
            };
        saved = !selection.isNull()
            && replaceFileSafely(
                fileName, saveWorkFolder(),
                [&](const QString& path) { return m_fileOutput->saveAs(selection, path); }, &error, &diskFull,
                copy);
    }
    // The folder is remembered whether or not the save worked.
    pb_utilities::ConfigUi().set(configUi::savePath, QFileInfo(fileName).absolutePath());
    if (saved) {
        // Adds the user's write permission to whatever permissions the file ended up with, keeping
        // the others.
        QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteUser);
        LOG4CPLUS_INFO(
            controllerLogger(), "File was successfully saved at: \"" << fileName.toStdString() << "\"");
        emit showIntegratedMessage(
            QCoreApplication::translate("shell::ControlWindow", "Saving successful"), false, false);
    } else {
        LOG4CPLUS_WARN(controllerLogger(),
            "File could not be saved at: \"" << fileName.toStdString() << "\" " << error.toStdString());
        emit showIntegratedMessage(diskFull
                ? QCoreApplication::translate("shell::ControlWindow",
                    "Saving failed: the disk is full. Free some space or choose another folder.")
                : QCoreApplication::translate("shell::ControlWindow", "Saving failed"),
            false, false);
    }
}

void ScanOutput::copySelectionToClipboard()
{
    LOG4CPLUS_INFO(controllerLogger(), "In ControlWindow::copySelectionToClipboard()");
    // Fetched before the store is asked to reduce its memory; the store's state after that decides
    // whether the image goes to the clipboard or outOfMemory is emitted.
    const QImage selection = m_store.getImageSelection();
    m_store.reduceMemoryConsumption(true, false);
    if (!m_store.isMemoryOk()) {
        emit outOfMemory();
        return;
    }
    Filer::Clipboard::copyImage(selection);
}

void ScanOutput::copyTextToClipboard()
{
    LOG4CPLUS_INFO(controllerLogger(), "In ControlWindow::copyTxtToClipboard()");
    LOG_MEASUREMENT("Application", "Copy txt to clipboard");
    Filer::Clipboard::copyText(m_ocrText);
}

void ScanOutput::removeTempFiles()
{
    // Not recursive: QDir::Files leaves out the Saving and FilePreview_ folders, so what they hold
    // stays.
    QDir temp(m_tempDir);
    if (!temp.exists())
        return;
    for (const QString& name : temp.entryList(QDir::Files))
        temp.remove(name);
}

} // namespace shell
