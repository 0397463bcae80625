#pragma once

#include "scanquality/EnginePoses.h"

#include <core/core/CoreFactoryCatalogueAbstract.h>
#include <render/blend/BlenderAbstract.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace scanquality {

// Keeps what the blender is told about the frames' poses: the relative pose
// each frame is inserted with, the absolute poses the quality track sends
// later and, where the scan loop tells it, the motion the sensors measured
// before tracking. The blender forgets them when a scan is baked; this
// record does not.
class PoseRecord {
public:
    // Which path poses() follows: the engine's final one, or the relative
    // motions alone chained frame to frame, as tracked or as the sensors
    // measured them (a frame without a sensor motion keeps its tracked one).
    enum class Path { Final, Tracked, Sensors };

    // The frame's image and where its pixels are in frame metres.
    void insert(int id, std::uint64_t timestamp, const Utilities::Types::Basic::pose2& relative,
        const Utilities::Types::Basic::affine2& pixelToFrame, int width, int height);
    // What the engine cut off the delivered frame (left, top, right,
    // bottom), to find the view's centre in its image.
    void setClipOffsets(int left, int top, int right, int bottom);
    void update(int id, const Utilities::Types::Basic::pose2& absolute);
    // The sensors' motion of the newest frame with this id.
    void setSensorMotion(int id, const Utilities::Types::Basic::pose2& relative);
    // id >= 1 removes that frame; id <= 0 the last -id frames.
    void remove(int id);
    // Every frame's final pose: its latest absolute pose, or for a frame the
    // quality track never placed, chained on to the frame before as the
    // blender does; given as where the pose puts the frame's centre, in
    // camera pixels, and its turn.
    EnginePoses poses(Path path = Path::Final) const;
    void clear();

private:
    struct Entry {
        int id = 0;
        std::uint64_t timestamp = 0;
        Utilities::Types::Basic::pose2 relative;
        bool sensed = false;
        Utilities::Types::Basic::pose2 sensors;
        bool placed = false;
        Utilities::Types::Basic::pose2 absolute;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries; // in insertion order
    bool m_ascending = true; // ids of m_entries strictly ascending
    std::map<int, Utilities::Types::Basic::pose2> m_early; // absolute poses of frames not inserted yet
    Utilities::Types::Basic::affine2 m_pixelToFrame;
    int m_width = 0;
    int m_height = 0;
    int m_clip[4] = {0, 0, 0, 0};
};

// A blender that hands everything on to the engine's own and notes the pose
// commands on the way.
class PoseTapBlender : public rendering::BlenderAbstract {
public:
    PoseTapBlender(std::shared_ptr<rendering::BlenderAbstract> inner, std::shared_ptr<PoseRecord> record);

    // Asks the scan loop for its debug items, which carry the sensors'
    // motion, and hands them on only to an engine blender that wants them.
    void addCommand(const rendering::Command& command) override;
    void removeLastFrames(int count) override;
    void processCommands() override { m_inner->processCommands(); }
    void reset() override { m_inner->reset(); }
    void freeze() override { m_inner->freeze(); }
    void unfreeze() override { m_inner->unfreeze(); }
    bool isFrozen() const override { return m_inner->isFrozen(); }
    void draw(int pass, const QMatrix4x4& projection) override { m_inner->draw(pass, projection); }
    void cleanupGl() override { m_inner->cleanupGl(); }
    int frameCount() const override { return m_inner->frameCount(); }
    std::optional<BoundingBox> boundingBox() const override { return m_inner->boundingBox(); }
    std::optional<PixelBoundingBox> pixelBoundingBox() const override { return m_inner->pixelBoundingBox(); }
    FrameOutline currentFrameOutline() const override { return m_inner->currentFrameOutline(); }
    double liveSubsamplingFactor() const override { return m_inner->liveSubsamplingFactor(); }
    void setLiveSubsamplingFactor(double factor) override { m_inner->setLiveSubsamplingFactor(factor); }
    void setNonPowerOfTwoTextures(bool enabled) override { m_inner->setNonPowerOfTwoTextures(enabled); }
    void setResolution(int dpi) override { m_inner->setResolution(dpi); }
    int textureFrameCount() const override { return m_inner->textureFrameCount(); }
    int memoryFrameCount() const override { return m_inner->memoryFrameCount(); }
    int liveFrameBytes() const override { return m_inner->liveFrameBytes(); }
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> bake(unsigned maxBytes) override
    {
        return m_inner->bake(maxBytes);
    }
    int bakerFrameBytes() const override { return m_inner->bakerFrameBytes(); }
    int bakerFrameCount() const override { return m_inner->bakerFrameCount(); }
    int estimatedBakeBytes() const override { return m_inner->estimatedBakeBytes(); }
    int painterType() const override { return m_inner->painterType(); }
    bool debugItemsEnabled() const override { return true; }
    std::shared_ptr<rendering::BlenderQtExtensionAbstract> extension() const override
    {
        return m_inner->extension();
    }

private:
    std::shared_ptr<rendering::BlenderAbstract> m_inner;
    std::shared_ptr<PoseRecord> m_record;
};

// The engine's catalogue of chains, with every chain's blender wrapped in a
// PoseTapBlender writing to one record.
class PoseTapCatalogue : public Core::CoreFactoryCatalogueAbstract {
public:
    PoseTapCatalogue(
        std::shared_ptr<Core::CoreFactoryCatalogueAbstract> inner, std::shared_ptr<PoseRecord> record);

    std::shared_ptr<Core::RecorderManagerAbstract> createRecorderManager(
        std::int32_t recorderGate, std::int32_t replayGate) override;
    std::shared_ptr<Core::RecorderManagerAbstract> loadRecorderManager(
        const QString& datasetDir, std::int32_t recorderGate, bool colour) override;
    Core::CoreFactoryPointer createCoreFactory(Core::ECoreCombination combination,
        const std::shared_ptr<Core::RecorderManagerAbstract>& recorderManager,
        const std::shared_ptr<core::Configuration>& configuration) override;
    Core::CoreFactoryPointer createSynthesizerFactory(const QString& contentDir, const QString& motionDir,
        const std::shared_ptr<Core::RecorderManagerAbstract>& recorderManager,
        const std::shared_ptr<core::Configuration>& configuration,
        std::shared_ptr<Utilities::UserData>& userData) override;

private:
    Core::CoreFactoryPointer wrap(Core::CoreFactoryPointer factory);

    std::shared_ptr<Core::CoreFactoryCatalogueAbstract> m_inner;
    std::shared_ptr<PoseRecord> m_record;
};

} // namespace scanquality
