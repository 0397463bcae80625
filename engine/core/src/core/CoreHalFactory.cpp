/*
 * Picks the builder for a device kind and binds it to a device id, so that build() can make the
 * device later.
 */
#include "core/core/CoreHalFactory.h"

#include <device/hal/HalDummy.h>
#include <device/hal/HalVantor.h>

namespace Core {

HalFactory::Pointer HalFactory::create(
    int kind, std::shared_ptr<core::Configuration> configuration, std::string deviceId)
{
    std::shared_ptr<Hal::HalFactoryBuilder> builder;
    switch (kind) {
    case 1:
        builder = std::make_shared<Hal::HalFactoryBuilder_Vantor>(std::move(configuration));
        break;
    // These kinds leave the builder null, which shows as a null device from build().
    case 2:
    case 3:
        break;
    // Any other number, such as the 0 of replay, gets the dummy device.
    default:
        builder = std::make_shared<Hal::HalFactoryBuilder_Dummy>();
        break;
    }
    return std::make_shared<HalFactory>(std::move(builder), std::move(deviceId));
}

HalFactory::HalFactory(std::shared_ptr<Hal::HalFactoryBuilder> builder, std::string deviceId)
    : m_builder(std::move(builder))
    , m_deviceId(std::move(deviceId))
{
}

std::shared_ptr<Hal::HalAbstract> HalFactory::build(bool calibration) const
{
    if (!m_builder) {
        return nullptr;
    }
    return m_builder->build(calibration, m_deviceId);
}

} // namespace Core
