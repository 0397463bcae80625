/*
 * Chooses, checks and mounts the interface skin, and answers questions about it from the record
 * read out of its description file. initSkin() tries candidate folders through checkAndLoadSkin(),
 * which mounts a folder's resource pack, and activate() then fills the record. installSkin()
 * places a new skin with elevated rights and starts the same path a second later by timer, ending
 * in reinitUi. The mounted pack's path and bytes are shared state: Qt reads from those bytes as
 * long as the pack is registered. The style sheet is cached from the mounted pack, so it is reset
 * whenever the pack changes.
 */
#include "veneer/skins/SkinManager.h"
#include "veneer/skins/StyleMaster.h"

#include "../packages/PackageFiles.h"
#include "../packages/StreamNumbers.h"
#include "ResourcePack.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "veneer/BoundedDomDocument.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"
#include "veneer/ZipExtractor.h"
#include "veneer/languages/Internationalization.h"
#include "veneer/packages/ModuleTools.h"
#include "veneer/packages/VersionInfo.h"
#include "veneer/skins/SkinConstants.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QResource>
#include <QTemporaryDir>
#include <QTimer>

SkinManager* SkinManager::m_instance = nullptr;
QMutex SkinManager::m_mutex;
SkinMetaInfo* SkinManager::m_skinFailedToLoad = nullptr;

namespace {

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

// What the interface languages ask of the active skin.
class ActiveSkinLanguages : public SkinLanguageSource {
public:
    QString skinId() const override { return SkinManager::instance()->skinId(); }
    QStringList locales() const override { return SkinManager::instance()->locales(); }
};

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Adds no separator, so the folder must end with a slash. The same holds for the folder that
// parseDescriptionFile() reads from.
QString packOf(const QString& folder)
{
    return folder + QLatin1String(Skin::kPackFileName);
}

} // namespace

SkinManager::SkinManager() = default;

SkinManager::~SkinManager()
{
    qDebug("SkinManager destructor");
    delete m_skinFailedToLoad;
    // The pointer is static and outlives this object, so it must not be left pointing at the
    // deleted record.
    m_skinFailedToLoad = nullptr;
    unmountPack();
}

SkinManager* SkinManager::instance()
{
    if (m_instance)
        return m_instance;
    QMutexLocker lock(&m_mutex);
    if (!m_instance) {
        m_instance = new SkinManager;
        // Static, so that the pointer given to Internationalization stays valid after this call.
        static ActiveSkinLanguages languages;
        Internationalization::setSkinSource(&languages);
    }
    return m_instance;
}

void SkinManager::activate(const QString& folder)
{
    // A new skin starts from the defaults: nothing of the previous skin's
    // description may stay behind in the record.
    m_metaInfo = SkinMetaInfo();
    m_metaInfo.setResourceDir(folder);
    parseDescriptionFile(&m_metaInfo);
}

