/*
 * Joins the updater core to the program: it feeds an Updater with records of the installed
 * components, links it to the dialog model by signals, and decides when automatic checks are due.
 * At start-up installCompletelyDownloadedUpdates or doSelfRepairing blocks in a nested event loop
 * until the core answers; initialize or initMissingOcr then marks the start-up as completed, and
 * from there state changes can set off further checks. Scan mode and window title are kept here,
 * so that a model made later takes them over.
 */
#include "updater/UpdaterManager.h"

#include "UpdaterLog.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "updater/AppBundleInstaller.h"
#include "updater/PackageInstallers.h"
#include "updater/PkgInstaller.h"
#include "updater/StandardDownloader.h"
#include "updater/StandardInstaller.h"
#include "updater/StandardRequester.h"
#include "updater/SystemInfoHelper.h"
#include "updater/UpdaterDialog.h"
#include "updater/UpdaterModel.h"
#include "updater/UpdaterSettings.h"
#include "updater/UpdaterTools.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace updater {

namespace {

// The text carries no time zone: it is written in UTC, and a reader has to set UTC again after
// parsing.
const QString kTimeFormat = QStringLiteral("yyyy.MM.dd:hh.mm.ss");

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void addCommonParams(ComponentInfo& c)
{
    c.setParam(QStringLiteral("beta"), flag(SystemInfoHelper::isBeta()));
    c.setParam(QStringLiteral("developer"), flag(SystemInfoHelper::isDeveloper()));
    c.setParam(QStringLiteral("brand"), SystemInfoHelper::brandName());
    c.setParam(QStringLiteral("os"), QStringLiteral("mac"));
}

} // namespace

// Made at the first call and never deleted, without a parent widget; setParent can supply one
// later. A first call before the QApplication exists yields no model until createModel runs again.
UpdaterManager* UpdaterManager::instance()
{
    static UpdaterManager* front = new UpdaterManager(nullptr);
    return front;
}

UpdaterManager::UpdaterManager(QWidget* parent, Options options)
    : m_updater(new Updater)
    , m_parentWidget(parent)
    , m_options(std::move(options))
{
    try {
        // Reading the setting may throw; the key's built-in default then takes its place, so
        // construction goes on.
        m_updaterUrl = ConfigUpdaterMachine().updateServerUrl();
    } catch (const std::exception&) {
        m_updaterUrl = ConfigUpdaterMachine::updateServerUrlKey.second.defaultValue().toString();
    }
    connect(m_updater, &Updater::changedState, this, &UpdaterManager::stateChanged);
    connect(m_updater, &Updater::showDialog, this, &UpdaterManager::showDialog);
    connect(m_updater, &Updater::signal_foundCompleteDownload, this, &UpdaterManager::foundCompleteDownload);
    connect(m_updater, &Updater::signal_foundCompleteDownload, this, &UpdaterManager::showDialog);
    connect(m_updater, &Updater::signal_installationDone, this, &UpdaterManager::hideDialog);
    connect(m_updater, &Updater::signal_error, this, &UpdaterManager::error);
    connect(m_updater, &Updater::waitingForUserOk, this, &UpdaterManager::showDialog);
    connect(this, &UpdaterManager::triggerCheckForUpdate, m_updater, &Updater::triggerCheckForUpdate);
    connect(this, &UpdaterManager::fakeUpdate, m_updater, &Updater::fakeUpdate);
    connect(m_updater, &Updater::fakeUpdateSent, this, [this] { m_pendingCheck = false; });

    createModel();

    auto* installer = new StandardInstaller;
    if (m_options.addModuleInstallers)
        m_options.addModuleInstallers(*installer);
    else
        addStandardModuleInstallers(*installer);
    // The simulated workers of the core never run in the program.
    m_updater->setRequester(new StandardRequester);
    m_updater->setDownloader(new StandardDownloader);
    m_updater->setInstaller(installer);
}

UpdaterManager::~UpdaterManager()
{
    delete m_updater;
    if (m_model && !m_model->parent())
        delete m_model;
}

void UpdaterManager::addStandardModuleInstallers(StandardInstaller& installer)
{
    installer.addModuleInstaller(QStringLiteral("pkg"), new PkgInstaller);
    installer.addModuleInstaller(QStringLiteral("zip"), new AppBundleInstaller);
    installer.addModuleInstaller(QStringLiteral("xpak"), new XpakInstaller);
    installer.addModuleInstaller(QStringLiteral("xskn"), new XsknInstaller);
}

