#include "updater/BetaUser.h"

#include "updater/BetaUserHelper.h"

#include "services/sysinfo/SystemInfo.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/ConfigUi.h"

#include <QDateTime>

#include <algorithm>

namespace Ui {

namespace {

const QString kVersion = QStringLiteral("1.2.2 (75)");
const QString kRevision = QStringLiteral("726f3c4c");

// A damaged settings store reads as the key's default: the programme off.
template <typename Read, typename T> T setting(Read read, T fallback)
{
    try {
        return read();
    } catch (const std::exception&) {
        return fallback;
    }
}

bool knownScanner(const QString& id)
{
    if (id.isEmpty() || id == QLatin1String("none"))
        return false;
    return !std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c == QLatin1Char('0'); });
}

} // namespace

BetaUser::BetaUser(QObject* parent)
    : QObject(parent)
    , m_window(parent)
    , m_settings(std::make_unique<pb_utilities::ConfigUi>())
{
    m_helper = new BetaUserHelper(m_window, false);
    writeStartupReport();
}

BetaUser::~BetaUser()
{
    releaseHelper();
}

void BetaUser::releaseHelper()
{
    if (m_helper)
        m_helper->deleteLater();
    m_helper = nullptr;
}

void BetaUser::enable(bool on)
{
    if (!on) {
        Logging::Secret::shutdown();
        Logging::Secret::setMeasurementEnabled(false);
        releaseHelper();
        return;
    }
    Logging::Secret::setMeasurementEnabled(true);
    releaseHelper();
    m_helper = new BetaUserHelper(m_window, true);
    writeStartupReport();
    checkQuestionnaire(setting([this] { return m_settings->mouseID(); }, QStringLiteral("none")));
    if (Logging::Secret::measurementEnabled)
        Logging::Secret::getMeasurementStream(QStringLiteral("Beta")) << "Re-enabled beta flag.";
}

void BetaUser::checkQuestionnaire(const QString& scannerId)
{
    if (!m_helper || !setting([this] { return m_settings->betaAdvancedFeatures(); }, false)
        || !knownScanner(scannerId))
        return;
    QString machine;
    {
        System::SystemInfo system;
        machine = system.os()->machineUuid();
    }
    m_helper->setIdentity(scannerId, machine);
    m_helper->setLanguage(
        setting([] { return pb_utilities::ConfigUi().language(); }, QStringLiteral("en_US")));
    m_helper->checkQuestionnaire();
}

void BetaUser::sendUtilizationData()
{
    // Usage logs leave the machine only while the user agrees to both switches.
    if (!m_helper || !setting([this] { return m_settings->betaAdvancedFeatures(); }, false)
        || !setting([this] { return m_settings->betaUtilizationLogging(); }, false))
        return;
    m_helper->sendUtilizationData();
}

void BetaUser::writeStartupReport()
{
    using Logging::Secret::getMeasurementStream;
    const QString application = QStringLiteral("Application");
    System::SystemInfo system;
    const System::SystemInfoOsComponent& os = *system.os();
    const auto on = [] { return Logging::Secret::measurementEnabled; };
    if (!on())
        return;
    getMeasurementStream(application) << "OS caption:" << os.caption();
    if (!on())
        return;
    getMeasurementStream(application) << "OS version:" << os.version();
    if (!on())
        return;
    getMeasurementStream(application) << "OS language:" << os.osLanguage();
    if (!on())
        return;
    getMeasurementStream(application) << "Country (locale):" << os.country();
    if (!on())
        return;
    getMeasurementStream(application) << "Language (locale):" << os.language();
    if (!on())
        return;
    getMeasurementStream(application) << "Local time:" << QDateTime::currentDateTime().toString(Qt::ISODate);
    if (!on())
        return;
    getMeasurementStream(application)
        << "Local time UTC:" << QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    if (!on())
        return;
    getMeasurementStream(application).noquote()
        << "Version:" << kVersion << QStringLiteral("[%1]").arg(kRevision);
    if (!on())
        return;
    getMeasurementStream(application) << "Start up";
    if (!on())
        return;
    const bool onTop = setting([this] { return m_settings->alwaysOnTop(); }, true);
    getMeasurementStream(QStringLiteral("Setting")) << "AlwaysOnTop:" << (onTop ? "true" : "false");
}

} // namespace Ui
