#include "updater/UpdateRecords.h"

#include "RecordXml.h"
#include "UpdaterLog.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace updater {

namespace {

template <typename Record> QString documentOf(const Record& record)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    record.toXml(writer);
    // Auto-formatting puts a line break before the first element too; the
    // document starts with its root element.
    if (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    return text;
}

QString separatorLine()
{
    return QString(79, QLatin1Char('='));
}

} // namespace

// --- ComponentInfo

ComponentInfo::ComponentInfo() = default;

ComponentInfo::ComponentInfo(const ComponentInfo& other)
    : QObject()
{
    copyFrom(other);
}

ComponentInfo& ComponentInfo::operator=(const ComponentInfo& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

void ComponentInfo::copyFrom(const ComponentInfo& o)
{
    m_name = o.m_name;
    m_version = o.m_version;
    m_category = o.m_category;
    m_params = o.m_params;
    m_size = o.m_size;
    m_url = o.m_url;
    m_md5 = o.m_md5;
    m_releaseNotes = o.m_releaseNotes;
    m_restartRequired = o.m_restartRequired;
    m_verified = o.m_verified;
    m_path = o.m_path;
    m_forceUpdate = o.m_forceUpdate;
}

void ComponentInfo::toXml(QXmlStreamWriter& writer) const
{
    recordxml::write(*this, writer);
}

QString ComponentInfo::toXml() const
{
    return documentOf(*this);
}

bool ComponentInfo::fromXml(QXmlStreamReader& reader)
{
    return recordxml::read(*this, reader, componentInfoLog());
}

bool ComponentInfo::fromXml(const QString& text)
{
    QXmlStreamReader reader(text);
    return fromXml(reader);
}

// --- ComponentSystemInfo

ComponentSystemInfo::ComponentSystemInfo() = default;

ComponentSystemInfo::ComponentSystemInfo(const ComponentSystemInfo& other)
    : QObject()
{
    copyFrom(other);
}

ComponentSystemInfo& ComponentSystemInfo::operator=(const ComponentSystemInfo& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

void ComponentSystemInfo::copyFrom(const ComponentSystemInfo& o)
{
    m_applicationName = o.m_applicationName;
    m_a = o.m_a;
    m_b = o.m_b;
    m_ov = o.m_ov;
    m_o = o.m_o;
    m_lang = o.m_lang;
    m_s = o.m_s;
    m_c64 = o.m_c64;
    m_cn = o.m_cn;
    m_cs = o.m_cs;
    m_ct = o.m_ct;
    m_qp = o.m_qp;
    m_r = o.m_r;
    m_tz = o.m_tz;
    m_vmodel = o.m_vmodel;
    m_vram = o.m_vram;
    m_updateFreq = o.m_updateFreq;
    m_updateType = o.m_updateType;
    m_beta = o.m_beta;
    m_brand = o.m_brand;
    m_devel = o.m_devel;
    m_updateStarted = o.m_updateStarted;
    m_fakeUpdate = o.m_fakeUpdate;
    m_brandIdentifier = o.m_brandIdentifier;
}

void ComponentSystemInfo::toXml(QXmlStreamWriter& writer) const
{
    recordxml::write(*this, writer);
}

QString ComponentSystemInfo::toXml() const
{
    return documentOf(*this);
}

bool ComponentSystemInfo::fromXml(QXmlStreamReader& reader)
{
    return recordxml::read(*this, reader, systemInfoLog());
}

bool ComponentSystemInfo::fromXml(const QString& text)
{
    QXmlStreamReader reader(text);
    return fromXml(reader);
}

// --- UpdateInfo

const QString UpdateInfo::NEW_UPDATE_FILE = QStringLiteral("NewUpdate.xml");
const QString UpdateInfo::COMPLETE_UPDATE_FILE = QStringLiteral("CompleteUpdate.xml");

UpdateInfo::UpdateInfo() = default;

UpdateInfo::UpdateInfo(const UpdateInfo& other)
    : QObject()
    , m_currentVersion(other.m_currentVersion)
    , m_newUpdate(other.m_newUpdate)
    , m_systemInfo(other.m_systemInfo)
    , m_downloadDir(other.m_downloadDir)
    , m_serverUrl(other.m_serverUrl)
{
}

UpdateInfo& UpdateInfo::operator=(const UpdateInfo& other)
{
    if (this != &other) {
        m_currentVersion = other.m_currentVersion;
        m_newUpdate = other.m_newUpdate;
        m_systemInfo = other.m_systemInfo;
        m_downloadDir = other.m_downloadDir;
        m_serverUrl = other.m_serverUrl;
    }
    return *this;
}

void UpdateInfo::toXml(QXmlStreamWriter& writer) const
{
    writer.setAutoFormatting(true);
    writer.writeStartElement(QStringLiteral("UpdateInfo"));
    writer.writeStartElement(QStringLiteral("SystemInfo"));
    m_systemInfo.toXml(writer);
    writer.writeEndElement();
    const auto writeList = [&writer](const QString& name, const ComponentInfoList& list) {
        if (list.isEmpty())
            return;
        writer.writeStartElement(name);
        for (const ComponentInfo& component : list)
            component.toXml(writer);
        writer.writeEndElement();
    };
    writeList(QStringLiteral("CurrentVersion"), m_currentVersion);
    writeList(QStringLiteral("NewUpdate"), m_newUpdate);
    writer.writeEndElement();
}

QString UpdateInfo::toXml() const
{
    return documentOf(*this);
}

namespace {

bool readList(QXmlStreamReader& reader, ComponentInfoList& list)
{
    const QString listName = reader.name().toString();
    reader.readNext();
    for (;;) {
        if (reader.isEndElement() && reader.name() == listName)
            return true;
        if (reader.isStartElement() && reader.name() == QLatin1String("ComponentInfo")) {
            ComponentInfo component;
            if (component.fromXml(reader))
                list.append(component);
            else
                QLOG_ERROR(updateInfoLog()) << "fromXml"
                                            << ": ci.fromXml() returned false";
            reader.readNext();
        } else if (reader.isCharacters()) {
            reader.readNext();
        } else {
            QLOG_ERROR(updateInfoLog())
                << "fromXml"
                << ": unexpectd tag " << reader.name().toString() << ", type: " << reader.tokenString()
                << " in line " << reader.lineNumber();
            return false;
        }
    }
}

} // namespace

bool UpdateInfo::fromXml(QXmlStreamReader& reader)
{
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() != QLatin1String("UpdateInfo")) {
            QLOG_ERROR(updateInfoLog()) << "fromXml"
                                        << ": unknown tag " << reader.name().toString();
            return false;
        }
        for (;;) {
            reader.readNext();
            if (reader.atEnd() || reader.hasError())
                return false;
            if (reader.isEndElement() && reader.name() == QLatin1String("UpdateInfo"))
                break;
            if (!reader.isStartElement())
                continue;
            qDebug() << reader.name();
            if (reader.name() == QLatin1String("CurrentVersion")) {
                if (!readList(reader, m_currentVersion))
                    return false;
            } else if (reader.name() == QLatin1String("NewUpdate")) {
                if (!readList(reader, m_newUpdate))
                    return false;
            } else if (reader.name() == QLatin1String("SystemInfo")) {
                reader.skipCurrentElement();
                if (reader.hasError())
                    return false;
                QLOG_INFO(updateInfoLog()) << "fromXml"
                                           << ": SystemInfo found";
            } else {
                QLOG_ERROR(updateInfoLog())
                    << "fromXml"
                    << ": unexpected tag " << reader.name().toString() << " in line " << reader.lineNumber();
                return false;
            }
        }
    }
    return !reader.hasError();
}

bool UpdateInfo::fromXml(const QString& text)
{
    QXmlStreamReader reader(text);
    const bool ok = fromXml(reader);
    if (!ok) {
        QLOG_ERROR(updateInfoLog()) << "fromXml"
                                    << ": xml.hasError(): " << reader.errorString();
        QLOG_ERROR(updateInfoLog()) << separatorLine();
        QLOG_ERROR(updateInfoLog()) << text;
        QLOG_ERROR(updateInfoLog()) << separatorLine();
    }
    return ok;
}

void registerUpdateMetaTypes()
{
    qRegisterMetaType<updater::UpdateInfo>("UpdateInfo");
    qRegisterMetaType<updater::UpdateInfo>("updater::UpdateInfo");
}

} // namespace updater
