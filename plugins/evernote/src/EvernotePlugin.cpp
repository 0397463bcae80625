/*
 * Turns a scan into a note by writing temporary files and running the client's command on them. A
 * run goes straight through execute: the image is saved, OCR writes the text file, the client is
 * looked up and started, and one message reports the outcome. OCR and client are both waited for,
 * so execute blocks its thread until the run is over. The image quality, the program and the
 * download page come from the settings store, which is opened anew for each access; the tag is the
 * one value kept in the object.
 */
#include "evernote/EvernotePlugin.h"

#include "handoff/CommandRunner.h"
#include "handoff/HandOffFiles.h"
#include "hubline/PluginKeys.h"
#include "logbook/Definitions.h"
#include "logbook/PathsPool.h"
#include "logbook/xLog.h"
#include "ocrgate/OcrDispatcher.h"
#include "settings/TypedSettings.h"
#include "veneer/skins/SkinManager.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <QUrl>

const QString EvernotePlugin::s_title = QStringLiteral("Evernote");

namespace {

constexpr const char kLogName[] = "AppEvernote";
// Settings keys: the client's program (a name on PATH or a path) and its
// download page.
constexpr const char kClientProgramKey[] = "CLIENT_PROGRAM";
constexpr const char kDefaultClientProgram[] = "evernote";
constexpr const char kDownloadPageKey[] = "DOWNLOAD_PAGE";
constexpr const char kDefaultDownloadPage[] = "https://evernote.com/download";
// How long the client may take to make the note.
constexpr int kClientTimeoutMs = 10000;

xLog::Streamer debug()
{
    return xLog::debug(QLatin1String(kLogName));
}

std::unique_ptr<QSettings> openSettings()
{
    return platform::settings::openStore(QSettings::UserScope,
        QString::fromUtf8(Definitions::applicationName_VevoVu), QStringLiteral("extensions/Evernote"));
}

// Translates first and puts the title in afterwards, so translations must keep the %0: "Unable to
// sync with %0." becomes "Unable to sync with Evernote." Callers wrap their literals in
// QT_TRANSLATE_NOOP because lupdate cannot find a text passed in a variable.
QString withTitle(const char* text)
{
    return EvernotePlugin::tr(text).replace(QLatin1String("%0"), EvernotePlugin::s_title);
}

QString tempDir()
{
    return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
}

} // namespace

// The tag is read once, so a later change in the skin manager does not reach an existing plugin.
EvernotePlugin::EvernotePlugin(const QString& name, const QString& id)
    : PluginBase<PluginThreaded>(name, id)
    , m_tag(SkinManager::instance()->winMenu())
{
    *debug().stream() << "EvernotePlugin created " << m_tag;
}

EvernotePlugin::~EvernotePlugin() = default;

// Replacement runs over the finished text, so the separators of the locale's date format go as
// well: "Scan 12/21/26 10:34 AM" becomes "Scan-12-21-26-10-34-AM". The short format has no
// seconds, so two runs within a minute can get the same base name; writeUniqueImage has to tell
// them apart.
QString EvernotePlugin::makeNiceFilename(const QDateTime& time)
{
    static const QRegularExpression unsafe(
        QStringLiteral("[ "
                       "`~!@#$%^&*()_+=|:;<>,.?/"
                       "{}'\"\\[\\]\\x{00C3}\\x{0192}\\x{00C2}\\x{00B3}\\x{201A}\\x{00B4}\\x{00AA}]"));
    return QStringLiteral("%1 %2")
        .arg(QStringLiteral("Scan"), QLocale().toString(time, QLocale::ShortFormat))
        .replace(unsafe, QStringLiteral("-"));
}

// Falls back to 75 while nothing is stored. Text that is not a number would read as 0.
unsigned int EvernotePlugin::getImageQuality() const
{
    return openSettings()->value(PluginKeys::PROPOSED_IMG_QUALITY, QStringLiteral("75")).toUInt();
}

void EvernotePlugin::setAttribute(const QString& key, int value)
{
    if (key != PluginKeys::PROPOSED_IMG_QUALITY)
        return;
    *debug().stream() << QStringLiteral("Setting the proposed image quality to %0")
                             .replace(QLatin1String("%0"), QString::number(value));
    auto settings = openSettings();
    settings->setValue(key, static_cast<unsigned int>(value));
    platform::settings::commit(*settings);
}

void EvernotePlugin::setAttribute(const QString&, const QString&)
{
}

QString EvernotePlugin::getEvernoteProgram() const
{
    const QString program
        = openSettings()
              ->value(QLatin1String(kClientProgramKey), QString::fromLatin1(kDefaultClientProgram))
              .toString();
    return handoff::CommandRunner::instance().findProgram(program);
}

