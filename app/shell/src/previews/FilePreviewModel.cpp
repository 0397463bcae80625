/*
 * An item model that lists output files, one row per file format, with a spinner while a file is
 * being produced. initializeItems builds the rows disabled, startProgress enables one and runs its
 * timer, and setupFilePreviewItem stops the timer and records the finished path. Items, paths and
 * progress are kept by position, which is the format's number and equals the row plus one. data()
 * and flags() answer from these containers, not from the base model, so both must stay in step.
 */
#include "shell/previews/FilePreviewModel.h"

#include "previews/PreviewResources.h"

#include "services/usage/UtilizationLogger.h"
#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QMutexLocker>
#include <QPainter>
#include <QStandardItem>
#include <QTimer>

namespace shell {

namespace {

log4cplus::Logger logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.FilePreviewModel");
    return instance;
}

// initializeItems walks this range, so a new format gets a row only if it lies inside it; its
// extension comes from fileFormatExtension.
constexpr int kFirstFormat = SupportedFileFormat_Jpeg;
constexpr int kLastFormat = SupportedFileFormat_Png;
// Sixteen images of 22.5 degrees make a full turn, which at 50 ms each takes 0.8 seconds.
constexpr int kSpinnerImages = 16;
constexpr int kSpinnerIntervalMs = 50;
constexpr int kIconSize = 48;
constexpr int kSpinnerSize = 31;

qreal devicePixelRatio()
{
    // Falls back to 1.0 when no application object exists.
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

} // namespace

QString fileFormatExtension(int position)
{
    switch (position) {
    case SupportedFileFormat_Jpeg:
        return QStringLiteral(".jpg");
    case SupportedFileFormat_Doc:
        return QStringLiteral(".doc");
    case SupportedFileFormat_Pdf:
        return QStringLiteral(".pdf");
    case SupportedFileFormat_Text:
        return QStringLiteral(".txt");
    case SupportedFileFormat_Excel:
        return QStringLiteral(".xls");
    case SupportedFileFormat_Xml:
        return QStringLiteral(".xml");
    case SupportedFileFormat_Png:
        return QStringLiteral(".png");
    default:
        return QString();
    }
}

FilePreviewModel::FilePreviewModel(QObject* parent)
    : QStandardItemModel(parent)
{
    initPreviewResources();
    const pb_utilities::PathsPool& paths
        = *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    Logging::Secret::configureProperties(paths.logDir(), paths.logPropertyPath());
    // Loads the spinner from a resource path, so the resources have to be available by now.
    buildLoadingImages();
}

FilePreviewModel::~FilePreviewModel()
{
    dropTimers();
}

void FilePreviewModel::buildLoadingImages()
{
    const QPixmap spinner = QIcon(QStringLiteral(":/images/mainWindow/filePreview/loading_35.png"))
                                .pixmap(kSpinnerSize, kSpinnerSize, QIcon::Normal, QIcon::Off);
    // Without the picture the images are still made, blank and at the default size, so every frame
    // number keeps an image.
    const QSize size = spinner.isNull() ? QSize(kSpinnerSize, kSpinnerSize) : spinner.size();
    for (int i = 1; i <= kSpinnerImages; ++i) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the centre and back so that the picture turns about its middle; for
        // a side of 31 the centre is 16. The first image is turned by 0 degrees, the last by
        // 337.5.
        const int cx = (image.width() + 1) / 2;
        const int cy = (image.height() + 1) / 2;
        painter.translate(cx, cy);
        painter.rotate((i - 1) * 22.5);
        painter.translate(-cx, -cy);
        painter.setOpacity(0.7);
        painter.drawPixmap(image.rect(), spinner);
        painter.end();
        m_loadingImages.append(image);
    }
}

// While no opener is set, fileDoubleClicked uses the desktop's own handler.
void FilePreviewModel::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    m_openUrl = std::move(opener);
}

bool FilePreviewModel::isProgressRunning(int position) const
{
    const auto it = m_progress.constFind(position);
    return it != m_progress.constEnd() && it->timer && it->timer->isActive();
}

int FilePreviewModel::progressFrame(int position) const
{
    return m_progress.value(position).frame;
}

// Rows count from 0 and positions from 1, so row 2 holds the format at position 3. A row without a
// format gives null, which the callers have to expect.
QStandardItem* FilePreviewModel::itemOfRow(int row) const
{
    return m_items.value(row + 1, nullptr);
}

QVariant FilePreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QStandardItem* item = itemOfRow(index.row());
    // A disabled item gives no data at all: its text and icon are already set, but the row stays
    // blank until startProgress enables it.
    if (!item || !item->isEnabled())
        return QVariant();
    const int position = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return item->text();
    case Qt::DecorationRole:
        if (isProgressRunning(position))
            return spinnerPicture(item, m_progress.value(position).frame);
        return item->icon();
    case Qt::ToolTipRole:
        return item->toolTip();
    case ProducedPathRole:
        return m_filePaths.value(position);
    default:
        return QVariant();
    }
}

