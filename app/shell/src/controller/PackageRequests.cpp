/*
 * Classifies a message or a path and acts on the resulting kind: show the main window, or emit an
 * install signal. Both entries pass on the path the classifier put in the request, not the raw
 * input, and log the reason when it is refused.
 */
#include "PackageRequests.h"

#include "ControllerLog.h"
#include "shell/instance/InstanceMessage.h"

#include <QWidget>

namespace shell {

PackageRequests::PackageRequests(QWidget* mainWidget, QObject* parent)
    : QObject(parent)
    , m_mainWidget(mainWidget)
{
}

void PackageRequests::messageAvailable(const QString& message)
{
    // The one check of such messages: what it refuses reaches no installer.
    const InstanceRequest request = classifyInstanceMessage(message);
    switch (request.kind) {
    case InstanceRequest::EKind_Show:
        // Shown before it is activated, since a hidden window cannot take the focus.
        if (m_mainWidget) {
            m_mainWidget->show();
            m_mainWidget->activateWindow();
        }
        break;
    case InstanceRequest::EKind_ExtensionPackage:
        emit installXpak(request.path);
        break;
    case InstanceRequest::EKind_SkinPackage:
        emit installXskn(request.path);
        break;
    case InstanceRequest::EKind_Refused:
        LOG4CPLUS_WARN(controllerLogger(),
            "Refused a message of a later start: " << message.toStdString() << " ("
                                                   << request.reason.toStdString() << ")");
        break;
    }
}

// Accepts packages only: a kind other than the two package kinds, even one that messageAvailable()
// would act on, ends in the refusal branch.
void PackageRequests::fileOpen(const QString& path)
{
    LOG4CPLUS_DEBUG(controllerLogger(), "slotFileOpen \"" << path.toStdString() << "\"");
    // A file the desktop hands over passes the start-up's check of package paths too.
    const InstanceRequest request = classifyPackagePath(path);
    if (request.kind == InstanceRequest::EKind_ExtensionPackage)
        emit installXpak(request.path);
    else if (request.kind == InstanceRequest::EKind_SkinPackage)
        emit installXskn(request.path);
    else
        LOG4CPLUS_WARN(controllerLogger(),
            "Refused a file to open: " << path.toStdString() << " (" << request.reason.toStdString() << ")");
}

} // namespace shell
