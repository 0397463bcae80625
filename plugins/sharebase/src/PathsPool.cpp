#include "sharebase/PathsPool.h"

#include "logbook/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#ifndef QP_ALL_USERS_ROOT
#define QP_ALL_USERS_ROOT "/var/lib"
#endif

namespace pb_utilities {
inline namespace ExtensionEdition {

namespace {

// The all-users root of the program's own registry: the build setting,
// overridden by the environment variable of the same name.
QString allUsersRoot()
{
    const QString fromEnvironment = qEnvironmentVariable("QP_ALL_USERS_ROOT");
    return fromEnvironment.isEmpty() ? QStringLiteral(QP_ALL_USERS_ROOT) : fromEnvironment;
}

const QString kSeparator = QStringLiteral("/");

} // namespace

void CommonPaths::init()
{
    userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString application = QCoreApplication::applicationName();
    globalDir
        = QStringLiteral("%1/%2/%3").arg(allUsersRoot(), QCoreApplication::organizationName(), application);
    // The user-based folders lie under the product word whatever the
    // running application calls itself.
    QString userBase = userDataDir;
    if (!application.isEmpty())
        userBase.replace(application, QLatin1String(kExtensionsProductWord), Qt::CaseSensitive);
    userBase += kSeparator;
    logDir = userBase + QStringLiteral("logs");
    downloadDir = userBase + QStringLiteral("downloads");
}

void PathBundle::setSubFolder(const QString& name)
{
    insert(Paths::EScope_Global, m_common->globalDir + kSeparator + name);
    insert(Paths::EScope_User, m_common->userDataDir + kSeparator + name);
}

const QString& PathBundle::get(Paths::EScope scope) const
{
    static const QString empty;
    const auto it = m_folders.constFind(scope);
    return it == m_folders.constEnd() ? empty : it.value();
}

PathsPool::PathsPool()
    : m_extensions(m_common)
    , m_help(m_common)
{
    init();
}

void PathsPool::init()
{
    const QString product = QLatin1String(kExtensionsProductWord);
    m_common.init();

    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    m_tempDir = preparePrivateFolder(cache + kSeparator + product + QStringLiteral("/temp"));
    if (!m_tempDir.endsWith(kSeparator))
        m_tempDir += kSeparator;
    m_tempDirWithParams = QStringLiteral("%cache%/") + product + QStringLiteral("/temp/");
    m_logPropertyPath = QStringLiteral(":/deployment.properties.default");

    m_exeDir = QDir::currentPath();
    m_frameworksDir = m_exeDir + QStringLiteral("/../lib");
    m_qtPluginsDir = m_exeDir + QStringLiteral("/../lib/quillpad/plugins");

    m_extensions.setSubFolder(QStringLiteral("extensions"));
    m_help.setSubFolder(QStringLiteral("help"));

    m_monitoringAppPath = QDir::currentPath() + QStringLiteral("/../libexec/quillpad/") + product
        + QStringLiteral(" Monitoring");
    m_moduleInstallAppPath = QDir::currentPath() + QStringLiteral("/../libexec/quillpad/ModuleInstaller");

    m_dataDir.clear();
    m_openglSourceDir.clear();
    m_defaultSkinPath = m_exeDir + QStringLiteral("/../share/quillpad/skin/def");
    m_skinsPath = allUsersRoot() + kSeparator + product + QStringLiteral("/skins");
    m_dynamicLibrariesDir = m_exeDir;
    m_synthesizerDataDir = QDir::toNativeSeparators(m_dataDir + QStringLiteral("/synthesizer"));
}

} // namespace ExtensionEdition
} // namespace pb_utilities
