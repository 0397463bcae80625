/*
 * Turns one scan into a set of output files, some through the OCR dispatcher and some through
 * saver threads, and reports each by signal. Ids of accepted OCR tasks sit in a pending set, and a
 * finished task that is not in it is ignored. Save-as jobs share both routes but are marked, by
 * task id or by a special type value, so that they end in the save-as signals instead of the
 * processing ones. Results arrive after the starting call has returned, except in the waiting
 * variant, which spins an event loop.
 */
#include "scans/output/FileController.h"

#include "scans/output/SaveThreadManager.h"

#include "HtmlImageReferences.h"

#include "ocrgate/OcrDispatcher.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

// Deletes an output left by an earlier run, read-only ones included.
void removeEarlierOutput(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
}

} // namespace

FileController::FileController(QObject* parent)
    : QObject(parent)
    , m_saveThreads(new SaveThreadManager(this))
{
    m_suffixOfFormat = {{Ocr::Format_Text, QStringLiteral("txt")}, {Ocr::Format_Doc, QStringLiteral("doc")},
        {Ocr::Format_Html, QStringLiteral("html")}, {Ocr::Format_Pdf, QStringLiteral("pdf")},
        {Ocr::Format_Xls, QStringLiteral("xls")}, {Ocr::Format_Xml, QStringLiteral("xml")},
        {Ocr::Format_Xlsx, QStringLiteral("xlsx")}};
    // The reverse table is derived from the forward one, so a new format needs its suffix entered
    // only once.
    for (auto it = m_suffixOfFormat.cbegin(); it != m_suffixOfFormat.cend(); ++it)
        m_formatOfSuffix.insert(it.value(), it.key());
    // HTML has no entry, so it is produced without start, done or failed signals. Xls and Xlsx
    // both map to Excel, so a task with both reports that kind once for each.
    m_kindOfFormat
        = {{Ocr::Format_Text, SupportedFileFormat_Text}, {Ocr::Format_Doc, SupportedFileFormat_Doc},
            {Ocr::Format_Pdf, SupportedFileFormat_Pdf}, {Ocr::Format_Xls, SupportedFileFormat_Excel},
            {Ocr::Format_Xml, SupportedFileFormat_Xml}, {Ocr::Format_Xlsx, SupportedFileFormat_Excel}};

    OcrDispatcher* ocr = OcrDispatcher::getInstance();
    // Both signals end in the same slot; ocrDone removes the id at the first report, so a second
    // one for the same task does nothing.
    connect(ocr, &OcrDispatcher::signalTaskFinishedExtensions, this, &FileController::ocrDone);
    connect(ocr, &OcrDispatcher::signalTaskFinishedMain, this, &FileController::ocrDone);
    connect(m_saveThreads, &SaveThreadManager::done, this, &FileController::onSavingDone);
    connect(m_saveThreads, &SaveThreadManager::failed, this, &FileController::onSavingFailed);
}

FileController::~FileController()
{
    // The savers finish while this object is still whole; what they report
    // now has no receiver.
    m_saveThreads->disconnect(this);
    m_saveThreads->waitForAllRunningTasks();
    OcrDispatcher::getInstance();
    OcrDispatcher::destroy();
}

void FileController::startProcessing(const QImage& inImage, const QString& tempFileBase)
{
    // Tasks sent for an earlier scan lose their ids here, so their late results are dropped by
    // ocrDone.
    m_pendingTasks.clear();
    QMap<Ocr::EFormat, QString> outputs;
    const QList<Ocr::EFormat> formats = getOcrFormats();
    for (Ocr::EFormat format : formats) {
        // A base of "/tmp/a" with the text format gives "/tmp/a.txt". The old file is deleted
        // first, so it cannot pass for output of this run.
        const QString path = tempFileBase + QLatin1Char('.') + m_suffixOfFormat.value(format);
        removeEarlierOutput(path);
        outputs.insert(format, path);
    }
    sendOcrTasks(inImage, outputs);

    // The start signal goes out before the job is queued, so it cannot come after the job's own
    // done or failed signal.
    emit startFileProgress(SupportedFileFormat_Jpeg);
    m_saveThreads->saveImage(
        tempFileBase + QStringLiteral(".jpg"), inImage, SupportedFileFormat_Jpeg, m_jpegQuality);
    emit startFileProgress(SupportedFileFormat_Png);
    m_saveThreads->saveImage(
        tempFileBase + QStringLiteral(".png"), inImage, SupportedFileFormat_Png, m_pngQuality);
    // When the OCR library makes PDFs, its task already writes to this same ".pdf" path, so the
    // plain image PDF is only a substitute.
    if (!formats.contains(Ocr::Format_Pdf)) {
        emit startFileProgress(SupportedFileFormat_Pdf);
        m_saveThreads->saveImage(
            tempFileBase + QStringLiteral(".pdf"), inImage, SupportedFileFormat_Pdf, m_jpegQuality);
    }
}

