#pragma once

#include "framework/PluginBase.h"

// The mail extension: run on an extension thread; starts a new message with
// the scan attached in the user's mail program.
class MacMailPlugin : public PluginBase<PluginThreaded> {
    Q_OBJECT
public:
    MacMailPlugin(const QString& name, const QString& id);
    ~MacMailPlugin() override;

    void execute(const QImage& image) override;
    void abort() override { }
    void setAttribute(const QString& key, int value) override;
    using PluginBase<PluginThreaded>::setAttribute;

    unsigned int getImageQuality() const;
    QString makeNiceFilename() const { return QStringLiteral("Quillpad"); }
};

namespace mac {
// Writes the attachment (a unique file in the user's private temporary
// folder, named after `name`) and opens the message; the attachment's path,
// or empty when it could not be written (then no mail program is asked) or
// no mail program could be started.
QString createMessage(const QImage& image, const QString& name);
} // namespace mac
