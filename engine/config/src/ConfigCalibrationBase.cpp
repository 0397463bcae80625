/*
 * Holds the calibration keys once for two sets, ConfigCalibration and ConfigValidation, which
 * differ in their group and in the flag that builds m_keys. Since that key table belongs to the
 * object, the property map is made anew on each call instead of being cached.
 */
#include "config/ConfigCalibrationBase.h"

#include "KeyTableSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>

namespace Utilities {

ConfigCalibrationBase::ConfigCalibrationBase(const QString& profileName, bool validation)
    : ConfigBase(profileName)
    , m_keys(validation)
{
}

#define QP_CALIBRATION_GETTER(name, kind, ...) QP_CONFIG_GETTER_DEF(ConfigCalibrationBase, name, kind)
QP_CONFIG_CALIBRATION_KEYS(QP_CALIBRATION_GETTER)
#undef QP_CALIBRATION_GETTER

QMap<QString, ConfigProperty> ConfigCalibrationBase::propertyMap() const
{
    return propertyMapOf(m_keys.all());
}

QMap<QString, QMetaEnum> ConfigCalibrationBase::enumMap() const
{
    return {{m_keys.particleCheckerMode.key, Enums::metaEnum("EParticleCheckerMode")}};
}

// Fingerprints the declared defaults, not the stored values: they are serialised in key order
// together with their types, hashed with SHA-1 and cut to 16 hex digits, which is 64 bits.
QString ConfigCalibrationBase::parametersHash() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    const QMap<QString, ConfigProperty> properties = propertyMap();
    for (const ConfigProperty& property : properties)
        stream << property.defaultValue();
    buffer.close();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16));
}

ConfigCalibration::ConfigCalibration(const QString& profileName)
    : ConfigCalibrationBase(profileName, false)
{
    setGroup(QStringLiteral("Calibration"));
}

ConfigValidation::ConfigValidation(const QString& profileName)
    : ConfigCalibrationBase(profileName, true)
{
    setGroup(QStringLiteral("Validation"));
}

} // namespace Utilities