// Lays one spinner image over the item's greyed icon. Everything is drawn in device pixels: at a
// ratio of 2 the picture is 96 wide, and the spinner sits at 16, 28 with a side of 62. The ratio
// is set last, since a painter on a pixmap that already had it would scale these numbers again.
QPixmap FilePreviewModel::spinnerPicture(const QStandardItem* item, int frame) const
{
    const qreal d = devicePixelRatio();
    const int side = int(kIconSize * d);
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawPixmap(QRect(0, 0, side, side), item->icon().pixmap(side, side, QIcon::Disabled, QIcon::Off));
    if (frame >= 0 && frame < m_loadingImages.size())
        painter.drawImage(
            QRectF(8 * d, 14 * d, kSpinnerSize * d, kSpinnerSize * d), m_loadingImages.at(frame));
    painter.end();
    picture.setDevicePixelRatio(d);
    return picture;
}

// Built from the enabled state alone, so no valid index is editable, whatever flags its item
// carries.
Qt::ItemFlags FilePreviewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QStandardItemModel::flags(index);
    const QStandardItem* item = itemOfRow(index.row());
    if (item && item->isEnabled())
        return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList FilePreviewModel::mimeTypes() const
{
    return {QStringLiteral("application/msword"), QStringLiteral("application/pdf"),
        QStringLiteral("application/excel"), QStringLiteral("text/plain"), QStringLiteral("text/rtf"),
        QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("text/html")};
}

Qt::DropActions FilePreviewModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

void FilePreviewModel::dropTimers()
{
    // Deleted at once instead of by deleteLater, so no timeout can arrive for an entry that has
    // been cleared.
    for (FileProgress& progress : m_progress)
        delete progress.timer;
    m_progress.clear();
}

void FilePreviewModel::initializeItems(const SupportedFileFormats& fileFormats, const QString& fileBasePath)
{
    QMutexLocker lock(&m_mutex);
    m_fileFormats = fileFormats;
    beginResetModel();
    // Views hear of the rebuild as one reset, not as the row changes within.
    const bool wasBlocked = blockSignals(true);
    removeRows(0, rowCount());
    // The base model owned the items and deleted them with their rows, so the pointers kept here
    // must go too.
    m_items.clear();
    m_filePaths.clear();
    // The spinners of the old items go with them.
    dropTimers();
    // A format left out can leave a gap: with only positions 1 and 3 given, setItem grows the
    // model to three rows, and the middle one has no item and shows nothing.
    for (int position = kFirstFormat; position <= kLastFormat; ++position)
        if (fileFormats.contains(SupportedFileFormat(position)))
            initializeItem(position, fileBasePath + fileFormatExtension(position));
    // Signals must be let through again before endResetModel, or the views would miss the end of
    // the reset that beginResetModel announced.
    blockSignals(wasBlocked);
    endResetModel();
}

void FilePreviewModel::initializeItem(int position, const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    if (QStandardItem* old = m_items.take(position)) {
        const QModelIndex index = indexFromItem(old);
        if (index.isValid())
            removeRow(index.row());
    }
    auto* item = new QStandardItem(fileName);
    m_items.insert(position, item);
    // The row stays blank until startProgress, because data() skips disabled items.
    item->setEnabled(false);
    item->setToolTip(fileName);
    item->setEditable(false);

    // No empty file stands in for the output to come: the kind's icon comes
    // from the name, and an empty file would pass for a finished one.
    setItemIcon(item, path);
    // Row r presents the format r + 1.
    setItem(position - 1, 0, item);
    // Set only after the icon, since wrapText takes the available width from it.
    setItemText(item, fileName);

    // Only created here; startProgress starts it. The model is its parent, yet dropTimers deletes
    // it earlier when the rows are rebuilt.
    auto* timer = new QTimer(this);
    m_progress.insert(position, FileProgress{0, timer});
    connect(timer, &QTimer::timeout, this, &FilePreviewModel::animationTimer);
}

void FilePreviewModel::setItemIcon(QStandardItem* item, const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        item->setIcon(QFileIconProvider().icon(info));
        return;
    }
    // The file does not exist yet, so the kind is matched by extension alone, without reading
    // content. The theme's icon for the exact kind is tried first, then the generic one, then the
    // plain file icon.
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QIcon fallback = QFileIconProvider().icon(QFileIconProvider::File);
    item->setIcon(QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName(), fallback)));
}

void FilePreviewModel::setItemText(QStandardItem* item, const QString& text)
{
    item->setText(wrapText(item, text));
}

