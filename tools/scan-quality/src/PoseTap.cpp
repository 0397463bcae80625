/*
 * Records the pose of each frame on its way to the engine's blender and turns the record into a
 * path in pixels. PoseTapCatalogue wraps the factories it hands out, such a factory wraps the
 * blender it creates, and PoseTapBlender copies what it needs from each command into the shared
 * PoseRecord before passing the command on. A mutex guards the record, so poses() may be called
 * while another thread feeds it. Creating a blender empties the record, so a scan's poses must be
 * read before the next one is created.
 */
#include "PoseTap.h"

#include <core/core/CoreFactoryAbstract.h>

#include <algorithm>
#include <cmath>

namespace scanquality {

using Utilities::Types::Basic::pose2;

// Appends a frame with its motion relative to the one before. The pixel transform and image size
// are kept once for the whole record: the latest usable ones apply to all frames, and an insert
// with an empty image or a zero transform leaves them alone. A final pose that arrived before its
// frame is waiting in m_early and is taken over here.
void PoseRecord::insert(int id, std::uint64_t timestamp, const pose2& relative,
    const Utilities::Types::Basic::affine2& pixelToFrame, int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (width > 0 && height > 0 && std::hypot(pixelToFrame.a00, pixelToFrame.a10) > 0.0) {
        m_pixelToFrame = pixelToFrame;
        m_width = width;
        m_height = height;
    }
    Entry entry;
    entry.id = id;
    entry.timestamp = timestamp;
    entry.relative = relative;
    const auto early = m_early.find(id);
    if (early != m_early.end()) {
        entry.placed = true;
        entry.absolute = early->second;
        m_early.erase(early);
    }
    // Stays true only while ids strictly rise, which the binary search in update() relies on. One
    // repeated or lower id turns it off until clear().
    m_ascending = m_ascending && (m_entries.empty() || m_entries.back().id < id);
    m_entries.push_back(entry);
}

void PoseRecord::update(int id, const pose2& absolute)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A loop closure updates most of the scan: with ids in order, search;
    // else updates name recent frames: walk from the end.
    Entry* entry = nullptr;
    if (m_ascending) {
        const auto it = std::lower_bound(
            m_entries.begin(), m_entries.end(), id, [](const Entry& e, int value) { return e.id < value; });
        entry = it != m_entries.end() && it->id == id ? &*it : nullptr;
    } else {
        const auto it
            = std::find_if(m_entries.rbegin(), m_entries.rend(), [id](const Entry& e) { return e.id == id; });
        entry = it != m_entries.rend() ? &*it : nullptr;
    }
    if (entry) {
        entry->placed = true;
        entry->absolute = absolute;
        return;
    }
    // The frame is not here yet: keep its pose for insert(). A later update for the same id
    // replaces it.
    m_early[id] = absolute;
}

// Unlike update(), this ignores an id that is not in the record, so it has to come after the
// insert. If an id occurs twice, the latest entry gets the motion.
void PoseRecord::setSensorMotion(int id, const pose2& relative)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it
        = std::find_if(m_entries.rbegin(), m_entries.rend(), [id](const Entry& e) { return e.id == id; });
    if (it == m_entries.rend())
        return;
    it->sensed = true;
    it->sensors = relative;
}

void PoseRecord::remove(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id >= 1) {
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                            [id](const Entry& entry) { return entry.id == id; }),
            m_entries.end());
        return;
    }
    // Zero or a negative id counts frames from the end: -3 drops the last three, and -20 on ten
    // entries drops all ten. The id is widened before its sign changes, because the lowest int has
    // no positive counterpart.
    const std::size_t count
        = std::min<std::size_t>(static_cast<std::size_t>(-static_cast<long long>(id)), m_entries.size());
    m_entries.resize(m_entries.size() - count);
}

void PoseRecord::setClipOffsets(int left, int top, int right, int bottom)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clip[0] = left;
    m_clip[1] = top;
    m_clip[2] = right;
    m_clip[3] = bottom;
}

