#pragma once

#include "core/core/CoreFactoryAbstract.h"
#include "core/factory/FactoryTypes.h"
#include "core/factory/RecorderManager.h"

#include <device/hwdata/UserData.h>

#include <memory>
#include <stdexcept>

namespace Core {

// A processing chain assembled from one policy per stage. Decorators are
// stacked in the order the frames flow: device, gate-1 replayer, gate-1
// recorder, frame bouncer, gate-2 replayer, gate-2 recorder (the outermost);
// the fast track is wrapped by its replayer, then its recorder. The recorder
// manager's gates decide which of them are active. Policies doing nothing
// hand their input back, so an empty combination returns what it was given.
template <class ImageBouncerP, class PreprocessorP, class FastTrackP, class QualityTrackP, class BlenderP,
    class TimeMachineP, class RecorderP, class ReplayerP>
class CoreFactory : public CoreFactoryAbstract,
                    public ImageBouncerP,
                    public PreprocessorP,
                    public FastTrackP,
                    public QualityTrackP,
                    public BlenderP,
                    public TimeMachineP,
                    public RecorderP,
                    public ReplayerP {
public:
    CoreFactory(
        std::shared_ptr<RecorderManager> recorderManager, std::shared_ptr<core::Configuration> configuration)
        : m_recorderManager(std::move(recorderManager))
        , m_configuration(std::move(configuration))
    {
        if (!m_recorderManager)
            throw std::invalid_argument("A core factory needs a recorder manager.");
    }

    std::shared_ptr<Hal::HalAbstract> createHal(std::shared_ptr<Hal::HalAbstract> hal) override
    {
        hal = ReplayerP::createDriverReplayer(hal, m_recorderManager);
        hal = RecorderP::createDriverRecorder(hal, m_recorderManager);
        hal = ImageBouncerP::createImageBouncer(hal);
        hal = ReplayerP::createImageBouncerReplayer(hal, m_recorderManager);
        return RecorderP::createImageBouncerRecorder(hal, m_recorderManager);
    }

    std::shared_ptr<pipeline::PreprocessorAbstract> createPreprocessor(int mouseModel,
        const std::shared_ptr<Utilities::UserData>& userData,
        const std::shared_ptr<core::Configuration>& configuration) override
    {
        return PreprocessorP::createPreprocessor(mouseModel, required(userData), configuration);
    }

    std::shared_ptr<Registration::FastTrack::FastTrackAbstract> createFastTrack(
        const std::shared_ptr<Utilities::UserData>& userData) override
    {
        FastTrackPtr fastTrack = FastTrackP::createFastTrack(required(userData));
        fastTrack = ReplayerP::createFastTrackReplayer(fastTrack, m_recorderManager);
        return RecorderP::createFastTrackRecorder(fastTrack, m_recorderManager);
    }

    std::shared_ptr<Registration::QualityTrack::QualityTrackManager> createQualityTrackManager(
        const std::shared_ptr<Utilities::UserData>& userData,
        const std::shared_ptr<rendering::BlenderAbstract>& blender) override
    {
        return QualityTrackP::createQualityTrackManager(required(userData), blender);
    }

    std::shared_ptr<rendering::BlenderAbstract> createBlender(
        const std::shared_ptr<Utilities::UserData>& userData, int painterType) override
    {
        return BlenderP::createBlender(required(userData), painterType);
    }

    std::shared_ptr<TimeMachine> createTimeMachine(const std::shared_ptr<Hal::HalAbstract>& hal,
        const std::shared_ptr<Registration::FastTrack::FastTrackAbstract>& fastTrack,
        const std::shared_ptr<Registration::QualityTrack::QualityTrackManager>& qualityTrack,
        const std::shared_ptr<rendering::BlenderAbstract>& blender) override
    {
        return TimeMachineP::createTimeMachine(hal, fastTrack, qualityTrack, blender);
    }

    std::shared_ptr<RecorderManagerAbstract> getRecorderManager() override { return m_recorderManager; }

    const std::shared_ptr<RecorderManager>& recorderManager() const { return m_recorderManager; }
    const std::shared_ptr<core::Configuration>& configuration() const { return m_configuration; }

private:
    // Every stage is configured from the scanner's hardware data; a chain
    // asked for without it is a caller's fault, reported like any other
    // build failure.
    static const Utilities::UserData& required(const std::shared_ptr<Utilities::UserData>& userData)
    {
        if (!userData)
            throw std::invalid_argument("The processing chain needs the scanner's hardware data.");
        return *userData;
    }

    std::shared_ptr<RecorderManager> m_recorderManager;
    std::shared_ptr<core::Configuration> m_configuration;
};

} // namespace Core
