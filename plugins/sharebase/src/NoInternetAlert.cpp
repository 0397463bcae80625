#include "sharebase/NoInternetAlert.h"

#include "sharebase/WindowPlacement.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QCoreApplication>
#include <QtDebug>

namespace NoInternetAlert {

QString text(const QString& serviceUrl)
{
    return QCoreApplication::translate("ShareBase", "The url %1 is not accessible.").arg(serviceUrl);
}

void show(QWidget* parent, const QString& serviceUrl)
{
    qWarning() << "Internet is not accessible:" << serviceUrl;
    showText(parent, text(serviceUrl));
}

void showText(QWidget* parent, const QString& text)
{
    VMessageBox box(parent, VMessageBox::EButt_Ok);
    box.setText(text);
    // Qt centres the box on the window, inside the screen.
    WindowPlacement::followStaysOnTop(&box, parent);
    box.exec();
}

} // namespace NoInternetAlert
