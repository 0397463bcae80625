#include "sharebase/SharePluginBase.h"

#include "logbook/xLog.h"
#include "sharebase/ShareBase.h"
#include "sharebase/ShareSettings.h"

#include <QStringList>
#include <QTextStream>

const QString SharePluginBase::kLogName = QStringLiteral("AppShare");

SharePluginBase::SharePluginBase(const QString& name, const QString& id, const QString& serviceId,
    const QString& className, bool settingsWithParent)
    : PluginBase<PluginNotThreaded>(name, id)
    , m_requiredQtVersion(QStringLiteral("5.0.0"))
    , m_serviceId(serviceId)
    , m_settingsWithParent(settingsWithParent)
{
    *xLog::debug(kLogName).stream() << className << "Plugin created " << ' ' << name << ' ';
}

SharePluginBase::~SharePluginBase() = default;

bool SharePluginBase::checkQtVersion(const QString& current, const QString& required)
{
    const QStringList have = current.split(QLatin1Char('.'));
    const QStringList need = required.split(QLatin1Char('.'));
    if (have.size() != 3 || need.size() != 3) {
        *xLog::debug(kLogName).stream() << "Qt Version could not be detected";
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        // A part with letters reads as 0.
        const int mine = have.at(i).toInt();
        const int wanted = need.at(i).toInt();
        if (mine < wanted) {
            *xLog::debug(kLogName).stream()
                << QStringLiteral("Qt Version not ok. current: %1, needed: %2").arg(current, required);
            return false;
        }
        if (mine > wanted)
            return true;
    }
    return true;
}

bool SharePluginBase::checkQtVersion() const
{
    return checkQtVersion(QString::fromLatin1(qVersion()), m_requiredQtVersion);
}

void SharePluginBase::execute(const QImage& image)
{
    if (!checkQtVersion())
        return;
    m_window = createWindow(uiParent());
    connect(
        m_window.data(), &ShareBase::signalShareWindowClosed, this, &SharePluginBase::slotEmitCloseSignal);
    emit signalDialogOpened(m_window.data(), m_serviceId);
    // The window may have closed itself already (service not reachable).
    if (m_window)
        m_window->share(image, m_serviceId);
}

void SharePluginBase::slotEmitCloseSignal(QMainWindow*)
{
    if (!m_window)
        return;
    m_window->deleteLater();
    m_window = nullptr;
}

void SharePluginBase::showSettings(QWidget* parent)
{
    ShareSettings dialog(m_serviceId, m_settingsWithParent ? parent : nullptr);
    connect(&dialog, &QDialog::finished, this, &SharePluginBase::slotSettingsClosed);
    dialog.exec();
}

void SharePluginBase::slotSettingsClosed()
{
    m_settings.settingsClosed(this);
}

void SharePluginBase::onEnable()
{
    m_settings.registerExtension(this, true, ESettingsType_GuiThread);
}

void SharePluginBase::onDisable()
{
    m_settings.unregisterExtension(this);
}