// After the command name, switches and values alternate: /s takes the text file, /i the title, /t
// the tag and /a the image. An empty tag still takes its place, so the positions do not shift.
QStringList EvernotePlugin::getNoteCommand(const QString& imagePath, const QString& textPath) const
{
    // Each value is an argument of its own: no text of the scan or the skin
    // can become a switch or a command.
    return {QStringLiteral("createNote"), QStringLiteral("/s"), textPath, QStringLiteral("/i"), s_title,
        QStringLiteral("/t"), m_tag, QStringLiteral("/a"), imagePath};
}

bool EvernotePlugin::addNote(const QString& program, const QString& imagePath, const QString& textPath) const
{
    const handoff::CommandResult result = handoff::CommandRunner::instance().run(
        program, getNoteCommand(imagePath, textPath), QByteArray(), kClientTimeoutMs);
    *debug().stream() << "The result of the note command for Evernote is: "
                      << QString::fromUtf8(result.output);
    if (!result.succeeded()) {
        *xLog::error(QLatin1String(kLogName)).stream()
            << "The Evernote client failed: started " << result.started << ", finished " << result.finished
            << ", exit code " << result.exitCode;
    }
    return result.succeeded();
}

void EvernotePlugin::execute(const QImage& image)
{
    *debug().stream() << "EvernotePlugin execute start ";
    const unsigned int quality = getImageQuality();
    // A unique name per run in the user's private temporary folder: no other
    // user can read or replace the file before the client takes it.
    const QString imagePath = handoff::writeUniqueImage(image, tempDir(), makeNiceFilename(), int(quality));
    // Without an image there is nothing to hand over, so the run ends here, before OCR is started.
    if (imagePath.isEmpty()) {
        *xLog::error(QLatin1String(kLogName)).stream()
            << "Evernote -- Cannot save the image to: " << tempDir();
        emit signalShowMsg(withTitle(QT_TRANSLATE_NOOP("EvernotePlugin", "Unable to sync with %0.")), false);
        return;
    }
    *debug().stream() << "image saved to " << imagePath << " with quality " << quality;

    // An empty path means that no text file can be made: OCR and the client are then skipped, and
    // an installed client leads to the failure message.
    const QString textPath
        = handoff::uniquePath(tempDir(), QStringLiteral("evernotePlain"), QStringLiteral("txt"));
    OcrDispatcher* dispatcher = OcrDispatcher::getInstance();
    if (dispatcher->isOcrAvailable() && !textPath.isEmpty()) {
        OcrTask task(image, QMap<Ocr::EFormat, QString>{{Ocr::Format_Text, textPath}}, Ocr::Priority_Normal);
        // Waits only for a task that was accepted. The result is not looked at here, because the
        // size check below covers missing text.
        if (dispatcher->sendTask(task, false))
            dispatcher->waitForResult(task);
        *debug().stream() << "Path to file is: " << textPath;
    } else {
        *debug().stream() << "No OCR is available. This should never happen on deployment.";
    }
    // The client wants a note text; an empty file gets one blank.
    if (!textPath.isEmpty() && QFileInfo(textPath).size() < 1) {
        // QFileInfo reports size 0 for a missing file too, so this also creates the file when OCR
        // did not run.
        QFile text(textPath);
        if (text.open(QIODevice::WriteOnly))
            text.write(" ");
    }

    const QString program = getEvernoteProgram();
    bool made = false;
    if (program.isEmpty()) {
        emit signalShowMsg(
            withTitle(QT_TRANSLATE_NOOP("EvernotePlugin", "Please install %0 on your computer.")), false);
        handoff::CommandRunner::instance().openUrl(
            QUrl(openSettings()
                     ->value(QLatin1String(kDownloadPageKey), QString::fromLatin1(kDefaultDownloadPage))
                     .toString()));
    } else if (!textPath.isEmpty() && addNote(program, imagePath, textPath)) {
        made = true;
        emit signalShowMsg(
            withTitle(QT_TRANSLATE_NOOP("EvernotePlugin", "Files synchronized with %0.")), false);
    } else {
        emit signalShowMsg(withTitle(QT_TRANSLATE_NOOP("EvernotePlugin", "Unable to sync with %0.")), false);
    }
    // The client has its copy once the note is made; until then the files
    // stay, so nothing the user scanned is lost.
    if (made || program.isEmpty()) {
        // Reached without a client as well, since nothing would take the files then. After a
        // failed client run both stay.
        QFile::remove(imagePath);
        QFile::remove(textPath);
    }
}
