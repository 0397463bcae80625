#include "updater/UpdateTool.h"

#include "updater/SystemInfoHelper.h"

#include "logbook/GenericLazySingleton.h"
#include "services/links/LinksPool.h"
#include "services/sysinfo/SystemInfo.h"

#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QUrlQuery>

namespace System {

namespace {

// The fixed identity the older update query names.
const QString kLegacyApplicationId = QStringLiteral("Quillpad-Legacy");
const QString kLegacyApplicationVersion = QStringLiteral("001.000.000.001");

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void addItem(QUrlQuery& query, const QString& key, const QString& value)
{
    // Fully encoded, so that no value can add items or change the address.
    query.addQueryItem(
        QString::fromUtf8(QUrl::toPercentEncoding(key)), QString::fromUtf8(QUrl::toPercentEncoding(value)));
}

QUrlQuery identityQuery(const QString& applicationId, const QString& version)
{
    QUrlQuery query;
    addItem(query, QStringLiteral("inline"), QStringLiteral("1"));
    addItem(query, QStringLiteral("a"), applicationId);
    addItem(query, QStringLiteral("b"), version);
    addItem(query, QStringLiteral("ov"), UpdateTool::osVersion());
    addItem(query, QStringLiteral("o"), UpdateTool::osName());
    addItem(query, QStringLiteral("lang"), UpdateTool::languageName());
    return query;
}

void addMap(QUrlQuery& query, const UpdateTool::Attributes& items)
{
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        addItem(query, it.key(), it.value());
}

} // namespace

QUrl UpdateTool::buildUpdateUrl(const QString& base, const QString& s)
{
    QUrl address(base, QUrl::TolerantMode);
    QUrlQuery query = identityQuery(applicationId(), applicationVersion());
    addItem(query, QStringLiteral("s"), s);
    addMap(query, getHardwareInfo());
    addMap(query, getComputerInfo());
    addMap(query, getUpdateSettings());
    addMap(query, getExtraParameters());
    address.setQuery(query);
    return address;
}

QUrl UpdateTool::buildLegacyUpdateUrl()
{
    const QString base
        = pb_utilities::GenericLazySingleton<pb_utilities::LinksPool>::instance()->updaterBaseUrl();
    QUrl address(base, QUrl::TolerantMode);
    QUrlQuery query = identityQuery(kLegacyApplicationId, kLegacyApplicationVersion);
    addMap(query, getHardwareInfo());
    addMap(query, getComputerInfo());
    addMap(query, getExtraParameters());
    address.setQuery(query);
    return address;
}

void UpdateTool::addQueryItems(QUrl& address, const Attributes& items, bool percentEncode)
{
    // The repeated "inline" items of older servers carry nothing; one is enough.
    QUrlQuery query(address);
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        if (percentEncode)
            addItem(query, QString::fromLatin1(it.key().toLatin1()), it.value());
        else
            query.addQueryItem(it.key(), it.value());
    }
    address.setQuery(query);
}

UpdateTool::Machine UpdateTool::readMachine()
{
    Machine machine;
    SystemInfo system;
    machine.physicalCores = system.processor()->physicalCores();
    machine.processorBrand = system.processor()->name();
    machine.maxClockMhz = system.processor()->maxClockMhz();
    machine.is64Bit = system.processor()->is64BitCapable();
    machine.videoAvailable = system.video()->isAvailable();
    if (machine.videoAvailable) {
        const GPUInfo gpu = system.video()->adapter(0);
        machine.vramBytes = gpu.vram;
        machine.videoModel = gpu.name;
        machine.physicalMemoryBytes = system.video()->memoryInfo().physicalMemory;
    }
    machine.utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    machine.machineUuid = system.os()->machineUuid();
    return machine;
}

UpdateTool::Attributes UpdateTool::getHardwareInfo()
{
    return getHardwareInfo(readMachine());
}

UpdateTool::Attributes UpdateTool::getComputerInfo()
{
    return getComputerInfo(readMachine());
}

UpdateTool::Attributes UpdateTool::getHardwareInfo(const Machine& machine)
{
    return {{QStringLiteral("cn"), QString::number(machine.physicalCores)},
        {QStringLiteral("ct"), updater::SystemInfoHelper::cleanBrandString(machine.processorBrand)},
        {QStringLiteral("cs"), QString::number(machine.maxClockMhz)},
        {QStringLiteral("c64"), flag(machine.is64Bit)}};
}

UpdateTool::Attributes UpdateTool::getComputerInfo(const Machine& machine)
{
    Attributes info;
    if (machine.videoAvailable) {
        info.insert(QStringLiteral("vram"), QString::number(machine.vramBytes / 1048576));
        info.insert(QStringLiteral("vmodel"), machine.videoModel);
        info.insert(QStringLiteral("r"),
            QString::number(qMax<std::int64_t>(machine.physicalMemoryBytes, 0) / 1048576));
    } else {
        qWarning() << "cannot read the systemInfo.video informations";
    }
    info.insert(QStringLiteral("tz"), updater::SystemInfoHelper::timeZoneText(machine.utcOffsetSeconds));
    // The server learns the updater's hash of the machine, never its identifier.
    info.insert(QStringLiteral("qp"), updater::SystemInfoHelper::machineIdentifier(machine.machineUuid));
    return info;
}

UpdateTool::Attributes UpdateTool::getUpdateSettings()
{
    updater::ComponentSystemInfo settings;
    updater::SystemInfoHelper::addUpdateSettings(settings);
    return {{QStringLiteral("updateType"), settings.updateType()},
        {QStringLiteral("updateFreq"), settings.updateFreq()}};
}

UpdateTool::Attributes UpdateTool::getExtraParameters()
{
    updater::ComponentSystemInfo flags;
    updater::SystemInfoHelper::addProductFlags(flags);
    return {{QStringLiteral("devel"), flag(updater::SystemInfoHelper::isDeveloper())},
        {QStringLiteral("beta"), flag(updater::SystemInfoHelper::isBeta())},
        {QStringLiteral("brand"), flags.brand()}};
}

QDomElement UpdateTool::createElement(
    QDomDocument& document, const QString& name, const Attributes& attributes)
{
    QDomElement element = document.createElement(name);
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        element.setAttribute(it.key(), it.value());
    return element;
}

QDomElement UpdateTool::createUpdateElement(QDomDocument& document)
{
    return createElement(document, QStringLiteral("update"), getUpdateSettings());
}

QDomElement UpdateTool::createHardwareInfoElement(QDomDocument& document)
{
    return createElement(document, QStringLiteral("hardwareinfo"), getHardwareInfo());
}

QDomElement UpdateTool::createExtraParametersElement(QDomDocument& document)
{
    return createElement(document, QStringLiteral("extraparameters"), getExtraParameters());
}

QDomElement UpdateTool::createComputerInfoElement(QDomDocument& document)
{
    return createElement(document, QStringLiteral("computerinfo"), getComputerInfo());
}

QString UpdateTool::applicationId()
{
    return QStringLiteral("Quillpad-Master");
}

QString UpdateTool::applicationVersion()
{
    return QStringLiteral("001.002.002.075");
}

QString UpdateTool::osVersion()
{
    return SystemInfo().os()->version();
}

QString UpdateTool::osName()
{
    return QStringLiteral("mac");
}

QString UpdateTool::languageName()
{
    return QLocale::languageToString(QLocale().language());
}

} // namespace System
