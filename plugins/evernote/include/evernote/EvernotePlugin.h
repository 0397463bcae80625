#pragma once

#include "framework/PluginBase.h"

#include <QDateTime>
#include <QStringList>

// The Evernote extension: run on an extension thread; makes a note of the
// scan (image attached, recognised text as its content) through the
// client's command line.
class EvernotePlugin : public PluginBase<PluginThreaded> {
    Q_OBJECT
public:
    EvernotePlugin(const QString& name, const QString& id);
    ~EvernotePlugin() override;

    void execute(const QImage& image) override;
    void abort() override { }
    void setAttribute(const QString& key, int value) override;
    void setAttribute(const QString& key, const QString& value) override;
    using PluginBase<PluginThreaded>::setAttribute;

    // The base name of the image file, made of "Scan" and the given time.
    static QString makeNiceFilename(const QDateTime& time = QDateTime::currentDateTime());
    unsigned int getImageQuality() const;
    // The client program's path when it is installed, else empty.
    QString getEvernoteProgram() const;
    // The arguments of the client's note command.
    QStringList getNoteCommand(const QString& imagePath, const QString& textPath) const;

    static const QString s_title;

private:
    bool addNote(const QString& program, const QString& imagePath, const QString& textPath) const;

    QString m_tag;
};
