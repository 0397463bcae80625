#pragma once

#include "veneer/ConfigBase.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigProperty.h"

#include <QString>

#include <utility>

// The keys of the three small settings sets. Each unit that includes this
// header builds its own equal copies.
namespace configCore {
// How the live scan is painted: a pb_utilities::Enums::EPainterType value.
const std::pair<QString, pb_utilities::ConfigProperty> painterType(
    QStringLiteral("painterType"), pb_utilities::ConfigProperty(QVariant(0), pb_utilities::EMPTYRANGE, 0));
} // namespace configCore

namespace configDriver {
// The scanner's light sources: a pb_utilities::Enums::ESourceMode value.
const std::pair<QString, pb_utilities::ConfigProperty> sourceMode(
    QStringLiteral("sourceMode"), pb_utilities::ConfigProperty(QVariant(0), pb_utilities::EMPTYRANGE, 0));
} // namespace configDriver

namespace configVis {
// The largest scan made from a selection, in MiB of 32-bit pixels.
const std::pair<QString, pb_utilities::ConfigProperty> maxScanSizeInMB(QStringLiteral("maxScanSizeInMB"),
    pb_utilities::ConfigProperty(QVariant(80), pb_utilities::EMPTYRANGE, 0));
} // namespace configVis

namespace pb_utilities {

// The user's "Core" settings group.
class ConfigCore final : public ConfigBase {
public:
    ConfigCore();
    ~ConfigCore();

    // 0 when the stored value is no integer.
    int painterType() const;

    PropertyMap propertyMap() const override;
    EnumMap enumMap() const override;
};

// The user's "Driver" settings group.
class ConfigDriver final : public ConfigBase {
public:
    ConfigDriver();
    ~ConfigDriver();

    // 0 when the stored value is no integer.
    int sourceMode() const;

    PropertyMap propertyMap() const override;
    EnumMap enumMap() const override;
};

// The user's "Vis" settings group.
class ConfigVis final : public ConfigBase {
public:
    ConfigVis();
    ~ConfigVis();

    // Throws ConfigAttributeException (6001) when the stored value is no
    // integer: a cap read as 0 would silently refuse every scan.
    int maxScanSizeInMB() const;

    PropertyMap propertyMap() const override;
};

} // namespace pb_utilities
