/*
 * Writes a scan as a JPEG and, where OCR is available, as a document into two sub-folders of the
 * chosen folder. Control runs from execute through copyImage to copyDoc, which may hand a task to
 * the OCR dispatcher and return; slotOcrFinished then ends the run later. The task, the document's
 * path and the connection are kept as members for that second half. The outcome is reported
 * through done or failed, except when no client is found, which execute reports itself.
 */
#include "dropbox/DropboxPlugin.h"

#include "dropbox/DropboxNames.h"
#include "dropbox/DropboxSettings.h"

#include "handoff/CommandRunner.h"
#include "logbook/xLog.h"
#include "ocrgate/OcrDispatcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

using namespace Dropbox;

// Both begin and end with a slash, since execute appends them to the folder and the file name
// follows directly.
const QString DropboxPlugin::s_imgPath = QStringLiteral("/images/");
const QString DropboxPlugin::s_docPath = QStringLiteral("/docs/");

namespace {
// The text must be marked with QT_TRANSLATE_NOOP in the DropboxPlugin context, or tr finds no
// translation. The name goes in after translation, so translated texts must keep the "%0".
QString withService(const char* text)
{
    return DropboxPlugin::tr(text).replace(QLatin1String("%0"), QLatin1String(kServiceName));
}
xLog::Streamer debug()
{
    return xLog::debug(QLatin1String(kLogName));
}
} // namespace

DropboxPlugin::DropboxPlugin(const QString& name, const QString& id)
    : PluginBase<PluginNotThreaded>(name, id)
{
    *debug().stream() << "Dropbox created... ";
    OcrDispatcher::getInstance();
}

DropboxPlugin::~DropboxPlugin() = default;

void DropboxPlugin::execute(const QImage& image)
{
    *debug().stream() << "DropboxPlugin executing ... ";
    const QString client = DropboxSettings::getDropboxHomePath();
    // The client's configuration can name a folder that is gone; that counts as no client.
    if (client.isEmpty() || !QFileInfo::exists(client)) {
        emit signalShowMsg(
            withService(QT_TRANSLATE_NOOP("DropboxPlugin", "Please install %0 on your computer.")), false);
        handoff::CommandRunner::instance().openUrl(QUrl(downloadPage()));
        // The run is over here too, and whoever waits for the signal must learn of it.
        emit signalExecuted();
        return;
    }
    // With a client folder found, getSavedPath has at least that to build on and is not empty. A
    // relative stored path is resolved against the current directory.
    const QString folder = QFileInfo(DropboxSettings::getSavedPath()).absoluteFilePath();
    if (!copyImage(image, folder + s_imgPath)) {
        failed();
        return;
    }
    // No result is checked because copyDoc reports the outcome itself, possibly after execute has
    // returned.
    copyDoc(image, folder + s_docPath);
}

void DropboxPlugin::abort()
{
    *debug().stream() << "DropboxPlugin aborting ... ";
}

void DropboxPlugin::showSettings(QWidget* parent)
{
    DropboxSettings dialog(parent);
    // Connected before exec, which blocks until the dialog closes. The finished signal comes for
    // OK and Cancel alike.
    connect(&dialog, &QDialog::finished, this, &DropboxPlugin::slotSettingsClosed);
    dialog.exec();
}

void DropboxPlugin::onEnable()
{
    m_settings.registerExtension(this, true, ESettingsType_GuiThread);
}

void DropboxPlugin::onDisable()
{
    m_settings.unregisterExtension(this);
}

void DropboxPlugin::slotSettingsClosed()
{
    *debug().stream() << "slotSettingsClosed ... ";
    m_settings.settingsClosed(this);
}

bool DropboxPlugin::copyImage(const QImage& image, const QString& folder)
{
    if (!isDirReady(folder))
        return false;
    const QString path = firstFreePath(folder, QStringLiteral("%0 Image %1.jpg"), fileTitle());
    if (!image.save(path, "JPEG")) {
        *xLog::warning(QLatin1String(kLogName)).stream() << "Was unable to save the image to " << path;
        return false;
    }
    return true;
}

void DropboxPlugin::copyDoc(const QImage& image, const QString& folder)
{
    // The image is in place already; a document that cannot follow makes
    // the run a failure, so the user is told rather than left waiting.
    if (!isDirReady(folder)) {
        failed();
        return;
    }
    // Documents are numbered apart from images: two files in the image folder and none in this one
    // give image 3 and document 1.
    m_docPath = firstFreePath(folder, QStringLiteral("%0 %1.doc"), fileTitle());
    OcrDispatcher* dispatcher = OcrDispatcher::getInstance();
    // Without OCR the saved image is the whole result and counts as success.
    if (!dispatcher->isOcrAvailable()) {
        done();
        return;
    }
    // Holding the name while the OCR library works keeps a run started
    // meanwhile from choosing the same document.
    QFile(m_docPath).open(QIODevice::WriteOnly);
    m_task = OcrTask(image, QMap<Ocr::EFormat, QString>{{Ocr::Format_Doc, m_docPath}}, Ocr::Priority_Normal);
    // A connection left over from before would have the slot called twice for one signal.
    disconnect(m_finished);
    // Connected before the task is sent, so that a quick result is not missed. The queued
    // connection runs the slot from the event loop, after copyDoc has returned.
    m_finished = connect(dispatcher, &OcrDispatcher::signalTaskFinishedExtensions, this,
        &DropboxPlugin::slotOcrFinished, Qt::QueuedConnection);
    if (!dispatcher->sendTask(m_task, true)) {
        // The library cannot make this document: the image alone is synchronised.
        *debug().stream() << "No document: " << m_task.getError();
        disconnect(m_finished);
        // Takes away the empty file created above, which would otherwise be left among the
        // documents.
        QFile::remove(m_docPath);
        done();
    }
}

void DropboxPlugin::slotOcrFinished(const OcrTask& inTask)
{
    // The dispatcher's signal can carry another sender's task; the connection stays in place until
    // the one kept in m_task arrives.
    if (inTask.getIdentifier() != m_task.getIdentifier())
        return;
    disconnect(m_finished);
    const QString written = inTask.getOcrResult().value(Ocr::Format_Doc).getPathToFile();
    const QFileInfo document(written.isEmpty() ? m_docPath : written);
    // copyDoc has already created the file, so its existence proves nothing: an empty one means
    // that no document was written.
    if (!inTask.getError().isEmpty() || !document.isFile() || document.size() == 0) {
        *xLog::warning(QLatin1String(kLogName)).stream()
            << "The document was not written: " << inTask.getError();
        QFile::remove(document.absoluteFilePath());
        failed();
        return;
    }
    done();
}

bool DropboxPlugin::isDirReady(const QString& folder)
{
    if (QFileInfo::exists(folder))
        return true;
    // Parent folders are created as well, so the first run can make the product's sub-folder
    // together with the one for images.
    if (QDir().mkpath(folder)) {
        *debug().stream() << "Image path created under: " << folder;
        return true;
    }
    *xLog::warning(QLatin1String(kLogName)).stream()
        << "Was unable to create the image path under: " << folder;
    return false;
}

void DropboxPlugin::done()
{
    emit signalShowMsg(withService(QT_TRANSLATE_NOOP("DropboxPlugin", "Files synchronized with %0.")), false);
    emit signalExecuted();
}

void DropboxPlugin::failed()
{
    emit signalShowMsg(withService(QT_TRANSLATE_NOOP("DropboxPlugin", "Unable to sync with %0.")), false);
    emit signalExecuted();
}