// Gives the view centre of each frame in pixels, in the order of insertion. Path::Final uses the
// absolute poses where they exist; the other paths add up the frame-to-frame motions from the
// start. Without a usable pixel transform the result is empty.
EnginePoses PoseRecord::poses(Path path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    EnginePoses out;
    // Length in metres of one pixel step along the image's first axis; dividing by it at the end
    // turns metres into pixels.
    const double metresPerPixel = std::hypot(m_pixelToFrame.a00, m_pixelToFrame.a10);
    if (m_width <= 0 || !(metresPerPixel > 0.0))
        return out;
    // Image pixel (i, j) is view pixel (i + top, j + left); the view is
    // the image with the cut borders, and the truth places its centre,
    // view pixel position (w / 2, h / 2).
    const double viewWidth = m_width + m_clip[1] + m_clip[3];
    const double viewHeight = m_height + m_clip[0] + m_clip[2];
    // The view centre in image pixels. With an image 600 wide, a top cut of 20 and a bottom cut of
    // 40, the view is 660 wide and u is 330 - 20 = 310, ten pixels off the image's own centre.
    const double u = viewWidth / 2.0 - m_clip[1];
    const double v = viewHeight / 2.0 - m_clip[0];
    const cv::Point2d centre(m_pixelToFrame.a00 * u + m_pixelToFrame.a01 * v + m_pixelToFrame.tx,
        m_pixelToFrame.a10 * u + m_pixelToFrame.a11 * v + m_pixelToFrame.ty);
    out.reserve(m_entries.size());
    pose2 previous;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        pose2 pose = entry.absolute;
        // A frame without a final pose continues from the pose chosen for the frame before it. If
        // frames 1 and 2 are placed and 3 is not, 3 gets its relative motion on top of the
        // corrected pose of 2. On the sensor path a frame without a sensor motion falls back to
        // the relative one.
        if (!entry.placed || path != Path::Final) {
            pose = path == Path::Sensors && entry.sensed ? entry.sensors : entry.relative;
            if (i > 0)
                Utilities::Types::Basic::transformPose(
                    pose, Utilities::Types::Basic::poseToTransform(previous));
        }
        previous = pose;
        // The pose maps frame metres to scan metres: rotation, then shift.
        const double c = std::cos(pose.phi);
        const double s = std::sin(pose.phi);
        const double x = c * centre.x - s * centre.y + pose.x;
        const double y = s * centre.x + c * centre.y + pose.y;
        out.push_back({entry.id, x / metresPerPixel, y / metresPerPixel, pose.phi, entry.timestamp});
    }
    return out;
}

// The pixel transform, image size and clip offsets are kept, so offsets set before a blender is
// created still hold for it.
void PoseRecord::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_ascending = true;
    m_early.clear();
}

PoseTapBlender::PoseTapBlender(
    std::shared_ptr<rendering::BlenderAbstract> inner, std::shared_ptr<PoseRecord> record)
    : m_inner(std::move(inner))
    , m_record(std::move(record))
{
}

void PoseTapBlender::addCommand(const rendering::Command& command)
{
    using rendering::Command;
    switch (command.kind) {
    case Command::EType_InsertImage: {
        const auto& pixels = command.image.image();
        m_record->insert(command.id, command.timestamp, command.pose, command.image.transform(),
            pixels.width(), pixels.height());
        break;
    }
    case Command::EType_UpdatePose:
        m_record->update(command.id, command.updatePose);
        break;
    case Command::EType_UpdatePoses:
    case Command::EType_UpdatePosesAlt:
        // The list may be absent; the command is then passed on without touching the record.
        if (command.poseUpdates)
            for (const Command::PoseUpdate& u : *command.poseUpdates)
                m_record->update(static_cast<int>(u.id), pose2{u.x, u.y, u.phi});
        break;
    case Command::EType_Remove:
        m_record->remove(command.id);
        break;
    case Command::EType_DebugInfo:
        // The motion is recorded in any case, but the command goes on only if the inner blender
        // has debug items enabled.
        m_record->setSensorMotion(command.id, command.debugPoseA);
        if (!m_inner->debugItemsEnabled())
            return;
        break;
    default:
        break;
    }
    m_inner->addCommand(command);
}

void PoseTapBlender::removeLastFrames(int count)
{
    // The engine's blender posts this as a removal command to itself, which
    // does not come through here.
    if (count > 0)
        m_record->remove(-count);
    m_inner->removeLastFrames(count);
}

namespace {

// The engine's chain with its blender wrapped.
class PoseTapFactory : public Core::CoreFactoryAbstract {
public:
    PoseTapFactory(Core::CoreFactoryPointer inner, std::shared_ptr<PoseRecord> record)
        : m_inner(std::move(inner))
        , m_record(std::move(record))
    {
    }