// Tries the configured skin, then the other skin folders, then the default locations, and stops at
// the first that loads. forceDefault or the loadDefaultSkin() setting goes straight to the default
// locations. The record is filled in every case, and a configured skin that failed is kept for
// getSkinFailedToLoad().
void SkinManager::initSkin(bool forceDefault)
{
    delete m_skinFailedToLoad;
    m_skinFailedToLoad = nullptr;
    const QString skins = paths().skinsPath();
    const auto attempt = [this](const QString& folder) {
        qDebug().noquote() << "Loading skin: " << quoted(folder);
        return checkAndLoadSkin(folder);
    };

    const pb_utilities::ConfigGlobal global;
    const QString defaultName = QLatin1String(Skin::kDefaultName);
    const QString installedDefault = skins + QLatin1Char('/') + defaultName + QLatin1Char('/');
    // The default skin comes with the program (defaultSkinPath); the skins
    // folder holds one only when it was installed there. Not finding it
    // there is no failure, and trying the missing folder only adds an error
    // line to every start.
    const bool configuredIsDefault = global.skinName() == defaultName;
    const bool defaultInstalled = QFileInfo(installedDefault).isDir();
    QString configured;
    if (!forceDefault && !global.loadDefaultSkin()) {
        // Set even when the attempt below is skipped, so that the end of this method can still
        // report the configured default skin as failed.
        configured = skins + QLatin1Char('/') + global.skinName() + QLatin1Char('/');
        if (!configuredIsDefault || defaultInstalled) {
            if (attempt(configured)) {
                activate(configured);
                return;
            }
            recordFailure(configured);
        }
        // The listing is unsorted, so which of several usable skins is taken depends on the file
        // system. Hidden folders are not listed.
        const QFileInfoList entries
            = QDir(skins).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& entry : entries) {
            // The default skin has its own turn further down. The name is compared up to its first
            // dot, so a folder named like the default plus ".bak" is skipped too.
            if (packages::baseNameOf(entry.fileName()) == defaultName)
                continue;
            const QString candidate = entry.absoluteFilePath() + QLatin1Char('/');
            if (attempt(candidate)) {
                activate(candidate);
                return;
            }
        }
    }

    // From the most to the least preferred: the default skin in the skins folder if installed, the
    // one that comes with the program, and the program's own folder.
    QStringList chain{paths().defaultSkinPath() + QLatin1Char('/'), paths().exeDir() + QLatin1Char('/')};
    if (defaultInstalled)
        chain.prepend(installedDefault);
    QString last;
    bool loaded = false;
    for (int i = 0; i < chain.size() && !loaded; ++i) {
        last = chain.at(i);
        // Only the final candidate has its result logged. With two entries, 0 goes through
        // attempt() and 1 takes the lines below.
        if (i + 1 < chain.size()) {
            loaded = attempt(last);
            continue;
        }
        loaded = checkAndLoadSkin(last);
        qDebug().noquote() << "Loading skin: " << quoted(last) << " result: " << (loaded ? "true" : "false");
    }
    // The configured default skin is nowhere: that is a failure after all.
    if (!loaded && !configured.isEmpty() && m_skinFailedToLoad == nullptr)
        recordFailure(configured);
    // Nothing loaded: no pack stays mounted, the interface runs bare.
    if (!loaded && !m_mountedPack.isEmpty()) {
        // checkAndLoadSkin() leaves the earlier pack mounted when it refuses a folder, so that
        // pack has to be taken down here.
        unmountPack();
        StyleMaster::resetStyleSheet();
    }
    // `last` is the folder that loaded or, if none did, the final one of the chain.
    activate(last);
}

void SkinManager::unmountPack()
{
    // Qt finds the registration by this pointer, so the pack must be unregistered before the bytes
    // are released. Null bytes mean that nothing is mounted.
    if (!m_mountedBytes.isNull())
        QResource::unregisterResource(reinterpret_cast<const uchar*>(m_mountedBytes.constData()));
    m_mountedBytes = QByteArray();
    m_mountedPack.clear();
}

// Overwrites the pointer without deleting an earlier record. initSkin() clears it at its start and
// calls this a second time only while it is still null.
void SkinManager::recordFailure(const QString& folder)
{
    m_skinFailedToLoad = new SkinMetaInfo;
    m_skinFailedToLoad->setResourceDir(folder);
    parseDescriptionFile(m_skinFailedToLoad);
}

// Mounts the folder's pack if its API version fits and the pack is sound. On failure the pack
// mounted before stays in place. The skin's record is not touched; the caller has to call
// activate().
bool SkinManager::checkAndLoadSkin(const QString& folder)
{
    SkinMetaInfo candidate;
    candidate.setResourceDir(folder);
    parseDescriptionFile(&candidate);
    if (!checkApiVersion(candidate.getApiVersion())) {
        qDebug().noquote() << "Loading skin error (wrong API): " << quoted(folder);
        return false;
    }
    const QString pack = packOf(folder);
    // An equal path counts as loaded without reading the file again. To pick up a pack replaced on
    // disk, unmountPack() has to run first, as loadResource() does.
    if (pack == m_mountedPack)
        return true;
    // Mounted from the bytes that were checked: Qt's loader trusts every
    // offset in a pack, so a damaged one is refused before it sees it.
    QFile file(pack);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A file that could not be opened leaves the bytes empty, and these are refused here for being
    // shorter than a pack header.
    if (!Skin::isSoundResourcePack(bytes)
        || !QResource::registerResource(reinterpret_cast<const uchar*>(bytes.constData()))) {
        qDebug().noquote() << "Loading skin error (unable to register resources): " << quoted(folder);
        return false;
    }
    // One pack at a time: the one that loaded replaces the one mounted.
    unmountPack();
    m_mountedPack = pack;
    // The copy shares its data with `bytes`, so the registered pointer stays valid after this
    // method ends. Changing m_mountedBytes while the pack is mounted could move the data away from
    // that pointer.
    m_mountedBytes = bytes;
    StyleMaster::resetStyleSheet();
    return true;
}

