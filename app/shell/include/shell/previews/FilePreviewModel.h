#pragma once

#include "scans/output/SupportedFileFormat.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPixmap>
#include <QStandardItemModel>
#include <QString>
#include <QUrl>

#include <functional>

class QStandardItem;
class QTimer;

namespace shell {

// The item model of the format preview strip: one item per output format
// the file controller writes, showing the file type's icon and the file
// name. Row r presents the format with code r + 1 (row 0 the JPEG file, row
// 6 the PNG file); a row whose format is not offered presents nothing.
// Before a scan is saved the items stand for empty placeholder files at the
// output paths and show nothing; while a format is written its icon is
// greyed under a turning spinner; once written the item shows the produced
// file, which has become read-only for its owner.
//
// Main thread only; the spinner timers fire there.
class FilePreviewModel : public QStandardItemModel {
    Q_OBJECT
public:
    // The produced path of a row's format (a QString, empty when none).
    static constexpr int ProducedPathRole = Qt::UserRole;

    explicit FilePreviewModel(QObject* parent = nullptr);
    ~FilePreviewModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Opens a produced file; by default QDesktopServices::openUrl.
    void setUrlOpener(std::function<bool(const QUrl&)> opener);
    // Whether the format's spinner turns, and which of its 16 images shows.
    bool isProgressRunning(int position) const;
    int progressFrame(int position) const;
    const QList<QImage>& loadingImages() const { return m_loadingImages; }

    // The display text of `text` under the item's icon: pieces of equal
    // length, one per line, when the text is wider than the icon.
    static QString wrapText(const QStandardItem* item, const QString& text);

public slots:
    // Rebuilds every item from the offered formats; `fileBasePath` is the
    // output path without extension. Creates the placeholder files.
    void initializeItems(const SupportedFileFormats& fileFormats, const QString& fileBasePath);
    // Renames every item to `itemName` plus its extension, forgets the
    // produced files and disables the items (a new scan is on its way).
    void cleanFilePreview(const QString& itemName);
    // The format's production starts: the item shows and its spinner turns.
    void startProgress(int position);
    // Opens the produced file of the row with the desktop's application.
    void fileDoubleClicked(const QModelIndex& index);
    // The format's file is finished: the item shows it, read-only.
    void setupFilePreviewItem(const QString& filePath, int position);

signals:
    // No program of the desktop opened the produced file `fileName`.
    void fileNotOpened(const QString& fileName);

private slots:
    void animationTimer();

private:
    struct FileProgress {
        int frame = 0;
        QTimer* timer = nullptr;
    };

    void buildLoadingImages();
    void initializeItem(int position, const QString& path);
    void setItemIcon(QStandardItem* item, const QString& path);
    void setItemText(QStandardItem* item, const QString& text);
    QStandardItem* itemOfRow(int row) const;
    QPixmap spinnerPicture(const QStandardItem* item, int frame) const;
    void dropTimers();

    QMap<int, QStandardItem*> m_items;
    QMap<int, QString> m_filePaths;
    QMutex m_mutex;
    SupportedFileFormats m_fileFormats;
    QMap<int, FileProgress> m_progress;
    QList<QImage> m_loadingImages;
    std::function<bool(const QUrl&)> m_openUrl;
};

// The extension of an output format's file (".jpg" for 1 … ".png" for 7);
// empty for any other code.
QString fileFormatExtension(int position);

} // namespace shell
