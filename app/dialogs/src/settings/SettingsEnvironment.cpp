/*
 * Connects the settings dialog to the running program's services. DispatcherOcrLanguages passes
 * language requests to the shared OcrDispatcher, and standalone() fills an environment with it and
 * with small callbacks. The extensions, updater and login item are not assigned there, and
 * saveSettingsToConfigs checks each of them before use.
 */
#include "dialogs/SettingsEnvironment.h"

#include "logbook/GenericLazySingleton.h"
#include "ocrgate/OcrDispatcher.h"
#include "services/application/CustomApplication.h"
#include "services/links/LinksPool.h"
#include "services/workspace/Workspace.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWidget>

namespace dialogs {

QStringList DispatcherOcrLanguages::supportedLanguages() const
{
    return OcrDispatcher::getInstance()->getSupportedLanguages();
}

// Any combination is accepted: English and German plus French gives all three, and adding a
// language already present changes nothing.
QStringList DispatcherOcrLanguages::checkLanguageCombination(
    const QStringList& others, const QString& added) const
{
    // The recognition engine reads any of its installed languages together.
    QStringList together = others;
    if (!together.contains(added))
        together << added;
    return together;
}

void DispatcherOcrLanguages::setLanguages(const QStringList& languages)
{
    QString error;
    OcrDispatcher::getInstance()->setLanguages(languages, &error);
}

SettingsEnvironment SettingsEnvironment::standalone()
{
    SettingsEnvironment environment;
    environment.ocr = std::make_shared<DispatcherOcrLanguages>();
    environment.skinId = [] { return QString(); };
    environment.windowTitle = [] { return QCoreApplication::applicationName(); };
    environment.loadLanguage = [] {
        // qobject_cast gives null when the application is of another class or does not exist yet,
        // and the call is then skipped.
        if (auto* application = qobject_cast<System::CustomApplication*>(QCoreApplication::instance()))
            application->loadLanguage();
    };
    environment.setStaysOnTop = [](QWidget* window, bool on) { mac::setAlwaysOnTop(window->winId(), on); };
    const QUrl probe(
        pb_utilities::GenericLazySingleton<pb_utilities::LinksPool>::instance()->systemProxyProbeLink());
    environment.connectionTestHost = probe.host();
    return environment;
}

} // namespace dialogs
