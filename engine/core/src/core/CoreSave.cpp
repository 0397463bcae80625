/*
 * Writes what was recorded into a time-stamped folder and steers the playback of a recording.
 * Saving goes in one pass through the recorders, the user data, the settings and the poses, and is
 * refused while the core runs. The playback calls share one gate, replayControlMode, which turns
 * them away outside replay and synthesizer mode.
 */
#include "CoreLog.h"

#include <config/ConfigCore.h>
#include <config/ConfigManager.h>
#include <device/hwdata/HardwareDataSerializer.h>
#include <device/hwdata/UserData.h>
#include <device/record/DatasetFiles.h>
#include <foundation/exceptions/BaseException.h>
#include <foundation/replay/RecorderAbstract.h>
#include <foundation/replay/ReplayerAbstract.h>
#include <preproc/pipeline/PreprocessorAbstract.h>
#include <tracking/fasttrack/FastTrackAbstract.h>
#include <tracking/qualitytrack/QualityTrackAbstract.h>
#include <veneer/ErrorCodes.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

// Last: inside namespace Core the class Core hides the namespace for the
// headers that name Core::... types.
#include "core/core/Core.h"

namespace Core {

using detail::coreLog;
using detail::kCoreLogTag;
namespace Codes = pb_utilities::ErrorCodes;

int Core::saveToDisk(const std::string& directory, bool dumpGraph)
{
    static const char* const kSignature = "saveToDisk(const std::string& directory, bool dumpGraph)";
    coreLog().logInfo(kCoreLogTag, "Entering %s", kSignature);
    // Replay and synthesizer modes may save from a state other than standby, but the next check
    // still refuses a running core in whatever mode it is.
    if (m_state != EState_Standby && m_mode != EMode_Replay && m_mode != EMode_Synthesizer) {
        coreLog().logWarning(kCoreLogTag, "Set the core into standby state before calling 'finalize'.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    // The recorders' lists change on the scan-loop thread.
    if (m_state == EState_Running) {
        coreLog().logWarning(kCoreLogTag, "Stop the core before saving what it recorded.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    // Having nothing to save counts as success: the caller gets 0 and no folder is created.
    if (m_recorderGate == ERecorderGate_NoRecorder) {
        coreLog().logWarning(kCoreLogTag, "Cannot save images because nothing has been recorded.");
        return logLeaving(kSignature, 0);
    }

    const QString folder
        = QString::fromStdString(directory) + "/record_" + QDateTime::currentDateTime().toString(Qt::ISODate);
    // mkpath creates missing parent folders too, and also succeeds when the folder is already
    // there.
    if (!QDir().mkpath(folder)) {
        coreLog().logError(
            kCoreLogTag, "Could not create the record folder '%s'.", folder.toUtf8().constData());
        return Codes::CORE_GENERIC_ERROR;
    }
    const std::string folderPath = folder.toStdString();

    if (m_activeRecorder) {
        m_activeRecorder->saveImages(folderPath);
        const QString infoPath = folder + "/" + m_configCore->infoFile();
        QFile info(infoPath);
        // By now the images are on disk. The throw leaves them and the folder in place and skips
        // all the later steps, so a caller must expect an exception here as well as error codes.
        if (!info.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw Utilities::Exceptions::BaseException(Codes::UNCLASSIFIED_GENERIC_ERROR,
                QString("Error writing file '%1'.").arg(infoPath).toStdString());
        }
        info.write(QByteArray::fromStdString(
            Hal::datasetInfoText(m_hal ? static_cast<int>(m_hal->getMouseModel()) : 0xFFFF, m_recorderGate)));
    }
    for (const RecorderManagerAbstract::RecorderPtr& recorder : m_recorders) {
        if (recorder) {
            recorder->saveData(folderPath);
        }
    }
    if (m_userData) {
        Utilities::HardwareDataSerializer::saveToFile(
            *m_userData, folder + "/" + m_configCore->userDataFile());
    }
    Utilities::SettingsDump().writeToFile(folder + "/" + m_configCore->configFile());
    if (dumpGraph && m_qtFrontEnd) {
        m_qtFrontEnd->dumpGraph(folder);
    }
    const std::shared_ptr<RecorderManagerAbstract::PoseList> poses
        = m_recorderManager ? m_recorderManager->poses() : nullptr;
    if (poses && !poses->empty()) {
        QFile file(folder + "/globalSynthPoses.txt");
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            // The longest line fits: 20 digits of index, three times a space and up to 20
            // characters of number, and the newline make 84. So snprintf does not truncate, and n
            // is the length to write.
            char line[128];
            for (std::size_t i = 0; i < poses->size(); ++i) {
                const auto& pose = (*poses)[i];
                const int n = std::snprintf(
                    line, sizeof line, "%zu %.12e %.12e %.12e\n", i, pose.x, pose.y, pose.phi);
                file.write(line, n);
            }
        }
    }
    return logLeaving(kSignature, 0);
}

// Returns 0 when the call may go on, so callers can treat a non-zero result as the refusal to hand
// back. The operation name serves the log message alone.
int Core::replayControlMode(const char* operation) const
{
    if (m_mode == EMode_Replay || m_mode == EMode_Synthesizer) {
        return 0;
    }
    coreLog().logWarning(kCoreLogTag, "Set the core in ReplayMode before calling %s().", operation);
    return Codes::CORE_WRONG_MODE_ERROR;
}

int Core::Play()
{
    if (const int rc = replayControlMode("Play")) {
        return rc;
    }
    // Without a replayer the call still returns 0 and does nothing; Pause, Forward and
    // setReplaySpeed behave the same way.
    if (m_activeReplayer) {
        m_activeReplayer->play();
    }
    return 0;
}

int Core::Pause()
{
    if (const int rc = replayControlMode("Pause")) {
        return rc;
    }
    if (m_activeReplayer) {
        m_activeReplayer->pause();
    }
    return 0;
}

int Core::Forward(int steps)
{
    if (const int rc = replayControlMode("Forward")) {
        return rc;
    }
    if (m_activeReplayer) {
        m_activeReplayer->step(steps);
    }
    return 0;
}

int Core::Rewind()
{
    if (const int rc = replayControlMode("Rewind")) {
        return rc;
    }
    // The loop has to be joined before the queue and the pipeline are cleared, because its passes
    // use both. stop() also copies the frame count before resetPipeline sets it to zero.
    if (m_state == EState_Running) {
        stop();
    }
    if (m_hal) {
        m_hal->clearImageQueue();
    }
    if (m_preprocessor && m_fastTrack) {
        resetPipeline(true);
    }
    return 0;
}

int Core::setReplaySpeed(int percent)
{
    if (const int rc = replayControlMode("setReplaySpeed")) {
        return rc;
    }
    if (m_activeReplayer) {
        // Out-of-range speeds are pulled to the nearest limit rather than refused: 0 becomes 1 and
        // 250 becomes 100.
        m_activeReplayer->setSpeed(std::clamp(percent, 1, 100));
    }
    return 0;
}

} // namespace Core
