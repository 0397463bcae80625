/*
 * Shows a non-modal message box built from the list of kept settings files and returns it, or
 * returns null when the list is empty.
 */
#include "shell/entry/DamagedSettingsNotice.h"

#include "veneer/DamagedSettings.h"
#include "veneer/messagebox/VMessageBox.h"

namespace shell {

const char* const kDamagedSettingsNoticeName = "damagedSettingsNotice";

QWidget* tellOfDamagedSettings(const QStringList& keptFiles)
{
    if (keptFiles.isEmpty())
        return nullptr;
    auto* box = new VMessageBox(
        nullptr, QString(), pb_utilities::damagedSettingsNotice(keptFiles), VMessageBox::EButt_Ok);
    box->setObjectName(QString::fromLatin1(kDamagedSettingsNoticeName));
    // The box has no parent, so closing it is what deletes it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The start-up goes on behind it.
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

} // namespace shell
