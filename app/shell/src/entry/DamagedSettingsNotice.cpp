#include "shell/entry/DamagedSettingsNotice.h"

#include "veneer/messagebox/VMessageBox.h"

#include <QCoreApplication>
#include <QDir>

namespace shell {

const char* const kDamagedSettingsNoticeName = "damagedSettingsNotice";

QWidget* tellOfDamagedSettings(const QStringList& keptFiles)
{
    if (keptFiles.isEmpty())
        return nullptr;
    QStringList names;
    for (const QString& file : keptFiles)
        names << QDir::toNativeSeparators(file);
    const QString text = QCoreApplication::translate("DamagedSettingsNotice",
        "Your settings could not be read, so Quillpad starts with its default settings. "
        "The unreadable file was kept as:\n%1")
                             .arg(names.join(QLatin1Char('\n')));
    auto* box = new VMessageBox(nullptr, QString(), text, VMessageBox::EButt_Ok);
    box->setObjectName(QString::fromLatin1(kDamagedSettingsNoticeName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The start-up goes on behind it.
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

} // namespace shell
