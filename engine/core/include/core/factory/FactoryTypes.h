#pragma once

#include <memory>

namespace Hal {
class HalAbstract;
}
namespace Core::Registration::FastTrack {
class FastTrackAbstract;
}

namespace Core {

class RecorderManager;

// The stage handles the policies pass along.
using HalPtr = std::shared_ptr<Hal::HalAbstract>;
using FastTrackPtr = std::shared_ptr<Registration::FastTrack::FastTrackAbstract>;
using RecorderManagerPtr = std::shared_ptr<RecorderManager>;

} // namespace Core
