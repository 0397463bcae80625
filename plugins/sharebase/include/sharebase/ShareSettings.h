#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QAbstractButton;
namespace Ui {
class ShareSettings;
}

// The settings page of a share extension: the keep-login check box and a
// sign-out that deletes everything the service has stored (login values in
// the keyring, the keep-login flag, any other key of the service) but the
// host's attribute keys.
class ShareSettings : public QDialog {
    Q_OBJECT

public:
    ShareSettings(const QString& serviceId, QWidget* parent);
    ~ShareSettings() override;

    static void removePluginKeys(QStringList& keys);

private slots:
    void on_signOut_clicked();
    void on_checkBox_keepLoginInfo_clicked(bool checked);
    void on_buttonBox_accepted() { close(); }
    void on_buttonBox_rejected() { close(); }

private:
    void stylizeWindow();
    void computeOptimalFontAndElide(QAbstractButton* button, int margin);

    Ui::ShareSettings* m_ui;
    QString m_serviceId;
};
