#pragma once

#include <memory>

namespace Utilities {
class UserData;
}
namespace rendering {
class BlenderAbstract;
}

namespace Core {

// The live blender for frames of the usable size (handed over turned by a
// quarter: the usable height is the frame's width). "enableColors" of the
// program's Visualizer set follows the Driver set's channel count before
// the blender is made; with hotspots shown no frame is ever discarded as
// too close to the last.
class BlenderPolicy {
public:
    virtual std::shared_ptr<rendering::BlenderAbstract> createBlender(
        const Utilities::UserData& userData, int painterType) const;

protected:
    ~BlenderPolicy() = default;
};

} // namespace Core