// Breaks a name after a fixed number of characters, not at words. With a width of 48 and an
// average character of 7, a line takes 6, so "document.pdf", if too wide, becomes "docume" and
// "nt.pdf". The estimate uses the average width, so a line of wide letters can still exceed the
// width.
QString FilePreviewModel::wrapText(const QStandardItem* item, const QString& text)
{
    if (!item || text.isEmpty())
        return text;
    // An item without an icon has no usable width, so the nominal icon size stands in.
    int width = item->icon().actualSize(QSize(kIconSize, kIconSize), QIcon::Normal, QIcon::Off).width();
    if (width <= 0)
        width = kIconSize;
    const QFontMetrics metrics(item->font());
    const int average = qMax(1, metrics.averageCharWidth());
    // Every line takes at least one character, so the loop always ends.
    const int perLine = qMax(1, width / average);
    QString result;
    QString rest = text;
    bool cut = false;
    while (metrics.horizontalAdvance(rest) > width && rest.size() > perLine) {
        const QString piece = rest.left(perLine);
        rest = rest.mid(perLine);
        result += piece;
        cut = true;
        // No break is added next to one the text already has, which would leave an empty line.
        if (!piece.endsWith(QLatin1Char('\n')) && !rest.isEmpty() && !rest.startsWith(QLatin1Char('\n')))
            result += QLatin1Char('\n');
    }
    if (!cut)
        return text;
    return result + rest;
}

void FilePreviewModel::startProgress(int position)
{
    QStandardItem* item = m_items.value(position, nullptr);
    if (!item) {
        QLOG_ERROR(logger()) << "Signaled progress start for a file format that is not supported";
        return;
    }
    // Enabling makes data() deliver the row, so its name and icon appear along with the spinner.
    item->setEnabled(true);
    auto it = m_progress.find(position);
    if (it == m_progress.end() || !it->timer) {
        QLOG_ERROR(logger()) << "Signaled progress start for a file format that is not supported";
        return;
    }
    // Starting a running timer restarts it, and the frame returns to 0, so a repeated start begins
    // the turn anew.
    it->timer->start(kSpinnerIntervalMs);
    it->frame = 0;
}

// One slot serves the timers of all positions: the sender's timer id tells which entry to advance.
// Called directly, without a sender, it does nothing.
void FilePreviewModel::animationTimer()
{
    const auto* timer = qobject_cast<QTimer*>(sender());
    if (!timer)
        return;
    for (FileProgress& progress : m_progress) {
        if (progress.timer && progress.timer->timerId() == timer->timerId()) {
            // No row moves; the layout signals make the views ask for the picture again.
            emit layoutAboutToBeChanged();
            // Runs from 0 to 15 and wraps, matching the indexes of m_loadingImages.
            progress.frame = (progress.frame + 1) % kSpinnerImages;
            emit layoutChanged();
            return;
        }
    }
}

void FilePreviewModel::setupFilePreviewItem(const QString& filePath, int position)
{
    const QFileInfo info(filePath);
    const QString fileName = info.fileName();
    QStandardItem* item = m_items.value(position, nullptr);
    if (!item) {
        QLOG_ERROR(logger()) << "Received information of an unsupported format which will not be shown:"
                             << fileName << position;
        return;
    }
    emit layoutAboutToBeChanged();
    // Leaves read permission for the owner alone, so the finished file is no longer writable. For
    // a missing file the call fails without effect, and the check below reports it.
    QFile::setPermissions(filePath, QFileDevice::ReadOwner);
    if (QFileInfo::exists(filePath)) {
        item->setToolTip(fileName);
        setItemText(item, fileName);
        m_filePaths.insert(position, filePath);
    } else {
        QLOG_ERROR(logger()) << "File does not exist" << filePath;
        item->setEnabled(false);
    }
    // The spinner stops whether or not the file was found, so a failed output does not keep
    // turning.
    auto it = m_progress.find(position);
    if (it != m_progress.end()) {
        if (it->timer)
            it->timer->stop();
        it->frame = 0;
    }
    emit layoutChanged();
}

void FilePreviewModel::cleanFilePreview(const QString& itemName)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        QStandardItem* item = it.value();
        // The display text may be wrapped: its extension is read from the
        // unbroken name.
        const QString name = item->text().remove(QLatin1Char('\n'));
        const int dot = name.indexOf(QLatin1Char('.'));
        const QString extension = dot >= 0 ? name.mid(dot) : name;
        setItemText(item, itemName + extension);
        // With an empty path a double click opens nothing, and the disabled row stays blank until
        // the next startProgress.
        m_filePaths.insert(it.key(), QString());
        item->setEnabled(false);
    }
    // With no rows there is no last index to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void FilePreviewModel::fileDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid()) {
        QLOG_ERROR(logger()) << "Index of file double clicked is not valid: ";
        return;
    }
    // A row whose file has not been produced gives an empty path and ends in the debug message
    // below.
    const QString path = m_filePaths.value(index.row() + 1);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // Recorded before the attempt, so the entry is made even when no program opens the file.
        LOG_MEASUREMENT("Application", "Open file", QFileInfo(path).fileName());
        const QUrl url = QUrl::fromLocalFile(path);
        const bool opened = m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
        if (!opened) {
            QLOG_WARN(logger()) << "No program opened the produced file.";
            // Carries the file name only, not its path.
            emit fileNotOpened(QFileInfo(path).fileName());
        }
    } else {
        qDebug() << "Selected file name does not exist: " << path;
    }
}

} // namespace shell