// Fills the record from the description in its resource folder. If the file is missing, cannot be
// parsed or has another root element, the record stays as it was; callers see that only through
// the values, such as the API version.
void SkinManager::parseDescriptionFile(SkinMetaInfo* info)
{
    QFile file(info->getResourceDir() + QLatin1String(Skin::kInfoFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument document;
    if (!pb_utilities::setBoundedContent(document, file))
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("skin"))
        return;
    using namespace Skin::MetaInfoTags;
    using Setter = void (SkinMetaInfo::*)(const QString&);
    // Maps each tag to the setter that takes its text, so a new text field needs one row here.
    // Tags without a row are ignored.
    static const std::pair<const char*, Setter> kFields[] = {
        {kMoreExtensionLink, &SkinMetaInfo::setMoreExtensionsLink},
        {kManuals, &SkinMetaInfo::setManualsLink},
        {kMoreInfo, &SkinMetaInfo::setMoreInfoLink},
        {kAboutText, &SkinMetaInfo::setAboutText},
        {kId, &SkinMetaInfo::setId},
        {kApiVersion, &SkinMetaInfo::setApiVersion},
        {kVersion, &SkinMetaInfo::setVersion},
        {kBuildNumber, &SkinMetaInfo::setBuildNumber},
        {kCompany, &SkinMetaInfo::setCompany},
        {kSupportedHardware, &SkinMetaInfo::setSupportedHardwareLink},
        {kWindowTitle, &SkinMetaInfo::setWindowTitle},
        {kErrorsLink, &SkinMetaInfo::setErrorsLink},
        {kHelpVersion, &SkinMetaInfo::setHelpVersion},
        {kModuleOcrMac, &SkinMetaInfo::setActiveOcr},
        {kModuleOcrVersionMac, &SkinMetaInfo::setActiveOcrVersion},
        {kModulesListWin, &SkinMetaInfo::setModulesListWin},
        {kModulesListMac, &SkinMetaInfo::setModulesListMac},
        {kLocales, &SkinMetaInfo::setLocales},
        {kWinMenu, &SkinMetaInfo::setWinMenu},
        {kDisclaimer, &SkinMetaInfo::setDisclaimer},
    };
    // Visits direct children of the root only. When a tag is repeated, its setter runs again with
    // the later text.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String(kHelpCdOnline)) {
            // The one yes-or-no field: "true" in any case counts, while other text, including "
            // true " with spaces, means no.
            info->setHelpCdOnline(e.text().toUpper() == QLatin1String("TRUE"));
            continue;
        }
        for (const auto& [name, setter] : kFields) {
            if (tag == QLatin1String(name)) {
                (info->*setter)(e.text());
                break;
            }
        }
    }
}

// The first two numbers must be equal and the third is ignored: "1 2 3" fits "1 2 9" but not "1 3
// 3". An empty version reads as 0 0 0.
bool SkinManager::checkApiVersion(const QString& version)
{
    const QVector<int> own = packages::streamNumbers(QLatin1String(VersionInfo::skinApiVersion), 3);
    const QVector<int> other = packages::streamNumbers(version, 3);
    return own[0] == other[0] && own[1] == other[1];
}

// The path serves only the log line; initSkin() picks the skin from the settings.
void SkinManager::loadResource(const QString& packPath)
{
    qDebug().noquote() << "Loading resouce file: " << quoted(packPath);
    // Without this, checkAndLoadSkin() would take a pack replaced under the same path as already
    // loaded.
    unmountPack();
    StyleMaster::resetStyleSheet();
    initSkin(false);
    if (m_skinFailedToLoad)
        qDebug("An error happened while trying to load the skin. Other (default) skin might be loaded");
    // Sent whether or not the configured skin loaded, since the mounted pack has changed either
    // way.
    emit reinitUi();
}

