#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace updater {

// One updatable component: the installed one as the front describes it, or
// one on offer as the update server describes it. Its properties are also
// the elements of its XML form, in declaration order.
class ComponentInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QString version READ version WRITE setVersion)
    Q_PROPERTY(QString category READ category WRITE setCategory)
    Q_PROPERTY(QVariantMap params READ params WRITE setParamsMap)
    Q_PROPERTY(qint64 size READ size WRITE setSize)
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString md5 READ md5 WRITE setMd5)
    Q_PROPERTY(QString releaseNotes READ releaseNotes WRITE setReleaseNotes)
    Q_PROPERTY(bool restartRequired READ restartRequired WRITE setRestartRequired)
    Q_PROPERTY(bool verified READ verified WRITE setVerified)
    Q_PROPERTY(QString path READ path WRITE setPath)
    Q_PROPERTY(bool forceUpdate READ forceUpdate WRITE setForceUpdate)
public:
    ComponentInfo();
    ComponentInfo(const ComponentInfo& other);
    ComponentInfo& operator=(const ComponentInfo& other);

    QString name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    QString version() const { return m_version; }
    void setVersion(const QString& v) { m_version = v; }
    QString category() const { return m_category; }
    void setCategory(const QString& v) { m_category = v; }
    QVariantMap params() const { return m_params; }
    void setParamsMap(const QVariantMap& v) { m_params = v; }
    qint64 size() const { return m_size; }
    void setSize(qint64 v) { m_size = v; }
    QString url() const { return m_url; }
    void setUrl(const QString& v) { m_url = v; }
    QString md5() const { return m_md5; }
    void setMd5(const QString& v) { m_md5 = v; }
    QString releaseNotes() const { return m_releaseNotes; }
    void setReleaseNotes(const QString& v) { m_releaseNotes = v; }
    bool restartRequired() const { return m_restartRequired; }
    void setRestartRequired(bool v) { m_restartRequired = v; }
    bool verified() const { return m_verified; }
    void setVerified(bool v) { m_verified = v; }
    QString path() const { return m_path; }
    void setPath(const QString& v) { m_path = v; }
    bool forceUpdate() const { return m_forceUpdate; }
    void setForceUpdate(bool v) { m_forceUpdate = v; }

    void setParam(const QString& key, const QString& value) { m_params.insert(key, value); }
    QString param(const QString& key) const { return m_params.value(key).toString(); }

    void toXml(QXmlStreamWriter& writer) const;
    QString toXml() const;
    bool fromXml(QXmlStreamReader& reader);
    bool fromXml(const QString& text);

private:
    void copyFrom(const ComponentInfo& other);

    QString m_name;
    QString m_version;
    QString m_category;
    QVariantMap m_params;
    qint64 m_size = 0;
    QString m_url;
    QString m_md5;
    QString m_releaseNotes;
    bool m_restartRequired = false;
    bool m_verified = false;
    QString m_path;
    bool m_forceUpdate = false;
};

using ComponentInfoList = QList<ComponentInfo>;

// The user's system and update settings as every update request describes them.
class ComponentSystemInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString applicationName READ applicationName WRITE setApplicationName)
    Q_PROPERTY(QString a READ a WRITE setBuildId)
    Q_PROPERTY(QString b READ b WRITE setAppVersion)
    Q_PROPERTY(QString ov READ ov WRITE setOsVersion)
    Q_PROPERTY(QString o READ o WRITE setOsFamily)
    Q_PROPERTY(QString lang READ lang WRITE setLang)
    Q_PROPERTY(QString s READ s WRITE setScannerId)
    Q_PROPERTY(bool c64 READ c64 WRITE setCpu64)
    Q_PROPERTY(qint64 cn READ cn WRITE setCpuCores)
    Q_PROPERTY(qint64 cs READ cs WRITE setCpuSpeed)
    Q_PROPERTY(QString ct READ ct WRITE setCpuType)
    Q_PROPERTY(QString qp READ qp WRITE setPlatformId)
    Q_PROPERTY(qint64 r READ r WRITE setRam)
    Q_PROPERTY(QString tz READ tz WRITE setTimeZone)
    Q_PROPERTY(QString vmodel READ vmodel WRITE setVideoModel)
    Q_PROPERTY(qint64 vram READ vram WRITE setVideoRam)
    Q_PROPERTY(QString updateFreq READ updateFreq WRITE setUpdateFreq)
    Q_PROPERTY(QString updateType READ updateType WRITE setUpdateType)
    Q_PROPERTY(bool beta READ beta WRITE setBeta)
    Q_PROPERTY(QString brand READ brand WRITE setBrand)
    Q_PROPERTY(bool devel READ devel WRITE setDevel)
    Q_PROPERTY(QString updateStarted READ updateStarted WRITE setUpdateStarted)
    Q_PROPERTY(bool fakeUpdate READ fakeUpdate WRITE setFakeUpdate)
    Q_PROPERTY(QString brandIdentifier READ brandIdentifier WRITE setBrandIdentifier)
