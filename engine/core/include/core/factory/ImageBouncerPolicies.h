#pragma once

#include "core/factory/FactoryTypes.h"

namespace Core {

// Wraps the device in a frame bouncer that drops frames which moved too
// little since the last passed one.
class ImageBouncerPolicy {
public:
    HalPtr createImageBouncer(const HalPtr& hal) const;
};

class NoImageBouncerPolicy {
public:
    HalPtr createImageBouncer(const HalPtr& hal) const { return hal; }
};

} // namespace Core