void SkinManager::loadDelayedResource()
{
    loadResource(m_delayedResourcePath);
}

// Null when the last initSkin() recorded no failure. The record belongs to this class and the next
// initSkin() deletes it, so callers should not keep the pointer.
SkinMetaInfo* SkinManager::getSkinFailedToLoad() const
{
    return m_skinFailedToLoad;
}

// The address stays the same for the life of the manager, but activate() replaces the contents.
SkinMetaInfo* SkinManager::metaInfo()
{
    return &m_metaInfo;
}

QString SkinManager::skinId() const
{
    return m_metaInfo.getId();
}
QString SkinManager::windowTitle() const
{
    return m_metaInfo.getWindowTitle();
}
QString SkinManager::aboutText() const
{
    return m_metaInfo.getAboutText();
}
QString SkinManager::disclaimer() const
{
    return m_metaInfo.getDisclaimer();
}
QString SkinManager::company() const
{
    return m_metaInfo.getCompany();
}
QString SkinManager::winMenu() const
{
    return m_metaInfo.getWinMenu();
}
QString SkinManager::helpVersion() const
{
    return m_metaInfo.getHelpVersion();
}
QString SkinManager::modulesListWin() const
{
    return m_metaInfo.getModulesListWin();
}
QString SkinManager::modulesListMac() const
{
    return m_metaInfo.getModulesListMac();
}
QString SkinManager::activeOcr() const
{
    return m_metaInfo.getActiveOcr();
}
QString SkinManager::activeOcrVersion() const
{
    return m_metaInfo.getActiveOcrVersion();
}
QString SkinManager::skinApiVersion() const
{
    return m_metaInfo.getApiVersion();
}
QString SkinManager::skinVersion() const
{
    return m_metaInfo.getVersion();
}
QString SkinManager::skinBuildNumber() const
{
    return m_metaInfo.getBuildNumber();
}
QString SkinManager::moreInfoLink() const
{
    return m_metaInfo.getMoreInfoLink();
}
QString SkinManager::moreExtensionsLink() const
{
    return m_metaInfo.getMoreExtensionsLink();
}
bool SkinManager::helpCdOnline() const
{
    return m_metaInfo.getHelpCdOnline();
}