// Sends one task that may cover several formats, each with its own path. Only an accepted task
// enters the pending set, but its identifier is returned either way, and saveAs reads -1 as a
// refusal. With announce set, a start signal goes out for each format that has a kind.
int FileController::sendTask(
    const QImage& image, const QMap<Ocr::EFormat, QString>& formatPaths, bool announce, OcrTask* sent)
{
    OcrTask task(image, formatPaths, Ocr::Priority_Normal);
    const bool accepted = OcrDispatcher::getInstance()->sendTask(task, false);
    // The copy is filled after the dispatcher call and even for a refused task; cancelOcrTasks
    // later asks it how the save ended.
    if (sent != nullptr)
        *sent = task;
    if (accepted) {
        if (announce)
            for (auto it = formatPaths.cbegin(); it != formatPaths.cend(); ++it)
                if (m_kindOfFormat.contains(it.key()))
                    emit startFileProgress(m_kindOfFormat.value(it.key()));
        m_pendingTasks.insert(task.getIdentifier());
    }
    return task.getIdentifier();
}

int FileController::sendOcrTasks(const QImage& image, const QMap<Ocr::EFormat, QString>& formatPaths)
{
    return sendTask(image, formatPaths, true);
}

int FileController::sendOcrTask(const QImage& image, Ocr::EFormat format, const QString& path)
{
    return sendTask(image, {{format, path}}, false);
}

// The suffix is compared in lower case: "Scan.PDF" gives Format_Pdf, while "scan.jpg" or a name
// without a suffix gives Format_None.
Ocr::EFormat FileController::formatForSuffix(const QString& path) const
{
    return m_formatOfSuffix.value(QFileInfo(path).suffix().toLower(), Ocr::Format_None);
}

// True means only that the save was started; the outcome follows through saveAsFinished.
bool FileController::saveAs(const QImage& image, const QString& path)
{
    const Ocr::EFormat format = formatForSuffix(path);
    // Suffixes without an OCR format go to the image saver, and so does PDF when the library
    // cannot produce it. The special type tells onSavingDone and onSavingFailed that this is a
    // save-as.
    if (format == Ocr::Format_None
        || (format == Ocr::Format_Pdf && !getOcrFormats().contains(Ocr::Format_Pdf))) {
        m_saveThreads->saveImage(path, image, kSaveAsImageType, m_jpegQuality);
        return true;
    }
    m_saveAsTask = sendTask(image, {{format, path}}, false, &m_saveAs);
    return m_saveAsTask != -1;
}

// Runs saveAs and blocks in a nested event loop until saveAsFinished names the same path. The
// watch is connected before the save starts, so a report sent while saveAs is still running is
// caught too.
bool FileController::saveAsAndWait(const QImage& image, const QString& path)
{
    bool settled = false;
    bool written = false;
    QEventLoop loop;
    const QMetaObject::Connection watch
        = connect(this, &FileController::saveAsFinished, &loop, [&](const QString& file, bool ok) {
              // Another save may finish while this one is waiting; its report must not end the
              // wait.
              if (file != path)
                  return;
              settled = true;
              written = ok;
              loop.quit();
          });
    if (!saveAs(image, path)) {
        disconnect(watch);
        return false;
    }
    // If the report has already come, quit() was called on a loop not yet running and exec() would
    // wait for a second report. User input is held back during the wait, while other events are
    // still handled.
    if (!settled)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(watch);
    return written;
}

// JPEG, PNG and PDF are listed whatever the OCR library offers, because startProcessing can have
// the saver threads write them; the rest depend on the library's format mask.
SupportedFileFormats FileController::getSupportedFileFormats() const
{
    SupportedFileFormats kinds{SupportedFileFormat_Jpeg, SupportedFileFormat_Png, SupportedFileFormat_Pdf};
    const int mask = OcrDispatcher::getInstance()->getSupportedFormats();
    const std::pair<int, SupportedFileFormat> offered[]
        = {{Ocr::Format_Doc, SupportedFileFormat_Doc}, {Ocr::Format_Text, SupportedFileFormat_Text},
            {Ocr::Format_Xls, SupportedFileFormat_Excel}, {Ocr::Format_Xml, SupportedFileFormat_Xml}};
    for (const auto& [bit, kind] : offered)
        if ((mask & bit) != 0)
            kinds << kind;
    return kinds;
}

QList<Ocr::EFormat> FileController::getOcrFormats() const
{
    const int mask = OcrDispatcher::getInstance()->getSupportedFormats();
    QList<Ocr::EFormat> formats;
    for (auto it = m_suffixOfFormat.cbegin(); it != m_suffixOfFormat.cend(); ++it)
        if ((mask & it.key()) != 0)
            formats << it.key();
    return formats;
}

