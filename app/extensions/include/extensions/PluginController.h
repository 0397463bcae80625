#pragma once

#include "hubline/PluginKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class PluginAbstract;
class PluginMetaInfo;
class PluginThread;
class QLibrary;
class QWidget;

// The host's handle on one installed module: its description, the library
// of an ordinary extension and the extension instance, run on an image
// directly on the user-interface thread or on a PluginThread. OCR modules
// (type 8) have no library: they are never loaded. User-interface thread only.
class PluginController : public QObject {
    Q_OBJECT
public:
    // A controller for the module whose description this is; null when the
    // file does not exist.
    static PluginController* factory(const QFileInfo& descriptionFile);

    explicit PluginController(const QFileInfo& descriptionFile);
    // Aborts and waits for a running execution, unloads the library (without
    // onDisable) and deletes the description.
    ~PluginController() override;

    // Loads the library, creates the instance, calls onEnable and hands over
    // the attributes; true at once for an OCR module.
    bool enable();
    // Refused (false) while an execution runs or without an instance;
    // otherwise onDisable, enable state 0 (userDisabled) or 2, and the
    // result of unloading.
    bool disable(bool userDisabled);
    bool loadPluginLibrary();
    PluginAbstract* createPluginInstance();
    bool unloadPluginLibrary();
    bool isExecutionThreaded() const;

    void execute(const QImage& image);
    void abort();

    void setAttribute(const QString& key, int value);
    void setAttribute(const QString& key, double value);
    void setAttribute(const QString& key, const QString& value);

    PluginAbstract* getPluginInstance() const { return m_instance; }
    PluginMetaInfo* getMetaInfo() const { return m_metaInfo.get(); }
    const TModuleId& getId() const;
    const QString& getVersion() const;
    QDir getDir() const { return m_dir; }
    QString getPath() const { return m_dir.absolutePath(); }
    bool isExecuting() const { return m_thread != nullptr; }
    // Handed to the instance when it is created; later calls do not reach it.
    void setUiParent(QWidget* parent) { m_uiParent = parent; }
    const QString& getToolTipText() const;

signals:
    void signalExecute(TModuleId pluginId);
    void signalExecuted(TModuleId pluginId);
    void signalShowMsg(QString message, bool link = false);

private slots:
    void pluginThreadHasFinished();
    void pluginExecuteFinished();
    void pluginShowMsg(const QString& message, bool link = false);

private:
    bool isOcr() const;
    void connectInstance();

    PluginThread* m_thread = nullptr;
    QDir m_dir;
    std::unique_ptr<QLibrary> m_library;
    PluginAbstract* m_instance = nullptr;
    std::unique_ptr<PluginMetaInfo> m_metaInfo;
    QWidget* m_uiParent = nullptr;
};
