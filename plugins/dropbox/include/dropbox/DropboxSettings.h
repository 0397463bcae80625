#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class BoxSettings;
}

// The Dropbox extension's settings page: the folder the scans go to, with a
// button that opens a folder chooser. Also the one place that knows where
// the client keeps its folder.
class DropboxSettings : public QDialog {
    Q_OBJECT
public:
    explicit DropboxSettings(QWidget* parent);
    ~DropboxSettings() override;

    // The client's folder from its configuration in the home folder; empty
    // when there is no client.
    static QString getDropboxHomePath();
    // The folder to write into: the stored one, else the client's folder
    // with the product's sub-folder; empty when there is neither.
    static QString getSavedPath();
    static QString getWindowTitle();
    static QString getErrorMessage();

    static const QString s_defaultSubPath;

public slots:
    void accept() override;
    virtual void on_pushButton_Change_clicked(bool checked = false);
    void slotDirSelected(const QString& dir);

private:
    void readSettings();
    void writeSettings();
    // The message in place of a folder, shown whole in its field.
    void fitMessageIntoField();

    std::unique_ptr<Ui::BoxSettings> m_ui;
};
