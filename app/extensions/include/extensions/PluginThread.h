#pragma once

#include <QImage>
#include <QThread>

class PluginAbstract;

// Runs one execute() of a threaded extension on a copy of the image taken at
// construction, so the caller may change or drop its image at once. The
// owner (the controller) starts it, deletes it on the user-interface thread
// after finished() and makes a new one for the next execution.
class PluginThread : public QThread {
    Q_OBJECT
public:
    PluginThread(PluginAbstract* extension, const QImage& image);

    // Asks the extension to stop; also after run() has returned.
    void abort();

protected:
    void run() override;

private:
    PluginAbstract* m_extension; // not owned
    QImage m_image;
};

// Runs the showSettings(nullptr) of an extension whose settings open on a
// thread of their own.
class PluginSettingsThread : public QThread {
    Q_OBJECT
public:
    explicit PluginSettingsThread(PluginAbstract* extension);

    void abort();

protected:
    void run() override;

private:
    PluginAbstract* m_extension; // not owned
};