public:
    ComponentSystemInfo();
    ComponentSystemInfo(const ComponentSystemInfo& other);
    ComponentSystemInfo& operator=(const ComponentSystemInfo& other);

    QString applicationName() const { return m_applicationName; }
    void setApplicationName(const QString& v) { m_applicationName = v; }
    QString a() const { return m_a; }
    void setBuildId(const QString& v) { m_a = v; }
    QString b() const { return m_b; }
    void setAppVersion(const QString& v) { m_b = v; }
    QString ov() const { return m_ov; }
    void setOsVersion(const QString& v) { m_ov = v; }
    QString o() const { return m_o; }
    void setOsFamily(const QString& v) { m_o = v; }
    QString lang() const { return m_lang; }
    void setLang(const QString& v) { m_lang = v; }
    QString s() const { return m_s; }
    void setScannerId(const QString& v) { m_s = v; }
    bool c64() const { return m_c64; }
    void setCpu64(bool v) { m_c64 = v; }
    qint64 cn() const { return m_cn; }
    void setCpuCores(qint64 v) { m_cn = v; }
    qint64 cs() const { return m_cs; }
    void setCpuSpeed(qint64 v) { m_cs = v; }
    QString ct() const { return m_ct; }
    void setCpuType(const QString& v) { m_ct = v; }
    QString qp() const { return m_qp; }
    void setPlatformId(const QString& v) { m_qp = v; }
    qint64 r() const { return m_r; }
    void setRam(qint64 v) { m_r = v; }
    QString tz() const { return m_tz; }
    void setTimeZone(const QString& v) { m_tz = v; }
    QString vmodel() const { return m_vmodel; }
    void setVideoModel(const QString& v) { m_vmodel = v; }
    qint64 vram() const { return m_vram; }
    void setVideoRam(qint64 v) { m_vram = v; }
    QString updateFreq() const { return m_updateFreq; }
    void setUpdateFreq(const QString& v) { m_updateFreq = v; }
    QString updateType() const { return m_updateType; }
    void setUpdateType(const QString& v) { m_updateType = v; }
    bool beta() const { return m_beta; }
    void setBeta(bool v) { m_beta = v; }
    QString brand() const { return m_brand; }
    void setBrand(const QString& v) { m_brand = v; }
    bool devel() const { return m_devel; }
    void setDevel(bool v) { m_devel = v; }
    QString updateStarted() const { return m_updateStarted; }
    void setUpdateStarted(const QString& v) { m_updateStarted = v; }
    bool fakeUpdate() const { return m_fakeUpdate; }
    void setFakeUpdate(bool v) { m_fakeUpdate = v; }
    QString brandIdentifier() const { return m_brandIdentifier; }
    void setBrandIdentifier(const QString& v) { m_brandIdentifier = v; }

    void toXml(QXmlStreamWriter& writer) const;
    QString toXml() const;
    bool fromXml(QXmlStreamReader& reader);
    bool fromXml(const QString& text);

private:
    void copyFrom(const ComponentSystemInfo& other);

    QString m_applicationName = QStringLiteral("Quillpad");
    QString m_a, m_b, m_ov, m_o, m_lang, m_s;
    bool m_c64 = false;
    qint64 m_cn = 0;
    qint64 m_cs = 0;
    QString m_ct, m_qp;
    qint64 m_r = 0;
    QString m_tz, m_vmodel;
    qint64 m_vram = 0;
    QString m_updateFreq, m_updateType;
    bool m_beta = false;
    QString m_brand;
    bool m_devel = false;
    QString m_updateStarted;
    bool m_fakeUpdate = false;
    QString m_brandIdentifier;
};

// A whole update: the installed components, those on offer, the system
// description, and where it is downloaded from and to. The download folder
// and the server address are not part of the XML form.
class UpdateInfo : public QObject {
    Q_OBJECT
public:
    static const QString NEW_UPDATE_FILE; // "NewUpdate.xml"
    static const QString COMPLETE_UPDATE_FILE; // "CompleteUpdate.xml"

    UpdateInfo();
    UpdateInfo(const UpdateInfo& other);
    UpdateInfo& operator=(const UpdateInfo& other);

    ComponentInfoList& currentVersion() { return m_currentVersion; }
    const ComponentInfoList& currentVersion() const { return m_currentVersion; }
    void setCurrentVersion(const ComponentInfoList& list) { m_currentVersion = list; }
    void addCurrentVersion(const ComponentInfo& c) { m_currentVersion.append(c); }
    ComponentInfoList& newUpdate() { return m_newUpdate; }
    const ComponentInfoList& newUpdate() const { return m_newUpdate; }
    void setNewUpdate(const ComponentInfoList& list) { m_newUpdate = list; }
    void addNewUpdate(const ComponentInfo& c) { m_newUpdate.append(c); }
    ComponentSystemInfo& systemInfo() { return m_systemInfo; }
    const ComponentSystemInfo& systemInfo() const { return m_systemInfo; }
    void setSystemInfo(const ComponentSystemInfo& info) { m_systemInfo = info; }
    QString downloadDir() const { return m_downloadDir; }
    void setDownloadDir(const QString& dir) { m_downloadDir = dir; }
    QString serverUrl() const { return m_serverUrl; }
    void setServerUrl(const QString& url) { m_serverUrl = url; }

    void toXml(QXmlStreamWriter& writer) const;
    QString toXml() const;
    // Appends the components read to the lists; the system description is
    // not read back.
    bool fromXml(QXmlStreamReader& reader);
    bool fromXml(const QString& text);

private:
    ComponentInfoList m_currentVersion;
    ComponentInfoList m_newUpdate;
    ComponentSystemInfo m_systemInfo;
    QString m_downloadDir = QStringLiteral(".");
    QString m_serverUrl;
};

// Registers UpdateInfo for queued connections and QVariant; idempotent.
void registerUpdateMetaTypes();

} // namespace updater

Q_DECLARE_METATYPE(updater::UpdateInfo)