    std::shared_ptr<Hal::HalAbstract> createHal(std::shared_ptr<Hal::HalAbstract> hal) override
    {
        return m_inner->createHal(std::move(hal));
    }
    std::shared_ptr<pipeline::PreprocessorAbstract> createPreprocessor(int mouseModel,
        const std::shared_ptr<Utilities::UserData>& userData,
        const std::shared_ptr<core::Configuration>& configuration) override
    {
        return m_inner->createPreprocessor(mouseModel, userData, configuration);
    }
    std::shared_ptr<Core::Registration::FastTrack::FastTrackAbstract> createFastTrack(
        const std::shared_ptr<Utilities::UserData>& userData) override
    {
        return m_inner->createFastTrack(userData);
    }
    std::shared_ptr<Core::Registration::QualityTrack::QualityTrackManager> createQualityTrackManager(
        const std::shared_ptr<Utilities::UserData>& userData,
        const std::shared_ptr<rendering::BlenderAbstract>& blender) override
    {
        return m_inner->createQualityTrackManager(userData, blender);
    }
    std::shared_ptr<rendering::BlenderAbstract> createBlender(
        const std::shared_ptr<Utilities::UserData>& userData, int painterType) override
    {
        // The one method here that changes what the inner factory returns. A null blender is
        // passed back and leaves the record untouched. Otherwise the record starts empty and the
        // caller gets the wrapper, so what it does with the blender goes through the record.
        std::shared_ptr<rendering::BlenderAbstract> blender = m_inner->createBlender(userData, painterType);
        if (!blender)
            return blender;
        m_record->clear();
        return std::make_shared<PoseTapBlender>(std::move(blender), m_record);
    }
    std::shared_ptr<Core::TimeMachine> createTimeMachine(const std::shared_ptr<Hal::HalAbstract>& hal,
        const std::shared_ptr<Core::Registration::FastTrack::FastTrackAbstract>& fastTrack,
        const std::shared_ptr<Core::Registration::QualityTrack::QualityTrackManager>& qualityTrack,
        const std::shared_ptr<rendering::BlenderAbstract>& blender) override
    {
        return m_inner->createTimeMachine(hal, fastTrack, qualityTrack, blender);
    }
    std::shared_ptr<Core::RecorderManagerAbstract> getRecorderManager() override
    {
        return m_inner->getRecorderManager();
    }

private:
    Core::CoreFactoryPointer m_inner;
    std::shared_ptr<PoseRecord> m_record;
};

} // namespace

PoseTapCatalogue::PoseTapCatalogue(
    std::shared_ptr<Core::CoreFactoryCatalogueAbstract> inner, std::shared_ptr<PoseRecord> record)
    : m_inner(std::move(inner))
    , m_record(std::move(record))
{
}

std::shared_ptr<Core::RecorderManagerAbstract> PoseTapCatalogue::createRecorderManager(
    std::int32_t recorderGate, std::int32_t replayGate)
{
    return m_inner->createRecorderManager(recorderGate, replayGate);
}

std::shared_ptr<Core::RecorderManagerAbstract> PoseTapCatalogue::loadRecorderManager(
    const QString& datasetDir, std::int32_t recorderGate, bool colour)
{
    return m_inner->loadRecorderManager(datasetDir, recorderGate, colour);
}

Core::CoreFactoryPointer PoseTapCatalogue::createCoreFactory(Core::ECoreCombination combination,
    const std::shared_ptr<Core::RecorderManagerAbstract>& recorderManager,
    const std::shared_ptr<core::Configuration>& configuration)
{
    return wrap(m_inner->createCoreFactory(combination, recorderManager, configuration));
}

Core::CoreFactoryPointer PoseTapCatalogue::createSynthesizerFactory(const QString& contentDir,
    const QString& motionDir, const std::shared_ptr<Core::RecorderManagerAbstract>& recorderManager,
    const std::shared_ptr<core::Configuration>& configuration, std::shared_ptr<Utilities::UserData>& userData)
{
    return wrap(
        m_inner->createSynthesizerFactory(contentDir, motionDir, recorderManager, configuration, userData));
}

// Both ways of making a factory end here, so engine and synthesizer chains fill the same record.
// Null stays null, so a caller can still tell that no factory was made.
Core::CoreFactoryPointer PoseTapCatalogue::wrap(Core::CoreFactoryPointer factory)
{
    if (!factory)
        return factory;
    return std::make_shared<PoseTapFactory>(std::move(factory), m_record);
}

} // namespace scanquality