// Does nothing when a model exists, so it can be called again to replace one that is gone. Title
// and scan mode set earlier are applied here.
void UpdaterManager::createModel()
{
    // A program without windows (a tool, a test on the core) has no dialog.
    if (m_model || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_model = new UpdaterModel(m_parentWidget);
    if (!m_windowTitle.isEmpty())
        m_model->setWindowTitle(m_windowTitle);
    m_model->setScanMode(m_scanMode);
    connect(m_updater, &Updater::changedState, m_model, &UpdaterModel::stateChanged);
    connect(m_model, &UpdaterModel::downloadTriggered, m_updater, &Updater::userIsOk);
    connect(m_model, &UpdaterModel::installTriggered, m_updater, &Updater::userIsOk);
    connect(m_model, &UpdaterModel::updatePaused, m_updater, &Updater::pauseDownloads);
    connect(m_model, &UpdaterModel::updateResumed, m_updater, &Updater::resumeDownloads);
    connect(m_model, &UpdaterModel::updateCanceled, m_updater, &Updater::cancelDownloads);
    connect(m_model, &UpdaterModel::installLater, m_updater, &Updater::installLater);
    connect(m_model, &UpdaterModel::installLater, this, &UpdaterManager::normalStartup);
    connect(m_model, &UpdaterModel::dialogClosed, this, &UpdaterManager::dialogClosed);
    connect(m_model, &UpdaterModel::escapeKeyPressed, this, &UpdaterManager::escapeKeyPressed);
    connect(m_model, &UpdaterModel::notifyUser, this, &UpdaterManager::showMessage);
    connect(this, &UpdaterManager::showDialog, m_model, &UpdaterModel::showDialog);
    connect(this, &UpdaterManager::hideDialog, m_model, &UpdaterModel::hideDialog);
}

UpdaterModel* UpdaterManager::model() const
{
    return m_model;
}

QWidget* UpdaterManager::dialog() const
{
    return m_model ? m_model->dialog() : nullptr;
}

void UpdaterManager::setWindowTitle(const QString& title)
{
    m_windowTitle = title;
    if (m_model)
        m_model->setWindowTitle(title);
}

void UpdaterManager::setParent(QWidget* parent)
{
    m_parentWidget = parent;
    if (m_model && parent) {
        m_model->setParentWidget(parent);
        m_model->setParent(parent);
    }
}

void UpdaterManager::setScanMode(bool inScanMode)
{
    m_scanMode = inScanMode;
    if (m_model)
        m_model->setScanMode(inScanMode);
}

// Null or a running updater is refused with false before setRequester is reached, so a worker is
// not exchanged in the middle of a run. The two setters below follow the same rule.
bool UpdaterManager::setRequester(AbstractRequester* requester)
{
    return requester && !m_updater->isRunning() && m_updater->setRequester(requester);
}

bool UpdaterManager::setDownloader(AbstractDownloader* downloader)
{
    return downloader && !m_updater->isRunning() && m_updater->setDownloader(downloader);
}

bool UpdaterManager::setInstaller(AbstractInstaller* installer)
{
    return installer && !m_updater->isRunning() && m_updater->setInstaller(installer);
}

void UpdaterManager::setUpdateMode(Enums::EUpdateMode mode)
{
    m_updateMode = mode;
    setAskFlagsFromMode(false);
}

void UpdaterManager::setAutoUpdateFrequency(Enums::EAutoUpdateFrequency frequency)
{
    m_autoUpdateFrequency = frequency;
}

// Manual mode asks before download and installation, silent mode before neither, other modes
// before the download only. Setting orWith forces both questions: silent mode then gives (true,
// true) instead of (false, false).
void UpdaterManager::setAskFlagsFromMode(bool orWith)
{
    const bool askDownload = m_updateMode != Enums::EUpdate_silent;
    const bool askInstall = m_updateMode == Enums::EUpdate_manual;
    m_updater->setAskFlags(askDownload || orWith, askInstall || orWith);
}

// The build number stands twice, in the version text and in the build parameter; both must change
// together.
ComponentInfo UpdaterManager::mainProgramRecord()
{
    ComponentInfo c;
    c.setName(QStringLiteral("Quillpad-Master"));
    c.setVersion(QStringLiteral("1.2.2 (75)"));
    c.setCategory(QStringLiteral("MainApp"));
    c.setParam(QStringLiteral("extApi"), QStringLiteral("4.2"));
    c.setParam(QStringLiteral("ocrApi"), QStringLiteral("2.0"));
    c.setParam(QStringLiteral("skinApi"), QStringLiteral("2.0"));
    c.setParam(QStringLiteral("build"), QStringLiteral("75"));
    addCommonParams(c);
    return c;
}

// Only the exact, case-sensitive name ocr selects the Ocr category; other names become Extension,
// and the original name still goes along as categoryName.
ComponentInfo UpdaterManager::extensionRecord(const InstalledModule& module, bool repair)
{
    ComponentInfo c;
    c.setName(module.id);
    c.setVersion(module.version);
    c.setCategory(
        module.categoryName == QLatin1String("ocr") ? QStringLiteral("Ocr") : QStringLiteral("Extension"));
    c.setForceUpdate(repair);
    c.setParam(QStringLiteral("build"), module.build);
    c.setParam(QStringLiteral("categoryName"), module.categoryName);
    addCommonParams(c);
    return c;
}

ComponentInfo UpdaterManager::skinRecord(const InstalledSkin& skin, bool repair)
{
    ComponentInfo c;
    c.setName(QStringLiteral("Skin:%1").arg(SystemInfoHelper::brandName()));
    c.setVersion(skin.version);
    c.setCategory(QStringLiteral("Skin"));
    c.setForceUpdate(repair);
    c.setParam(QStringLiteral("build"), skin.build);
    addCommonParams(c);
    return c;
}

ComponentInfo UpdaterManager::ocrEngineRecord()
{
    ComponentInfo c;
    c.setName(QStringLiteral("AbbyyQP"));
    c.setVersion(QStringLiteral("11.1.4"));
    c.setCategory(QStringLiteral("Ocr"));
    c.setForceUpdate(true);
    c.setParam(QStringLiteral("ocrApi"), QStringLiteral("2.0"));
    c.setParam(QStringLiteral("build"), QStringLiteral("0"));
    addCommonParams(c);
    return c;
}

// The main program comes first, then the modules in the given order, then the skin if there is
// one: two modules and a skin give four records. The repair mark is left off throughout.
ComponentInfoList UpdaterManager::installedComponents(
    const QList<InstalledModule>& modules, const InstalledSkin* skin)
{
    ComponentInfoList list{mainProgramRecord()};
    for (const InstalledModule& module : modules)
        list << extensionRecord(module, false);
    if (skin)
        list << skinRecord(*skin, false);
    return list;
}

// Hands the core its whole input, with the system information read afresh; the address is the one
// taken at construction. The callers do this before they start the machine or ask for a check.
void UpdaterManager::prepareCore(const ComponentInfoList& components, bool startUpInstall, bool forceUpdate)
{
    ComponentSystemInfo system;
    SystemInfoHelper::fillSystemInfo(system);
    const QString downloadDir
        = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->downloadDir();
    // The user's private temporary folder: never a fixed name in the shared one.
    const QString tempDir
        = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    m_updater->initialize(
        components, system, m_updaterUrl, downloadDir, tempDir, startUpInstall, forceUpdate);
}

// True means that the wait ended by silence or that an error was reported, not that something was
// installed. Only the main program's record is passed; initialize brings the modules and skin
// later.
bool UpdaterManager::installCompletelyDownloadedUpdates(bool startedHidden)
{
    // The front outlives a program run in its process (the end-to-end tests
    // start the program more than once): the dialog went with the main
    // window of the earlier run and is made again, and a machine that runs
    // already starts over, so that a download completed in the earlier run
    // is installed at this start, as after a restart of the program.
    createModel();
    if (m_updater->isRunning())
        QLOG_INFO(managerLog()) << "The updater runs already: it starts over for this start-up";
    // A hidden start asks before both steps, whatever the mode; waitForUpdater sets the flags back
    // to the mode near its end.
    setAskFlagsFromMode(startedHidden);
    prepareCore({mainProgramRecord()}, false, false);
    return waitForUpdater(m_options.startupSilenceMs, [this] { m_updater->fsmStart(); });
}

// Marks the failed parts and, in all cases, the main program for a forced update, so even empty
// input asks for the main program. The result reads as for installCompletelyDownloadedUpdates.
bool UpdaterManager::doSelfRepairing(
    const QList<InstalledModule>& failedModules, const InstalledSkin* failedSkin)
{
    ComponentInfoList list;
    for (const InstalledModule& module : failedModules)
        list << extensionRecord(module, true);
    if (failedSkin)
        list << skinRecord(*failedSkin, true);
    ComponentInfo main = mainProgramRecord();
    main.setForceUpdate(true);
    list.prepend(main);
    prepareCore(list, true, true);
    return waitForUpdater(m_options.startupSilenceMs, [this] { emit triggerCheckForUpdate(); });
}

void UpdaterManager::initialize(
    const QList<InstalledModule>& modules, const InstalledSkin* skin, bool startedHidden)
{
    // From here on stateChanged may start automatic checks of its own; before this they would cut
    // into the start-up waits.
    m_startupCompleted = true;
    QLOG_DEBUG(managerLog()) << "Startup phase completed";
    setAskFlagsFromMode(startedHidden);
    prepareCore(installedComponents(modules, skin), false, false);
    if (isAutoCheckDue()) {
        // Set before the signal, because directly connected receivers run inside the emit and may
        // already need the mark.
        m_pendingCheck = true;
        emit triggerCheckForUpdate();
    }
}

void UpdaterManager::initMissingOcr(
    const QList<InstalledModule>& modules, const InstalledSkin* skin, bool showDialog)
{
    m_startupCompleted = true;
    ComponentInfoList list = installedComponents(modules, skin);
    list << ocrEngineRecord();
    prepareCore(list, false, false);
    emit triggerCheckForUpdate();
    if (showDialog)
        emit this->showDialog();
}

void UpdaterManager::updateInstalledComponents(
    const QList<InstalledModule>& modules, const InstalledSkin* skin)
{
    ComponentSystemInfo system;
    SystemInfoHelper::fillSystemInfo(system);
    m_updater->setComponents(installedComponents(modules, skin), system);
}

// Blocks in a nested event loop, where timers and the dialog keep working, until the core or the
// user brings an end, then waits a short while more. A silenceMs of 0 or less sets no limit. With
// 5000, state changes at 3 and 7 seconds move the limit to 8 and then 12 seconds. An error in
// either wait makes the result true, a timeout only in the first.
bool UpdaterManager::waitForUpdater(int silenceMs, const std::function<void()>& kickOff)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool failed = false;
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // A start-up that never hears from the core (a worker that hangs, a
    // machine that never answers) would never show the program: each word
    // of the core starts the count again, so a long download or
    // installation that reports its progress is still waited for.
    bool firstWaitOver = false;
    const auto restartCount = [&] {
        if (silenceMs > 0 && !firstWaitOver)
            timer.start(silenceMs);
    };
    restartCount();
    // Bounds the restartCount connection to this call: declared after the timer and flags that the
    // lambda refers to, it is destroyed before them.
    QObject counting;
    connect(m_updater, &Updater::changedState, &counting, restartCount);
    connect(this, &UpdaterManager::dialogOpened, &timer, &QTimer::stop);
    connect(this, &UpdaterManager::dialogClosed, &loop, &QEventLoop::quit);
    connect(m_updater, &Updater::signal_installationDone, &loop, &QEventLoop::quit);
    connect(m_updater, &Updater::signal_noNewUpdate, &loop, &QEventLoop::quit);
    connect(m_updater, &Updater::signal_error, &loop, [&] {
        failed = true;
        loop.quit();
    });
    // A question to the user stays open in the dialog; the start-up goes on.
    connect(m_updater, &Updater::waitingForUserOk, &loop, &QEventLoop::quit);
    // Started only now, so that no answer passes before the wait listens.
    if (kickOff)
        kickOff();
    // A machine that does not run, or rests where a check cannot start,
    // gives no answer to wait for.
    const Enums::UpdaterState state = m_updater->currentStateInfo().state;
    // UpToDate ends the wait early only without a kickOff: with one, the check may still be queued
    // and the state be the old one.
    const bool nothingToWaitFor = !m_updater->isRunning() || state == Enums::RestartNecessary
        || state == Enums::ShuttingDown || (kickOff == nullptr && state == Enums::UpToDate);
    if (!nothingToWaitFor)
        loop.exec();
    // Turns restartCount off, so that state changes cannot replace the one-second limit below with
    // silenceMs.
    firstWaitOver = true;
    const bool firstTimedOut = timedOut;
    // A question to the user stays on the screen while the start-up goes on.
    const Enums::UpdaterState settled = m_updater->currentStateInfo().state;
    if (settled != Enums::UpdateAvailableForDownload && settled != Enums::UpdateReadyToInstall)
        emit hideDialog();
    setAskFlagsFromMode(false);
    timedOut = false;
    // Gives late events a second to be handled. A dialog opened meanwhile stops the timer, and the
    // loop then runs until the dialog is closed or another connected signal quits it.
    timer.start(1000);
    loop.exec();
    return firstTimedOut || failed;
}

