#pragma once

#include <memory>
#include <string>

namespace Hal {
class HalAbstract;
class HalFactoryBuilder;
} // namespace Hal
namespace core {
class Configuration;
}

namespace Core {

// The recipe the engine core opens its device with: a builder and the id
// of the device to open.
class HalFactory {
public:
    using Pointer = std::shared_ptr<HalFactory>;

    // Kind 1: the wireless scanner; 2 and 3: no builder; any other: the dummy.
    static Pointer create(int kind, std::shared_ptr<core::Configuration> configuration, std::string deviceId);

    HalFactory(std::shared_ptr<Hal::HalFactoryBuilder> builder, std::string deviceId);

    bool hasBuilder() const { return static_cast<bool>(m_builder); }
    const std::string& deviceId() const { return m_deviceId; }
    // Empty without a builder. calibration: the sensors-calibration set-up.
    std::shared_ptr<Hal::HalAbstract> build(bool calibration) const;

private:
    std::shared_ptr<Hal::HalFactoryBuilder> m_builder;
    std::string m_deviceId;
};

} // namespace Core
