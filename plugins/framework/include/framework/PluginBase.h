#pragma once

#include "hubline/PluginAbstract.h"

#include <QString>

// The frame of an extension object: `Base` is the host's PluginNotThreaded
// (run on the GUI thread) or PluginThreaded (run on an extension thread).
// Every operation an extension need not care about gets a harmless default;
// execute and abort stay for the extension to write.
template <class Base> class PluginBase : public Base {
public:
    PluginBase(const QString& name, const QString& id)
        : Base(nullptr)
        , m_name(name)
        , m_id(id)
    {
    }
    ~PluginBase() override = default;

    void onEnable() override { }
    void onDisable() override { }
    void showSettings(QWidget*) override { }
    void setAttribute(const QString&, int) override { }
    void setAttribute(const QString&, double) override { }
    void setAttribute(const QString&, const QString&) override { }

    const QString& getToolTipText() override { return m_name; }
    QString getApplicationId() const override { return m_id; }
    QString getApplicationName() const override { return m_name; }

protected:
    // The module's display title and its identifier, as the host gave them.
    QString m_name;
    QString m_id;
};