int FileController::getOcrFormatMask() const
{
    return OcrDispatcher::getInstance()->getSupportedFormats() & Ocr::kAllFormats;
}

void FileController::waitForAllRunningTasks()
{
    m_saveThreads->waitForAllRunningTasks();
}

void FileController::saveImage(const QString& path, const QImage& image, int type, int quality)
{
    m_saveThreads->saveImage(path, image, type, quality);
}

void FileController::cancelOcrTasks()
{
    OcrDispatcher::getInstance()->clearAllTasks();
    // Must be worked out before the pending set is cleared, or the save-as would look as if it
    // were not running.
    const bool saving = m_saveAsTask != -1 && m_pendingTasks.contains(m_saveAsTask);
    m_pendingTasks.clear();
    if (!saving)
        return;
    // A save the user asked for is not lost without a word: one the
    // dispatcher dropped has failed; one it is reading goes on and reports.
    if (m_saveAs.isFinished() && m_saveAs.getOcrResult().isEmpty()) {
        // Reset before reporting, so a slot that reacts to the signals finds no save-as task open.
        m_saveAsTask = -1;
        reportSaveAs(m_saveAs);
    } else {
        // The id goes back into the set so that ocrDone accepts the task's later report.
        m_pendingTasks.insert(m_saveAsTask);
    }
}

// Sends two signals for each requested path: the general saving result, and saveAsFinished with
// the path, which saveAsAndWait listens for.
void FileController::reportSaveAs(const OcrTask& task)
{
    // Written means reported by the library and there: a file left at the
    // path by an earlier save says nothing about this one.
    const QMap<Ocr::EFormat, OcrResult> written = task.getOcrResult();
    const QMap<Ocr::EFormat, QString> paths = task.getFormatPathMap();
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const bool ok = written.contains(it.key()) && QFileInfo::exists(it.value());
        if (ok)
            emit imageSavingDone(it.value(), kSaveAsOcrType);
        else
            emit imageSavingFailed();
        emit saveAsFinished(it.value(), ok);
    }
}

void FileController::ocrDone(const OcrTask& task)
{
    // remove() is both test and claim: it is false for tasks that were cancelled, replaced by a
    // new scan, already reported or sent by someone else.
    if (!m_pendingTasks.remove(task.getIdentifier()))
        return;
    // A save-as stops here, so it sends no processing signals and HTML saved this way keeps its
    // image references as the library wrote them.
    if (task.getIdentifier() == m_saveAsTask) {
        m_saveAsTask = -1;
        reportSaveAs(task);
        return;
    }
    const QMap<Ocr::EFormat, OcrResult> results = task.getOcrResult();
    // An output the library could not write would otherwise leave its
    // progress running for ever.
    const QMap<Ocr::EFormat, QString> requested = task.getFormatPathMap();
    for (auto it = requested.cbegin(); it != requested.cend(); ++it)
        if (!results.contains(it.key()) && m_kindOfFormat.contains(it.key()))
            emit processingFailed(it.value(), m_kindOfFormat.value(it.key()));
    for (auto it = results.cbegin(); it != results.cend(); ++it) {
        const QString path = it.value().getPathToFile();
        const Ocr::EFormat format = it.value().getFormat();
        if (m_kindOfFormat.contains(format))
            emit processingDone(path, m_kindOfFormat.value(format));
        if (format == Ocr::Format_Html)
            rewriteHtmlImageReferences(path);
    }
}

// Makes the page's image references absolute, in place. QSaveFile replaces the file only at
// commit(), so an early return leaves the old page as it was.
bool FileController::rewriteHtmlImageReferences(const QString& htmlPath)
{
    QFile input(htmlPath);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return false;
    // Closed before the replacement, since on Windows a file that is held open may refuse to be
    // replaced.
    input.close();
    const QString folder
        = QUrl::fromLocalFile(QFileInfo(htmlPath).absolutePath()).toString(QUrl::FullyEncoded);
    const QByteArray utf8 = scans::withImagesIn(bytes, folder);

    QSaveFile output(htmlPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(utf8) != utf8.size())
        return false;
    return output.commit();
}

void FileController::onSavingDone(const QString& path, int type)
{
    // The type value tells the two uses apart: kSaveAsImageType belongs to a save-as, and other
    // values are passed on as the kind of output.
    if (type == kSaveAsImageType) {
        emit imageSavingDone(path, kSaveAsImageType);
        emit saveAsFinished(path, true);
    } else {
        emit processingDone(path, type);
    }
}

void FileController::onSavingFailed(const QString& path, int type)
{
    if (type == kSaveAsImageType) {
        emit imageSavingFailed();
        emit saveAsFinished(path, false);
    } else {
        emit processingFailed(path, type);
    }
}
