#include "shell/previews/FileView.h"

#include "services/usage/UtilizationLogger.h"
#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "logbook/PrivateFolder.h"

#include <QDir>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace shell {

namespace {

log4cplus::Logger logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.FileView");
    return instance;
}

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

} // namespace

QMimeData* makeFileDragMimeData(const QString& filePath)
{
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(filePath)});
    return mime;
}

void UrlDragOut::startDrag(const QString& filePath, const QString&)
{
    auto* drag = new QDrag(m_source);
    drag->setMimeData(makeFileDragMimeData(filePath));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

FileView::FileView(QWidget* parent, std::unique_ptr<FileDragOut> dragOut)
    : QListView(parent), m_dragAndDropHandler(std::move(dragOut))
{
    if (!m_dragAndDropHandler)
        m_dragAndDropHandler = std::make_unique<UrlDragOut>(this);
    Logging::Secret::configureProperties(paths().logDir(), paths().logPropertyPath());
    setObjectName(QStringLiteral("listView"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    viewport()->setAcceptDrops(false);
    setDropIndicatorShown(false);
    setIconSize(QSize(48, 48));
    setWrapping(false);
    setMaximumSize(16777215, 105);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setFlow(QListView::LeftToRight);
    setViewMode(QListView::IconMode);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setProperty("velmorID", QStringLiteral("fileView"));
    setWordWrap(true);
    // The item view's own drag never starts: files leave the strip only as
    // private copies through doDragAndDrop.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setMouseTracking(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

FileView::~FileView() = default;

void FileView::setModel(QAbstractItemModel* newModel)
{
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QListView::setModel(newModel);
    if (!newModel)
        return;
    connect(newModel, &QAbstractItemModel::modelReset, this, &FileView::hideEmptyRows);
    connect(newModel, &QAbstractItemModel::rowsInserted, this, &FileView::hideEmptyRows);
    connect(newModel, &QAbstractItemModel::dataChanged, this, &FileView::hideEmptyRows);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, &FileView::hideEmptyRows);
    hideEmptyRows();
}

void FileView::hideEmptyRows()
{
    QAbstractItemModel* m = model();
    if (!m)
        return;
    for (int row = 0; row < m->rowCount(rootIndex()); ++row) {
        const bool empty = !m->data(m->index(row, 0, rootIndex()), Qt::DisplayRole).isValid();
        if (isRowHidden(row) != empty)
            setRowHidden(row, empty);
    }
}

QString FileView::dragFolder() const
{
    if (!m_dragFolder.isEmpty())
        return m_dragFolder;
    return paths().tempDir() + QStringLiteral("DragOut");
}

void FileView::show()
{
    setVisible(true);
}

bool FileView::makePrivateCopy(const QString& source, const QString& copy) const
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The copy is created for the user alone; a link in its place is refused.
    const int fd = pb_utilities::openPrivateFile(copy, O_TRUNC);
    if (fd < 0)
        return false;
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.close();
            QFile::remove(copy);
            return false;
        }
    }
    if (!out.flush()) {
        out.close();
        QFile::remove(copy);
        return false;
    }
    out.close();
    return true;
}

void FileView::doDragAndDrop()
{
    const QModelIndexList selected = selectedIndexes();
    for (const QModelIndex& index : selected) {
        if (!index.isValid())
            continue;
        clearSelection();
        const QString produced = index.data(Qt::UserRole).toString();
        if (produced.isEmpty() || !QFileInfo::exists(produced))
            continue;
        const QString fileName = QFileInfo(produced).fileName();
        LOG_MEASUREMENT("Drag&drop", "Drag file", fileName);

        const QString folder = dragFolder();
        const QString copy = QDir::toNativeSeparators(folder + QLatin1Char('/') + fileName);
        bool copied = pb_utilities::ensurePrivateFolder(folder);
        if (copied) {
            if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
                QFile::remove(copy);
            copied = makePrivateCopy(produced, copy);
        }
        m_dragArmed = false;
        if (!copied) {
            // Dragging a name that holds no file, or an older copy, would
            // hand the receiver something else than the user chose.
            QLOG_ERROR(logger()) << "File:" << copy << "could not be copied for dragging; no drag started";
            continue;
        }
        m_dragAndDropHandler->startDrag(copy, produced);
    }
}

void FileView::mousePressEvent(QMouseEvent* event)
{
    m_dragArmed = true;
    QAbstractItemView::mousePressEvent(event);
}

void FileView::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragArmed = true;
    QListView::mouseReleaseEvent(event);
}

void FileView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_dragArmed)
        doDragAndDrop();
    if (m_dragArmed)
        QListView::mouseMoveEvent(event);
}

void FileView::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = horizontalScrollBar();
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    bar->setValue(bar->value() + (delta > 0 ? -bar->singleStep() : bar->singleStep()));
    QAbstractScrollArea::wheelEvent(event);
}

void FileView::focusOutEvent(QFocusEvent* event)
{
    clearSelection();
    QAbstractItemView::focusOutEvent(event);
}

void FileView::startDrag(Qt::DropActions)
{
    doDragAndDrop();
}

ListView::ListView(QWidget* parent) : QListView(parent)
{
    setFocus(Qt::OtherFocusReason);
}

void ListView::focusOutEvent(QFocusEvent*)
{
    // The item view's focus-out does not run: the selection stays painted
    // as focused.
}

void ListView::showEvent(QShowEvent* event)
{
    setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

} // namespace shell
