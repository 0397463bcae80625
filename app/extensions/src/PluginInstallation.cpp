#include "extensions/PluginManager.h"

#include "ExtensionLog.h"
#include "extensions/PackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginMetaInfo.h"
#include "extensions/keys/DescriptionKeyTables.h"

#include <QCryptographicHash>
#include <QFile>

using extensions::managerLogger;

bool PluginManager::deleteModuleFolder(const QDir& parent, const QString& id)
{
    if (!Modules::isSafeModuleId(id))
        return false;
    const QFileInfo module(parent.absoluteFilePath(id));
    // A link is removed itself; nothing it points at is touched.
    if (module.isSymLink())
        return QFile::remove(module.absoluteFilePath());
    if (!module.exists())
        return true;
    if (!module.isDir())
        return false;
    // removeRecursively() removes links inside as entries, never following them.
    return QDir(module.absoluteFilePath()).removeRecursively();
}

bool PluginManager::installXpak(const QString& xpakFile)
{
    QString moduleId;
    return installXpak(xpakFile, moduleId);
}

bool PluginManager::installXpak(const QString& xpakFile, QString& moduleId)
{
    moduleId = m_tools->moduleID(xpakFile);
    QLOG_INFO(managerLogger()) << "PluginManager: Install xpak (" << moduleId << "): " << xpakFile;
    if (!Modules::isSafeModuleId(moduleId)) {
        QLOG_WARN(managerLogger()) << "PluginManager: package refused, unusable module id:" << moduleId;
        return false;
    }
    // The package tools check the package and extract it aside before they
    // swap it in: a package that fails leaves the installed copy loaded and
    // in place.
    const int result = m_tools->installModule(xpakFile, false, false);
    if (result != ExtensionPackageTools::Installed) {
        QLOG_WARN(managerLogger()) << "PluginManager: package not installed, code" << result << ":"
                                   << xpakFile;
        return false;
    }
    QLOG_INFO(managerLogger()) << "PluginManager: app installed " << moduleId;

    // The earlier copy goes, so that the scan loads the new one; a copy for
    // this user alone would hide a new one for all users.
    unloadController(moduleId);
    QLOG_INFO(managerLogger()) << "PluginManager: app uninstalled " << moduleId;
    if (m_tools->moduleFolderGlobal(xpakFile))
        deleteModuleFolder(m_dirThisUserPlugins, moduleId);

    parseInstalledModules();
    LOG4CPLUS_INFO(managerLogger(), "PluginManager: parseModules done");
    if (m_tools->moduleOcr(xpakFile)) {
        LOG4CPLUS_INFO(managerLogger(), "PluginManager: ocr module installed");
        emit ocrModuleInstalled();
    }
    return true;
}

bool PluginManager::uninstall(const TModuleId& id)
{
    QLOG_INFO(managerLogger()) << "PluginManager::uninstall: plugin: " << id;
    if (!Modules::isSafeModuleId(id)) {
        QLOG_WARN(managerLogger()) << "PluginManager::uninstall: refused, unusable module id:" << id;
        return false;
    }
    // The all-users copy needs administrator rights; when they are refused
    // the module stays as it is, loaded and listed.
    const QString global = m_dirAllUserPlugins.absoluteFilePath(id);
    const auto present = [&global] {
        const QFileInfo module(global);
        return module.exists() || module.isSymLink();
    };
    // Gone means gone: a helper that said yes but left the folder is a failure.
    if (present() && (!m_tools->uninstallModuleGlobal(id) || present())) {
        QLOG_WARN(managerLogger()) << "PluginManager::uninstall: the all-users copy could not be removed:"
                                   << global;
        return false;
    }
    if (PluginController* controller = findController(id)) {
        LOG4CPLUS_INFO(managerLogger(), "PluginManager::uninstall: pluginController found");
        if (controller->getMetaInfo()->getType() == PluginMetaInfo::Ocr)
            LOG4CPLUS_INFO(managerLogger(), "PluginManager::uninstall: uinstalling OCR module not supported");
        unloadController(id);
    } else {
        LOG4CPLUS_INFO(managerLogger(), "PluginManager::uninstall: pluginController not found");
    }
    if (!deleteModuleFolder(m_dirThisUserPlugins, id)) {
        QLOG_WARN(managerLogger()) << "PluginManager::uninstall: could not delete"
                                   << m_dirThisUserPlugins.absoluteFilePath(id);
        return false;
    }
    return true;
}

void PluginManager::enqueuePackage(const QString& xpakFile)
{
    m_unzipQueue.append(xpakFile);
    if (!m_unzipThread)
        unzippingDone(QString());
}

void PluginManager::unzippingDone(const QString& fileName)
{
    if (!fileName.isEmpty()) {
        m_unzipThread = nullptr; // it deletes itself once it has ended
        QLOG_INFO(managerLogger()) << "PluginManager: unpacking module: " << fileName;
        m_unzipQueue.removeOne(fileName);
    }
    if (m_unzipQueue.isEmpty()) {
        parseInstalledModules();
        return;
    }
    auto* thread = new UnzipModuleThread(m_unzipQueue.first(), m_tools);
    m_unzipThread = thread;
    connect(thread, &UnzipModuleThread::unzipDone, this, &PluginManager::unzippingDone);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

UnzipModuleThread::UnzipModuleThread(
    const QString& xpakFile, std::shared_ptr<ExtensionPackageTools> packageTools)
    : QThread(nullptr)
    , m_xpakFile(xpakFile)
    , m_tools(std::move(packageTools))
{
}

void UnzipModuleThread::run()
{
    m_tools->installModule(m_xpakFile, false, false);
    emit unzipDone(m_xpakFile);
}

bool PluginManager::checkModuleHash(const QString& moduleFolder)
{
    if (moduleFolder.isEmpty())
        return false;
    QFile list(moduleFolder + QStringLiteral("//hash.txt"));
    QString expected;
    QStringList names;
    if (list.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = list.readAll().split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i == 0)
                expected = QString::fromUtf8(lines[i]);
            else if (!(i == lines.size() - 1 && lines[i].isEmpty()))
                names << QString::fromUtf8(lines[i]);
        }
    }
    constexpr int kBufferSize = 4096;
    constexpr int kDigestSize = 20;
    QByteArray digests;
    for (const QString& name : qAsConst(names)) {
        QFile file(moduleFolder + QStringLiteral("//") + name);
        if (!file.open(QIODevice::ReadOnly)) {
            QLOG_INFO(managerLogger()) << "can't open " << file.fileName();
            continue;
        }
        QCryptographicHash hash(QCryptographicHash::Sha1);
        while (!file.atEnd()) {
            const QByteArray block = file.read(kBufferSize);
            if (block.isEmpty() && file.error() != QFileDevice::NoError) {
                LOG4CPLUS_INFO(managerLogger(), "error reading");
                break;
            }
            hash.addData(block);
        }
        // At most 204 digests fit the buffer; later files count for nothing.
        if (digests.size() <= kBufferSize - kDigestSize - 1)
            digests += hash.result();
    }
    const QString computed
        = QString::fromLatin1(QCryptographicHash::hash(digests, QCryptographicHash::Sha1).toHex());
    QLOG_INFO(managerLogger()) << "Calclucalted Hash " << computed;
    QLOG_INFO(managerLogger()) << "Hash from file " << expected;
    return computed == expected;
}
