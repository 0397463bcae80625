/*
 * Ties three settings groups, Core, Driver and Vis, to typed getters. Each constructor names its
 * group to the base class, and the getters then read their entries through it. propertyMap tells
 * which entries a set has, and enumMap pairs an entry's name with the Qt meta-enum of its values.
 */
#include "services/settings/ConfigSets.h"

#include "veneer/Enums.h"

#include <QMetaEnum>
#include <QMetaObject>

namespace pb_utilities {

namespace {

// indexOfEnumerator gives -1 for a name the meta-object lacks, and enumerator then returns an
// invalid QMetaEnum: a renamed enum shows at run time, not in the build.
QMetaEnum enumeration(const char* name)
{
    const QMetaObject& meta = Enums::staticMetaObject;
    return meta.enumerator(meta.indexOfEnumerator(name));
}

} // namespace

ConfigCore::ConfigCore()
    : ConfigBase(false)
{
    setGroup(QStringLiteral("Core"));
}

ConfigCore::~ConfigCore() = default;

int ConfigCore::painterType() const
{
    return get(configCore::painterType, true).toInt();
}

PropertyMap ConfigCore::propertyMap() const
{
    return PropertyMap{configCore::painterType};
}

EnumMap ConfigCore::enumMap() const
{
    return EnumMap{{configCore::painterType.first, enumeration("EPainterType")}};
}

ConfigDriver::ConfigDriver()
    : ConfigBase(false)
{
    setGroup(QStringLiteral("Driver"));
}

ConfigDriver::~ConfigDriver() = default;

int ConfigDriver::sourceMode() const
{
    return get(configDriver::sourceMode, true).toInt();
}

PropertyMap ConfigDriver::propertyMap() const
{
    return PropertyMap{configDriver::sourceMode};
}

EnumMap ConfigDriver::enumMap() const
{
    return EnumMap{{configDriver::sourceMode.first, enumeration("ESourceMode")}};
}

ConfigVis::ConfigVis()
    : ConfigBase(false)
{
    setGroup(QStringLiteral("Vis"));
}

ConfigVis::~ConfigVis() = default;

int ConfigVis::maxScanSizeInMB() const
{
    return variantToInt(get(configVis::maxScanSizeInMB, true));
}

PropertyMap ConfigVis::propertyMap() const
{
    return PropertyMap{configVis::maxScanSizeInMB};
}

} // namespace pb_utilities
