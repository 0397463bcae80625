#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

class ImageSaver;

// Starts one saving thread per file, keeps track of the running ones and
// reports each file written (done) or not written (failed). Lives on the
// main thread; its destructor waits for every saver.
class SaveThreadManager : public QObject {
    Q_OBJECT
public:
    explicit SaveThreadManager(QObject* parent = nullptr);
    ~SaveThreadManager() override;

    void saveImage(const QString& path, const QImage& image, int type, int quality);
    // Runs the main thread's events until every saver has finished.
    void waitForAllRunningTasks();
    bool hasRunningThreads() const;

signals:
    void done(QString path, int type = 0);
    void failed(QString path, int type = 0);

private slots:
    void registerThread(const ImageSaver* saver);
    void unregisterThread();

private:
    QSet<const ImageSaver*> m_savers;
};
