#include "shell/mainwindow/MainWindow.h"

#include "ScanStore.h"

#include "MainWindowLog.h"
#include "shell/mainwindow/WirelessStatus.h"

#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

namespace shell {

namespace {

constexpr int kMessageMs = 10000;

QAction* entryFor(QMenu* menu, const QString& id)
{
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == id)
            return action;
    }
    return nullptr;
}

} // namespace

void MainWindow::setupExtensionConnections()
{
    if (m_extensions) {
        m_extensions->setUiListener(this);
        m_extensions->announceEnabledExtensions();
    }
    for (QMenu* menu : {shareMenu(), appsMenu()}) {
        if (menu) {
            menu->setEnabled(false);
            menu->menuAction()->setEnabled(false);
        }
    }
}

QMenu* MainWindow::menuOf(int extensionType) const
{
    switch (extensionType) {
    case ExtensionUiInfo::Custom:
        return appsMenu();
    case ExtensionUiInfo::Share:
        return shareMenu();
    default:
        return nullptr;
    }
}

void MainWindow::enableExtensionInUi(const ExtensionUiInfo& extension)
{
    m_flags.enable(extension.id, extension.uiDisableFlags);
    updateUi();
    QMenu* menu = menuOf(extension.type);
    if (!menu)
        return;
    QAction* entry = entryFor(menu, extension.id);
    if (!entry) {
        // Titled as the extension manager titles it (its catalogue of the
        // known extensions' titles).
        entry = new QAction(QIcon(extension.iconPath),
            QCoreApplication::translate("PluginItem", extension.title.toUtf8().constData()), menu);
        entry->setData(extension.id);
        menu->addAction(entry);
        // Which extensions a user is offered, for support: the log says it.
        QLOG_INFO(mainWindowLogger())
            << "Extension in the " << (menu == appsMenu() ? "Apps" : "Share") << " menu: " << extension.id;
    }
    entry->setEnabled(true);
}

void MainWindow::disableExtensionInUi(const ExtensionUiInfo& extension)
{
    m_flags.disable(extension.id, extension.uiDisableFlags);
    updateUi();
    QMenu* menu = menuOf(extension.type);
    if (!menu)
        return;
    if (QAction* entry = entryFor(menu, extension.id)) {
        entry->setEnabled(false);
        menu->removeAction(entry);
        delete entry;
    }
}

void MainWindow::extensionActionTriggered(QAction* action)
{
    if (action)
        executePlugin(action->data().toString());
}

void MainWindow::executePlugin(const QString& id)
{
    if (m_extensions)
        m_extensions->execute(id, scanStore().getImageSelection());
}

void MainWindow::installXpak(const QString& xpakFile)
{
    QLOG_INFO(mainWindowLogger()) << "Installing xpak: " << xpakFile;
    QString moduleId;
    if (!m_extensions || !m_extensions->installXpak(xpakFile, moduleId)) {
        // The package tools leave the installed copy in place: only this
        // package is lost, and the user can fetch it again.
        QLOG_WARN(mainWindowLogger()) << "The extension package was not installed: " << xpakFile;
        showPackageFailure(
            tr("The extension %1 could not be installed. Download it again and open it once more.")
                .arg(QFileInfo(xpakFile).fileName()));
        return;
    }
    QLOG_INFO(mainWindowLogger()) << "installed xpak: " << xpakFile;
    const QString title = m_extensions->extensionTitle(moduleId);
    QString message;
    if (!title.isEmpty())
        message = tr("%0 is now installed.").replace(QLatin1String("%0"), title);
    bool persistent = false;
    if (m_extensions->isOcrPackage(xpakFile)) {
        QLOG_INFO(mainWindowLogger()) << "start ocr again ";
        if (m_parts.ocr)
            m_parts.ocr->startOcrThread();
        QLOG_INFO(mainWindowLogger()) << "start ocr done ";
        try {
            pb_utilities::ConfigGlobal().set(configGlobal::activeOcr, moduleId);
        } catch (const std::exception& e) {
            QLOG_WARN(mainWindowLogger()) << "The active OCR module was not stored:" << e.what();
        }
        if (xpakFile.contains(QLatin1String("Ondrel"), Qt::CaseInsensitive)) {
            message = tr("%0 is now installed.").replace(QLatin1String("%0"), title) + QLatin1Char('\n')
                + tr("Please restart the application.");
            persistent = true;
        }
    }
    if (!message.isEmpty() && notificationsEnabled())
        showStripMessage(message, persistent ? 0 : kMessageMs, QLatin1String(kWarningIcon));
}

void MainWindow::installXskn(const QString& xsknFile)
{
    if (xsknFile.isEmpty())
        return;
    if (!m_parts.skin->installSkin(xsknFile)) {
        QLOG_WARN(mainWindowLogger()) << "The skin package was not installed: " << xsknFile;
        showPackageFailure(tr("The skin %1 could not be installed. Download it again and open it once more.")
                               .arg(QFileInfo(xsknFile).fileName()));
        return;
    }
    applyWindowTitleAndIcons(m_parts.skin->windowTitle());
    // A skin without a change signal of its own: its looks are applied here.
    if (!m_skinAnnouncesChanges)
        reinitUi();
}

void MainWindow::showPackageFailure(const QString& message)
{
    if (notificationsEnabled())
        showStripMessage(message, kMessageMs, QLatin1String(kWarningIcon));
}

void MainWindow::applyWindowTitleAndIcons(const QString& title)
{
    setWindowTitle(title);
    const QIcon frame(QStringLiteral(":/icon_frame_48x48.png"));
    QApplication::setWindowIcon(frame);
    setWindowIcon(frame);
    QWidget* updaterDialog = m_parts.updater ? m_parts.updater->dialog() : nullptr;
    for (QWidget* window : {static_cast<QWidget*>(m_aboutDialog.data()),
             static_cast<QWidget*>(m_settingsDialog.data()), updaterDialog}) {
        if (window)
            window->setWindowIcon(frame);
    }
}

void MainWindow::slotUpdateBetaFlagChanged()
{
    if (m_parts.updater)
        m_parts.updater->updateInstalledComponents();
}

} // namespace shell