// Manual mode never checks by itself. The count is of calendar days in UTC, not spans of 24 hours:
// from 23:50 to 00:10 is one day, so a daily check is due after 20 minutes. Weekly needs 7 days,
// monthly 30; a stamp in the future gives a count of zero or less and is not due.
bool UpdaterManager::isAutoCheckDue()
{
    if (m_updateMode == Enums::EUpdate_manual)
        return false;
    QString stored;
    try {
        stored = ConfigUpdater().lastAutoUpdate();
    } catch (const std::exception&) {
    }
    if (stored.isEmpty())
        return true;
    QDateTime last = QDateTime::fromString(stored, kTimeFormat);
    if (!last.isValid()) {
        // A damaged time stamp would stop automatic checks for good: it is
        // dropped, and the check it stood for is due.
        QLOG_WARN(managerLog()) << "Unreadable lastAutoUpdate dropped:" << stored;
        try {
            ConfigUpdater().set(ConfigUpdater::lastAutoUpdateKey, QString());
        } catch (const std::exception&) {
        }
        return true;
    }
    last.setTimeSpec(Qt::UTC); // it was written in UTC
    const qint64 days = last.daysTo(now());
    switch (m_autoUpdateFrequency) {
    case Enums::EAutoUpdate_daily:
        return days > 0;
    case Enums::EAutoUpdate_weekly:
        return days > 6;
    case Enums::EAutoUpdate_monthly:
        return days > 29;
    }
    return false;
}