// "en,,de" gives two entries. Spaces are kept, so "en, de" yields "en" and " de".
QStringList SkinManager::locales() const
{
    return m_metaInfo.getLocales().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Builds the query part of a link, including the question mark, so the link it is added to must
// not have a query yet. An empty language stands for the one in the user's settings.
QString SkinManager::extraParams(const QString& language) const
{
    const QString lang = language.isEmpty() ? pb_utilities::ConfigUi().language() : language;
    // All values go into one arg() call, which replaces them in a single pass, so a "%2" inside a
    // value is not taken for a placeholder.
    return QStringLiteral("?brand=%1&lang=%2&product=%3&version=%4")
        .arg(skinId().toLower(), lang, QLatin1String(Skin::kProductId),
            QLatin1String(VersionInfo::versionCode));
}

QString SkinManager::supportedHardwareLink() const
{
    return m_metaInfo.getSupportedHardwareLink() + extraParams(QString());
}

QString SkinManager::errorsLink() const
{
    return m_metaInfo.getErrorsLink() + extraParams(QString());
}

QString SkinManager::manualsLink(const QString& language) const
{
    return m_metaInfo.getManualsLink() + extraParams(language)
        + QStringLiteral("&man_version=%1").arg(m_metaInfo.getHelpVersion());
}

// `id` is left alone on failure. An id element that is present but empty counts as success and
// gives an empty id.
bool SkinManager::getSkinIdFromXml(const QString& entryName, QString& id) const
{
    QFile file(entryName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document;
    if (!pb_utilities::setBoundedContent(document, file)
        || document.documentElement().tagName() != QLatin1String("skin"))
        return false;
    const QDomElement element
        = document.documentElement().firstChildElement(QLatin1String(Skin::MetaInfoTags::kId));
    if (element.isNull())
        return false;
    id = element.text();
    return true;
}

// The first description that holds an id wins. Without one the file name is used, so "abc.1.xskn"
// gives "abc".
QString SkinManager::skinIdFromXskn(const QString& packagePath) const
{
    QString id;
    if (packages::readDescriptions(
            packagePath, [&](const QString& file) { return getSkinIdFromXml(file, id); }))
        return id;
    return packages::baseNameOf(packagePath);
}

// True means that the elevated step succeeded; the skin itself is loaded later. The signature is
// checked before the package is opened, and an empty id is refused by extractModuleFolder().
bool SkinManager::installSkin(const QString& packagePath)
{
    if (!ModuleTools::checkPackageSignature(packagePath))
        return false;
    const QString id = skinIdFromXskn(packagePath);
    const QString destination = paths().skinsPath() + QLatin1Char('/') + id;
    const std::unique_ptr<QTemporaryDir> scratch = packages::scratchFolder();
    // Every entry must lie under the one folder named by the id.
    if (!scratch->isValid() || !packages::extractModuleFolder(packagePath, id, scratch->path()))
        return false;
    const QString source = scratch->path() + QLatin1Char('/') + id;
    // An incompatible skin is refused before anyone is asked for a password.
    SkinMetaInfo incoming;
    incoming.setResourceDir(source + QLatin1Char('/'));
    parseDescriptionFile(&incoming);
    if (!checkApiVersion(incoming.getApiVersion())) {
        qDebug().noquote() << "Loading skin error (wrong API): " << quoted(packagePath);
        return false;
    }
    if (!ModuleTools::startElevatedInstallProcess(source, destination, QString(), QString(), id,
            source + QStringLiteral("/desktop.ico"), paths().exeDir() + QStringLiteral("/desktop.ico")))
        return false;
    // Kept in a member because the timer's slot takes no argument. A second installation before
    // the timer fires replaces the path.
    m_delayedResourcePath
        = QDir::toNativeSeparators(destination + QLatin1Char('/') + QLatin1String(Skin::kPackFileName));
    QTimer::singleShot(1000, this, &SkinManager::loadDelayedResource);
    return true;
}

namespace {

// The one cached text that getStyleSheet() fills and resetStyleSheet() clears.
QString& styleSheetText()
{
    static QString text;
    return text;
}

} // namespace

// Reads the sheet from the mounted pack on first use and then returns the cached text. An empty
// text is not treated as cached, so a failed read is tried again on the next call. The reference
// is to the shared text, which resetStyleSheet() empties, so a caller that needs it for longer
// should copy it.
const QString& StyleMaster::getStyleSheet()
{
    QString& text = styleSheetText();
    if (!text.isEmpty())
        return text;
    QFile file(QStringLiteral(":/macStyle.css"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug("cannot open stylesheet");
        return text;
    }
    text = QString::fromUtf8(file.readAll());
    return text;
}

// Has to run whenever the mounted pack changes, or the previous skin's sheet would go on being
// served.
void StyleMaster::resetStyleSheet()
{
    styleSheetText().clear();
}

// Joins an upright band, a level band and four corner circles. The diameter must not exceed the
// shorter side, or the circles reach outside the rectangle. A radius of 0 gives the plain
// rectangle.
QRegion StyleMaster::createRoundRect(QRect rect, int radius)
{
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();
    const int r = radius;
    QRegion region(QRect(QPoint(x1 + r, y1), QPoint(x2 - r, y2)));
    region += QRegion(QRect(QPoint(x1, y1 + r), QPoint(x2, y2 - r)));
    // QRect's right and bottom edges are inclusive, hence the 1s below. For a 10 by 10 rectangle
    // at 0,0 with radius 3, the bands run from 3 to 6 and d is 6, so the left circles span 0 to 5
    // and the right ones 4 to 9.
    const int d = 2 * r;
    region += QRegion(QRect(QPoint(x1, y1), QPoint(x1 + d - 1, y1 + d - 1)), QRegion::Ellipse);
    region += QRegion(QRect(QPoint(x2 - d + 1, y1), QPoint(x2, y1 + d - 1)), QRegion::Ellipse);
    region += QRegion(QRect(QPoint(x1, y2 - d + 1), QPoint(x1 + d - 1, y2)), QRegion::Ellipse);
    region += QRegion(QRect(QPoint(x2 - d + 1, y2 - d + 1), QPoint(x2, y2)), QRegion::Ellipse);
    return region;
}
