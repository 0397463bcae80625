#pragma once

#include "scans/output/SupportedFileFormat.h"

#include "ocrgate/OcrTask.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class SaveThreadManager;

// Turns the accepted selection of a scan into its output files: the images
// and the image-only PDF on saving threads, the text formats through the
// OCR dispatcher. Lives on the main thread.
class FileController : public QObject {
    Q_OBJECT
public:
    explicit FileController(QObject* parent = nullptr);
    ~FileController() override;

    void setJpegQuality(int quality) { m_jpegQuality = quality; }
    void setPngQuality(const int& quality) { m_pngQuality = quality; }

    // Writes one file in the format its suffix names. False when the OCR
    // task for it was refused; a write that fails later is reported by
    // imageSavingFailed.
    bool saveAs(const QImage& image, const QString& path);
    // saveAs, then runs the main thread's events (user input aside) until
    // that file is written or has failed: true only when it was written.
    bool saveAsAndWait(const QImage& image, const QString& path);
    // A recognition task of a processing run or a save-as is still to end.
    bool isRecognising() const { return !m_pendingTasks.isEmpty(); }

    SupportedFileFormats getSupportedFileFormats() const;
    QList<Ocr::EFormat> getOcrFormats() const;
    int getOcrFormatMask() const;

    void waitForAllRunningTasks();
    void saveImage(const QString& path, const QImage& image, int type, int quality);
    Ocr::EFormat formatForSuffix(const QString& path) const;
    int sendOcrTasks(const QImage& image, const QMap<Ocr::EFormat, QString>& formatPaths);
    int sendOcrTask(const QImage& image, Ocr::EFormat format, const QString& path);

    SaveThreadManager* saveThreadManager() const { return m_saveThreads; }

    // Makes the relative image references of a produced HTML file absolute
    // file URLs of the HTML's folder. Reads and writes UTF-8; writes nothing
    // when the file cannot be read and replaces it atomically otherwise.
    static bool rewriteHtmlImageReferences(const QString& htmlPath);

signals:
    void startFileProgress(int type);
    void processingDone(QString filePath, int position);
    void imageSavingDone(QString filePath, int type = kSaveAsImageType);
    void imageSavingFailed();
    // Each file of a save-as once it is settled: written or not.
    void saveAsFinished(QString filePath, bool written);
    // A file of a processing run could not be written.
    void processingFailed(QString filePath, int position);

public slots:
    void startProcessing(const QImage& inImage, const QString& tempFileBase);
    void cancelOcrTasks();

private slots:
    void ocrDone(const OcrTask& task);
    void onSavingDone(const QString& path, int type);
    void onSavingFailed(const QString& path, int type);

private:
    int sendTask(const QImage& image, const QMap<Ocr::EFormat, QString>& formatPaths, bool announce,
        OcrTask* sent = nullptr);
    void reportSaveAs(const OcrTask& task);

    int m_jpegQuality = -1;
    int m_pngQuality = -1;
    int m_saveAsTask = -1;
    OcrTask m_saveAs; // the task of m_saveAsTask, whose outcome shows a cancelled one
    QSet<int> m_pendingTasks;
    QMap<QString, Ocr::EFormat> m_formatOfSuffix;
    QMap<Ocr::EFormat, QString> m_suffixOfFormat;
    QMap<Ocr::EFormat, SupportedFileFormat> m_kindOfFormat;
    SaveThreadManager* m_saveThreads;
};
