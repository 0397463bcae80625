#pragma once

#include "hubline/ExtensionTypes.h"
#include "hubline/HublineExport.h"

#include <QImage>
#include <QObject>
#include <QString>

class QMainWindow;
class QWidget;

// The extension interface. An extension is a shared library in a module
// folder beside its "description.xml"; the host loads it, resolves the two
// exported functions below and talks to the object they make only through
// these operations. The host and every extension are built separately
// against this header, so the order of the operations, the order of the
// bases and the argument types are the contract: change nothing here
// without changing both sides.
class PluginAbstract {
public:
    virtual ~PluginAbstract() = default;

    // Once when the extension is enabled, before its attributes.
    virtual void onEnable() = 0;
    // Once when it is disabled, before its library is unloaded.
    virtual void onDisable() = 0;
    // `parent` is the caller's window, or null on a settings thread.
    virtual void showSettings(QWidget* parent) = 0;
    virtual void setAttribute(const QString& key, int value) = 0;
    virtual void setAttribute(const QString& key, double value) = 0;
    virtual void setAttribute(const QString& key, const QString& value) = 0;
    // Runs the extension on one image: on the user-interface thread for the
    // not-threaded kind, on an extension thread for the threaded kind.
    virtual void execute(const QImage& image) = 0;
    // Asks a running execution or settings call to stop; safe to call while
    // either runs on another thread.
    virtual void abort() = 0;
    virtual const QString& getToolTipText() = 0;
    // The module id: the components find the extension by it.
    virtual QString getApplicationId() const = 0;
    // The name shown in the single-swipe choice.
    virtual QString getApplicationName() const = 0;
    // EPluginType_Threaded or EPluginType_NotThreaded.
    virtual int getPluginType() const = 0;
};

// The type codes getPluginType() answers.
enum EPluginType {
    EPluginType_Threaded = 0, // PluginThreaded: execute runs on an extension thread
    EPluginType_NotThreaded = 1, // PluginNotThreaded: execute runs on the user-interface thread
};

// The base of an extension executed on the user-interface thread. The host
// hands the window its dialogs belong to through uiParent(QWidget*) of its
// own copy of this class, so the fields (type code, then ui parent) are part
// of the contract too.
class HUBLINE_EXPORT PluginNotThreaded : public QObject, public PluginAbstract {
    Q_OBJECT
public:
    explicit PluginNotThreaded(QObject* parent);
    ~PluginNotThreaded() override;

    void uiParent(QWidget* parent) { m_uiParent = parent; }
    QWidget* uiParent() const { return m_uiParent; }
    int getPluginType() const override { return m_type; }

signals:
    // The execution the host started has ended.
    void signalExecuted();
    // A message for the user; `link` is passed on to the main window unchanged.
    void signalShowMsg(const QString& msg, bool link = false);
    void signalSettingsClosed();
    void signalDialogOpened(QMainWindow* window, const QString& debugInfo);
    void signalDialogClosed(QMainWindow* window);

private:
    int m_type = EPluginType_NotThreaded;
    QWidget* m_uiParent = nullptr;
};

// The base of an extension executed on an extension thread of the host; the
// end of that thread is the end of the execution.
class HUBLINE_EXPORT PluginThreaded : public QObject, public PluginAbstract {
    Q_OBJECT
public:
    explicit PluginThreaded(QObject* parent);
    ~PluginThreaded() override;

    void setUiParent(QWidget* parent) { m_uiParent = parent; }
    QWidget* uiParent() const { return m_uiParent; }
    int getPluginType() const override { return m_type; }

signals:
    void signalShowMsg(const QString& msg, bool link = false);

private:
    int m_type = EPluginType_Threaded;
    QWidget* m_uiParent = nullptr;
};

// The two functions every extension library exports with C linkage:
//
//     extern "C" EXTENSION_EXPORT PluginAbstract* createPluginInstance(const QString& title, const QString&
//     id)
//     {
//         return new NotesExtension(title, id); // no QObject parent
//     }
//     extern "C" EXTENSION_EXPORT void destroyPluginInstance(PluginAbstract* instance)
//     {
//         delete instance; // null is ignored
//     }
//
// createPluginInstance returns null on failure.
extern "C" {
typedef PluginAbstract* (*CreatePluginInstanceFunction)(const QString& title, const QString& id);
typedef void (*DestroyPluginInstanceFunction)(PluginAbstract* instance);
}

namespace PluginSymbols {
constexpr const char kCreatePluginInstance[] = "createPluginInstance";
constexpr const char kDestroyPluginInstance[] = "destroyPluginInstance";
} // namespace PluginSymbols

// Extensions are built with hidden visibility like every shared library of
// the project; the two functions above carry this mark.
#if defined(__GNUC__)
#define EXTENSION_EXPORT __attribute__((visibility("default")))
#else
#define EXTENSION_EXPORT
#endif
