#pragma once

#include <boost/core/noncopyable.hpp>

#include <memory>

namespace Hal {
class HalAbstract;
}
namespace pipeline {
class PreprocessorAbstract;
}
namespace rendering {
class BlenderAbstract;
}
namespace core {
class Configuration;
}
namespace Utilities {
class UserData;
}
namespace Core::Registration::FastTrack {
class FastTrackAbstract;
}
namespace Core::Registration::QualityTrack {
class QualityTrackManager;
}

namespace Core {

class RecorderManagerAbstract;
class TimeMachine;

// Builds the stages of one processing chain. The engine core asks for them
// once per initialisation, in the order of the declarations below: the
// quality track needs the blender, the time machine needs every other stage.
// Exceptions thrown while a stage is built leave the call; the core turns
// them into an initialisation failure.
class CoreFactoryAbstract : private boost::noncopyable {
public:
    virtual ~CoreFactoryAbstract() = default;

    // Wraps the opened device in the combination's decorators (replayers,
    // recorders, frame bouncer) and returns the outermost one.
    virtual std::shared_ptr<Hal::HalAbstract> createHal(std::shared_ptr<Hal::HalAbstract> hal) = 0;
    virtual std::shared_ptr<pipeline::PreprocessorAbstract> createPreprocessor(int mouseModel,
        const std::shared_ptr<Utilities::UserData>& userData,
        const std::shared_ptr<core::Configuration>& configuration)
        = 0;
    virtual std::shared_ptr<Registration::FastTrack::FastTrackAbstract> createFastTrack(
        const std::shared_ptr<Utilities::UserData>& userData)
        = 0;
    // Empty for combinations without a quality track.
    virtual std::shared_ptr<Registration::QualityTrack::QualityTrackManager> createQualityTrackManager(
        const std::shared_ptr<Utilities::UserData>& userData,
        const std::shared_ptr<rendering::BlenderAbstract>& blender)
        = 0;
    // painterType: an EPainterType value; the core asks for 1 (OpenGL).
    virtual std::shared_ptr<rendering::BlenderAbstract> createBlender(
        const std::shared_ptr<Utilities::UserData>& userData, int painterType)
        = 0;
    // qualityTrack may be empty.
    virtual std::shared_ptr<TimeMachine> createTimeMachine(const std::shared_ptr<Hal::HalAbstract>& hal,
        const std::shared_ptr<Registration::FastTrack::FastTrackAbstract>& fastTrack,
        const std::shared_ptr<Registration::QualityTrack::QualityTrackManager>& qualityTrack,
        const std::shared_ptr<rendering::BlenderAbstract>& blender)
        = 0;
    // The recording control the decorators were registered with.
    virtual std::shared_ptr<RecorderManagerAbstract> getRecorderManager() = 0;
};

using CoreFactoryPointer = std::shared_ptr<CoreFactoryAbstract>;

} // namespace Core
