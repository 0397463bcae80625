#pragma once

#include "shell/controller/ControllerViews.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class QImage;
class ScanManager;

namespace shell {

// The output of the accepted scan: its files in the preview folder under
// the next numbered name, the recognised text, saving as one of the user's
// files (copied from the preview's output when that is current, else
// written anew, the user's file replaced only by a complete one) and the
// clipboard. Main thread only; file output reports here in the order its
// files are finished.
class ScanOutput : public QObject {
    Q_OBJECT
public:
    // `fileOutput` may be null (no output); `tempDir` is the program's
    // temporary folder, which holds the preview and the saves' work folder.
    ScanOutput(std::unique_ptr<FileOutput> fileOutput, ScanManager& store, QString tempDir,
        QObject* parent = nullptr);
    ~ScanOutput() override;

    // Makes the temporary folder, removes what a save cut short by a crash
    // left behind, takes the preview's base path from the settings and
    // listens to file output.
    void prepare();
    // File output reports nothing more and goes, once its running image
    // saves are done; meanwhile `showClosingNotice` says so, if given.
    void finish(const std::function<void(const QString& notice)>& showClosingNotice);
    // Null when there is none, or after finish.
    FileOutput* fileOutput() const { return m_fileOutput.get(); }
    // Writes the selection's output files under the next numbered name.
    void handOff(const QImage& selection);
    // The current scan's output again (the OCR languages changed).
    void reprocess();
    void processingDone(const QString& path, int type);
    void processingFailed(const QString& path, int type);
    void imageSavingDone();
    void imageSavingFailed();
    void saveAs(const QString& fileName);
    void copySelectionToClipboard();
    void copyTextToClipboard();
    // Empties the temporary folder of its files (its folders stay).
    void removeTempFiles();

    const QString& basePath() const { return m_basePath; }
    const QString& ocrText() const { return m_ocrText; }

signals:
    void showIntegratedMessage(const QString& message, bool link, bool persistent);
    void clearPreview(const QString& prefix);
    void newFormatAvailable(const QString& filePath, int position);
    void newScanImage();
    // File output began writing the output of this kind.
    void startFileProgress(int type);
    // The scan store ran out of memory.
    void outOfMemory();

private:
    QString previewRoot() const;
    // Where a save renders the file before it is copied over the user's.
    QString saveWorkFolder() const;
    void prepareBasePath();
    // Saves as the file, by copying the preview's output `candidate` when it
    // is current, else anew.
    void finishSaveAs(const QString& fileName, const QString& candidate);
    // The preview's output exists and was made with the settings now in
    // force, so a save may copy it.
    bool isCurrentOutput(const QString& candidate) const;
    // The saves that waited for recognition, once their output is there or
    // recognition has ended; with `all`, every one of them now.
    void saveWaitingFiles(bool all);
    void logOcrStatistics();

    std::unique_ptr<FileOutput> m_fileOutput;
    ScanManager& m_store;
    QString m_tempDir;
    QString m_basePath;
    QString m_ocrText;
    // Saves asked for while recognition ran: the user's file and the
    // preview's output it is to be copied from.
    QList<QPair<QString, QString>> m_waitingSaves;
    // The JPEG and PNG qualities the preview's images were made with.
    QPair<int, int> m_previewQualities{-1, -1};
};

} // namespace shell
