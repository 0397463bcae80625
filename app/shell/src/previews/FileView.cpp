#include "shell/previews/FileView.h"

#include "scans/output/DragAndDropHandler.h"
#include "services/usage/UtilizationLogger.h"
#include "veneer/Logger.h"
#include "veneer/QLogger.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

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

OutputDragOut::OutputDragOut(QWidget* source)
    : m_handler(std::make_unique<Filer::DragAndDropHandler>(source))
{
}

OutputDragOut::~OutputDragOut() = default;

void OutputDragOut::startDrag(const QString& filePath, const QString& sourceFilePath)
{
    m_handler->startDrag(filePath, sourceFilePath);
}

FileView::FileView(QWidget* parent, std::unique_ptr<FileDragOut> dragOut)
    : QListView(parent)
    , m_dragAndDropHandler(std::move(dragOut))
{
    if (!m_dragAndDropHandler)
        m_dragAndDropHandler = std::make_unique<OutputDragOut>(this);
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
    // A bar only when the strip has more than fits: one always shown tells
    // of a wider window than there is.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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

QString FileView::dragFolder()
{
    return Filer::DragAndDropHandler::dragFolder();
}

void FileView::show()
{
    setVisible(true);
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

        // A private copy (0600 in the user's private temporary folder) that
        // replaces an earlier one of the same name.
        QString error;
        const QString copy = Filer::DragAndDropHandler::makeDragCopy(produced, &error);
        m_dragArmed = false;
        if (copy.isEmpty()) {
            // Dragging a name that holds no file, or an older copy, would
            // hand the receiver something else than the user chose.
            QLOG_ERROR(logger()) << "No drag of" << produced << "started:" << error;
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
    // Past QListView's own, which would turn the wheel into a second horizontal step.
    QAbstractScrollArea::wheelEvent(event); // NOLINT(bugprone-parent-virtual-call)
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

ListView::ListView(QWidget* parent)
    : QListView(parent)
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
