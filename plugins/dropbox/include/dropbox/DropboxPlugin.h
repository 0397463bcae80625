#pragma once

#include "framework/ExtSettingsComponent.h"
#include "framework/PluginBase.h"

#include "ocrgate/OcrTask.h"

#include <QMetaObject>

// The Dropbox extension: run on the GUI thread; writes the scan into the
// Dropbox folder and reports the outcome as a message and the executed
// signal.
class DropboxPlugin : public PluginBase<PluginNotThreaded> {
    Q_OBJECT
public:
    DropboxPlugin(const QString& name, const QString& id);
    ~DropboxPlugin() override;

    void execute(const QImage& image) override;
    void abort() override;
    void showSettings(QWidget* parent) override;
    void onEnable() override;
    void onDisable() override;

    static const QString s_imgPath;
    static const QString s_docPath;

private slots:
    void slotSettingsClosed();
    void slotOcrFinished(const OcrTask& inTask);

private:
    bool copyImage(const QImage& image, const QString& folder);
    void copyDoc(const QImage& image, const QString& folder);
    bool isDirReady(const QString& folder);
    void done();
    void failed();

    OcrTask m_task;
    QString m_docPath;
    QMetaObject::Connection m_finished;
    Api::ExtSettingsComponent m_settings;
};
