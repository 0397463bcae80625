#include "sharebase/NoInternetAlert.h"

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
    VMessageBox box(parent, VMessageBox::EButt_Ok);
    box.setText(text(serviceUrl));
    box.exec();
}

} // namespace NoInternetAlert