void UpdaterManager::recordAutoUpdateTime()
{
    const QString text = now().toString(kTimeFormat);
    try {
        ConfigUpdater().set(ConfigUpdater::lastAutoUpdateKey, text);
    } catch (const std::exception& e) {
        QLOG_WARN(managerLog()) << "Could not store lastAutoUpdate:" << e.what();
        return;
    }
    QLOG_DEBUG(managerLog()) << "configUpdater::lastAutoUpdate =" << text;
}

// A clock given in the options may use another time zone; toUTC brings it in line with the stored
// stamp.
QDateTime UpdaterManager::now() const
{
    return (m_options.now ? m_options.now() : QDateTime::currentDateTimeUtc()).toUTC();
}

void UpdaterManager::stateChanged(const StateInfo& newStateInfo)
{
    if (newStateInfo.state == Enums::UpdateReadyToInstall && m_updateMode != Enums::EUpdate_manual)
        recordAutoUpdateTime();
    if (newStateInfo.state == Enums::UpToDate) {
        // Only a finished check counts: UpToDate is also entered at start, after an installation
        // or when one is put off. The stamp must be written before isAutoCheckDue reads it, or the
        // check just done could at once set off another.
        if (m_lastState == Enums::CheckingForUpdate)
            recordAutoUpdateTime();
        if (m_startupCompleted && isAutoCheckDue()) {
            m_pendingCheck = true;
            emit triggerCheckForUpdate();
        }
    }
    m_lastState = newStateInfo.state;
    emit changedState(newStateInfo);
}

// Outside manual mode errors open no dialog here; only a missing update key is told to the user.
// That case is known by comparing the message text, so whoever reports it must use
// noUpdateKeyMessage.
void UpdaterManager::error()
{
    // Without an update key nothing can be installed: the user learns why.
    if (m_updater->currentStateInfo().message == noUpdateKeyMessage())
        emit showMessage(noUpdateKeyMessage());
    if (m_updateMode == Enums::EUpdate_manual)
        emit showDialog();
}

void UpdaterManager::start()
{
    m_updater->fsmStart();
    // Runs queued events once, so that work fsmStart left to the event loop can begin before the
    // caller goes on.
    QCoreApplication::processEvents();
}

void UpdaterManager::show()
{
    if (m_updateMode != Enums::EUpdate_manual)
        emit openingDialog();
    emit showDialog();
}

void UpdaterManager::trigger()
{
    emit triggerCheckForUpdate();
}

// Passes along whether an automatic check is still pending; the fakeUpdateSent handler clears that
// mark.
void UpdaterManager::sendFakeUpdate(const QString& brandIdentifier)
{
    emit fakeUpdate(brandIdentifier, m_pendingCheck);
}

} // namespace updater
