#include "core/factory/RecorderManager.h"

#include "core/factory/InvalidSettingException.h"
#include "core/factory/ProcessConfigSets.h"

#include <config/ConfigCore.h>
#include <device/hwdata/HardwareDataSerializer.h>
#include <device/hwdata/UserData.h>
#include <device/record/RecordingFolder.h>
#include <device/record/RecordingFrameReader.h>
#include <foundation/exceptions/EngineExceptions.h>

#include <QFileInfo>
#include <QSettings>

namespace Core {

const char* const RecorderManager::kDriverFrameList = Hal::RecordingFiles::kDriverPoses;
const char* const RecorderManager::kImageBouncerFrameList = Hal::RecordingFiles::kImageBouncerPoses;

namespace {

// An integer key of the information file; the messages name what is missing
// or, for a value that is no number, the file.
std::int32_t readInfoInteger(
    const QSettings& info, const QString& key, const char* missingMessage, const QString& infoFileName)
{
    const QString text = info.value(key, QStringLiteral("Unknown")).toString();
    if (text == QLatin1String("Unknown"))
        throw Utilities::Exceptions::InvalidSettingException(missingMessage);
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw Utilities::Exceptions::InvalidSettingException(
            "Invalid setting in " + infoFileName.toStdString());
    return value;
}

} // namespace

RecorderManager::RecorderManager(std::int32_t gate)
    : RecorderManager(gate, gate)
{
}

RecorderManager::RecorderManager(std::int32_t recorderGate, std::int32_t replayGate)
    : m_recorderGate(recorderGate)
    , m_replayGate(replayGate)
{
}

RecorderManager::RecorderManager(const QString& datasetFolder, std::int32_t recorderGate, bool colour)
    : m_recorderGate(recorderGate)
    , m_replayGate(recorderGate)
{
    readDataset(datasetFolder, colour);
}

void RecorderManager::readDataset(const QString& folder, bool colour)
{
    const std::shared_ptr<Utilities::ConfigCore> config = processCoreSet();
    const QString userDataPath = folder + QLatin1Char('/') + config->userDataFile();
    if (!QFileInfo(userDataPath).isFile()) {
        m_userData.reset();
        throw Utilities::Exceptions::FileNotFoundException("HardwareData .bin file is not available.");
    }
    m_userData = std::make_shared<Utilities::UserData>();
    Utilities::HardwareDataSerializer::loadFromFile(*m_userData, userDataPath);

    const QString infoFileName = config->infoFile();
    const QString infoPath = folder + QLatin1Char('/') + infoFileName;
    if (!QFileInfo(infoPath).isFile())
        throw Utilities::Exceptions::FileNotFoundException(
            "The selected record is not valid, the info file is missing.");
    const QSettings info(infoPath, QSettings::IniFormat);
    m_replayGate = readInfoInteger(
        info, QStringLiteral("RecorderGate"), "No dataset loaded: undefined recorderGate.", infoFileName);
    m_mouseModel = readInfoInteger(
        info, QStringLiteral("MouseModel"), "No dataset loaded: undefined device model.", infoFileName);

    const char* frameList = nullptr;
    if (m_replayGate == ERecorderGate_Driver)
        frameList = kDriverFrameList;
    else if (m_replayGate == ERecorderGate_ImageBouncer)
        frameList = kImageBouncerFrameList;
    else
        throw Utilities::Exceptions::InvalidSettingException(
            "Only ERecorderGate_Driver and ERecorderGate_ImageBouncer are supported!");

    // A recording is read frame by frame as the replay goes: loaded whole,
    // a page's frames would all be held at once for the scan's whole length.
    m_recording = std::make_shared<Hal::RecordingFrameReader>(folder.toStdString(), frameList, colour);
    m_frames.clear();
    m_frameCount = datasetFrameCount();
}

std::int32_t RecorderManager::datasetFrameCount() const
{
    return static_cast<std::int32_t>(m_recording ? m_recording->frameCount() : m_frames.size());
}

void RecorderManager::addRecorder(const RecorderPtr& recorder, std::int32_t gate)
{
    if (m_recordingOff || !recorder)
        return;
    m_recorders.push_back(recorder);
    if (gate == m_recorderGate)
        m_activeRecorder = recorder;
}

void RecorderManager::addReplayer(const ReplayerPtr& replayer, std::int32_t gate, std::int32_t count)
{
    if (gate != m_replayGate)
        return;
    m_activeReplayer = replayer;
    m_frameCount = count < 0 ? datasetFrameCount() : count;
}

void RecorderManager::setRecordingEnabled(bool enabled)
{
    m_recordingOff = !enabled;
    for (const RecorderPtr& recorder : m_recorders)
        recorder->setRecording(enabled);
}

void RecorderManager::takeRecordingForReplay()
{
    if (m_activeRecorder) {
        m_frames = m_activeRecorder->getImages();
        m_recording.reset();
        m_replayGate = m_recorderGate;
    }
    clear();
}

void RecorderManager::clear()
{
    m_activeRecorder.reset();
    m_activeReplayer.reset();
    m_recorders.clear();
    m_poses->clear();
}

void RecorderManager::clearFrames()
{
    m_frames.clear();
    m_recording.reset();
}

} // namespace Core
