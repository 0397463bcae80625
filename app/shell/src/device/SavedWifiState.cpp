#include "shell/device/SavedWifiState.h"

#include "logbook/Definitions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace {

const QByteArray kWasOn = QByteArrayLiteral("WirelessEnabled=true\n");
constexpr qint64 kMaxSize = 64; // more than this is not ours

} // namespace

SavedWifiState::SavedWifiState(QString path)
    : m_path(std::move(path))
{
}

QString SavedWifiState::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QLatin1Char('/') + QLatin1String(Definitions::applicationName_VevoVu)
        + QStringLiteral("/wifi-power-before-scan");
}

bool SavedWifiState::saveWasOn()
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kWasOn) != kWasOn.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}

SavedWifiState::ERecord SavedWifiState::read() const
{
    QFile file(m_path);
    if (!file.exists())
        return ERecord_None;
    if (!file.open(QIODevice::ReadOnly))
        return ERecord_Unreadable;
    return file.read(kMaxSize) == kWasOn ? ERecord_WasOn : ERecord_Unreadable;
}

bool SavedWifiState::remove()
{
    QFile file(m_path);
    if (!file.exists() || file.remove())
        return true;
    m_error = QStringLiteral("cannot remove %1: %2").arg(m_path, file.errorString());
    return false;
}
