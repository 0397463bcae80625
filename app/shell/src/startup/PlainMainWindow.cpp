/*
 * A bare main window: a centred status label and a File menu with Quit. The label reports progress
 * from construction to init(), while OCR results and skin packages are just logged. Closing the
 * window ends the program, as Quit does.
 */
#include "shell/startup/PlainMainWindow.h"

#include "shell/instance/InstanceMessage.h"

#include "veneer/Logger.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>

namespace shell {

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo.MainWindow");
    return instance;
}

} // namespace

PlainMainWindow::PlainMainWindow(const MainWindowArgs& args, const QString& title)
    : m_status(new QLabel(this))
{
    (void)args;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(title);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setText(tr("%1 is starting…").arg(title));
    setCentralWidget(m_status);
    resize(640, 420);

    QAction* quit = menuBar()->addMenu(tr("&File"))->addAction(tr("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void PlainMainWindow::init()
{
    m_status->setText(tr("%1 is ready. No scanner is connected.").arg(windowTitle()));
}

void PlainMainWindow::ocrInitialized(bool available, const QString& ocrPath)
{
    QLOG_INFO(logger()) << "OCR initialised, available:" << available << ocrPath;
}

// Called at the end of start-up even when no skin was named, so an empty path returns without a
// warning. Any other path must be classified as a skin package.
void PlainMainWindow::installXskn(const QString& path)
{
    if (path.isEmpty())
        return;
    const InstanceRequest request = classifyPackagePath(path);
    if (request.kind != InstanceRequest::EKind_SkinPackage) {
        QLOG_WARN(logger()) << "Refused skin package" << path << ":" << request.reason;
        return;
    }
    QLOG_INFO(logger()) << "Skin package waiting for the user to confirm its installation"
                           " (this build has no skin installer yet):"
                        << request.path;
}

void PlainMainWindow::closeEvent(QCloseEvent* event)
{
    // The application turns off quitting with the last window, so closing this one has to ask for
    // it explicitly.
    QMainWindow::closeEvent(event);
    QCoreApplication::quit();
}

void PlainMainWindow::showAndActivate()
{
    // show() would leave a minimised window minimised. showNormal() is kept for that case because
    // it would also undo a maximised state.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

} // namespace shell
