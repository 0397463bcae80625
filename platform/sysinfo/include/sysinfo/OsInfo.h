#pragma once

#include "sysinfo/SystemFiles.h"

#include <QMap>
#include <QString>

namespace platform::sysinfo {

// The operating system and the machine it runs on. Texts are empty where the
// system does not say.
struct OsInfo {
    QMap<QString, QString> osRelease; // /etc/os-release (else /usr/lib/os-release)
    QString kernelName; // "Linux"
    QString kernelRelease; // "6.1.0-13-amd64"
    QString machine; // "x86_64"
    QString hostName;
    QString machineId; // /etc/machine-id: 32 hexadecimal digits
};

OsInfo readOsInfo(const SystemFiles& files);

// The caption of the distribution: its pretty name, else name and version.
QString osCaption(const OsInfo& info);

// The firmware's description of the machine (/sys/class/dmi/id/<field>:
// "sys_vendor", "product_name", "product_serial"...); empty when absent or
// readable by the administrator only.
QString dmiField(const SystemFiles& files, const QString& field);

// An identifier of this machine for this application: derived from the
// machine id with a keyed hash, so that the machine id itself never leaves
// the machine and two applications cannot match their identifiers. Upper-case
// UUID text; empty without a machine id.
QString applicationMachineUuid(const QString& machineId, const QByteArray& applicationKey);

} // namespace platform::sysinfo
