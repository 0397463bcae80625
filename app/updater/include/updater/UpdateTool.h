#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QString>
#include <QUrl>

#include <cstdint>

namespace System {

// Describes the system for an update check: as the query items of an update
// address and as XML elements carrying the same values. Stateless; every
// call asks the system and the settings again. Values go into the query
// percent-encoded, and the machine identifier only as the updater's hash.
class UpdateTool {
public:
    using Attributes = QMap<QString, QString>;

    // What the maps are made of, read from the system in one go.
    struct Machine {
        int physicalCores = 0;
        QString processorBrand;
        std::uint32_t maxClockMhz = 0;
        bool is64Bit = false;
        bool videoAvailable = false;
        std::uint64_t vramBytes = 0;
        QString videoModel;
        std::int64_t physicalMemoryBytes = 0;
        int utcOffsetSeconds = 0;
        QString machineUuid;
    };

    UpdateTool() = default;
    ~UpdateTool() = default;

    static QUrl buildUpdateUrl(const QString& base, const QString& s);
    static QUrl buildLegacyUpdateUrl();
    static void addQueryItems(QUrl& address, const Attributes& items, bool percentEncode);

    static Attributes getHardwareInfo();
    static Attributes getComputerInfo();
    static Attributes getUpdateSettings();
    static Attributes getExtraParameters();
    static Attributes getHardwareInfo(const Machine& machine);
    static Attributes getComputerInfo(const Machine& machine);

    static QDomElement createElement(
        QDomDocument& document, const QString& name, const Attributes& attributes);
    static QDomElement createUpdateElement(QDomDocument& document);
    static QDomElement createHardwareInfoElement(QDomDocument& document);
    static QDomElement createExtraParametersElement(QDomDocument& document);
    static QDomElement createComputerInfoElement(QDomDocument& document);

    static QString applicationId();
    static QString applicationVersion();
    static QString osVersion();
    static QString osName();
    static QString languageName();

    static Machine readMachine();
};

} // namespace System
