/*
 * Shows the newest one to three scans of the store as passport pages: small pages with labels in a
 * column on the right, the selected one large on the left. setScanDisplay fills the pages, newest
 * first, and notes the id of each scan in m_pageScanIds. Accepting makes the selected page's scan
 * the active one and writes the page pictures to disk; cancelling removes the scans just added.
 * Both finish with editDone and then hideRequested, and editDone empties the pictures, so they
 * must be used before it is emitted.
 */
#include "scans/passport/PassportViewerMode.h"

#include "scans/store/ScanManager.h"
#include "scans/viewer/ScanViewer.h"
#include "viewer/ViewerLog.h"

#include "logbook/PathsPool.h"
#include "services/settings/ConfigManager.h"
#include "veneer/ConfigUi.h"
#include "veneer/Enums.h"
#include "veneer/ErrorCodes.h"

#include <QApplication>
#include <QBrush>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsSimpleTextItem>
#include <QKeyEvent>
#include <QPen>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using scans_detail::passportLogger;

namespace Ui {

namespace {

void trace(const char* signature)
{
    QLOG_INFO(passportLogger()).nospace() << "Entering " << signature << "().";
}

ScanManager& store()
{
    return *pb_utilities::GenericLazySingleton<ScanManager>::instance();
}

int sourceModeSetting()
{
    const auto driver = pb_utilities::ConfigManager::instance()->getConfigDriver();
    return driver ? driver->sourceMode() : pb_utilities::ConfigDriver().sourceMode();
}

// The position from the newest of the stored scan with this id; -1 when the
// store no longer holds it.
int positionFromNewest(int id)
{
    // Ids run from oldest to newest: with 4, 7, 9 stored, id 7 has index 1 and gives 3 - 1 - 1 =
    // 1, and id 9 gives 0.
    const QList<int> ids = store().historyIds();
    const int index = ids.indexOf(id);
    return index < 0 ? -1 : ids.size() - 1 - index;
}

// The smaller of the two fits, 1 for an empty picture (nothing to fit).
qreal fitScale(const QRectF& bounds, qreal width, qreal height)
{
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return 1.0;
    // A 600 x 800 picture in a 300 x 200 space gives min(0.5, 0.25) = 0.25; the lower bound of 0
    // keeps a negative space from mirroring the picture.
    return std::max<qreal>(0.0, std::min(width / bounds.width(), height / bounds.height()));
}

QToolButton* makeButton(const char* skinId, const QString& text)
{
    auto* button = new QToolButton;
    if (qApp)
        button->setStyleSheet(qApp->styleSheet());
    button->setProperty("margin", QStringLiteral("noMargin"));
    button->setProperty("velmorID", QString::fromLatin1(skinId));
    button->setAttribute(Qt::WA_TranslucentBackground);
    button->setFixedSize(100, 39);
    button->setText(text);
    return button;
}

} // namespace

size_t passportPageCount(int sourceMode)
{
    switch (sourceMode) {
    case pb_utilities::Enums::ESourceMode_WhiteIRUV:
        return 3;
    case pb_utilities::Enums::ESourceMode_WhiteIR:
        return 2;
    default:
        return 1;
    }
}

PixmapPassportItem::PixmapPassportItem(size_t id)
    : QObject(nullptr)
    , QGraphicsPixmapItem(nullptr)
    , m_id(id)
{
}

// The base handler is not called, so Qt does not change the selection itself; showCurrentPage does
// that once itemSelected arrives. Accepting the press keeps it from items below.
void PixmapPassportItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    emit itemSelected(m_id);
    event->accept();
}

PassportViewerMode::PassportViewerMode(QWidget* parent)
    : BaseMode(EMode::EMode_PassportView,
        pb_utilities::ConfigUi().editModeEnableAcceleration() ? Hardware : Software,
        QGraphicsView::CacheBackground, QGraphicsView::SmartViewportUpdate, parent)
{
    trace("Ui::PassportViewerMode::PassportViewerMode(QWidget *)");
    // Read once: pages, labels and ids are all sized by this count, and a later change of the
    // setting takes effect only in a newly made mode.
    const size_t count = passportPageCount(sourceModeSetting());
    for (size_t i = 0; i < count; ++i) {
        auto* page = new PixmapPassportItem(i);
        m_pages.push_back(page);
        page->setFlag(QGraphicsItem::ItemIsSelectable);
        connect(page, &PixmapPassportItem::itemSelected, this, &PassportViewerMode::updateItem);
        addItem(page);
    }
    m_pageScanIds.assign(count, -1);
    m_currentPage = 0;

    m_pageView = new QGraphicsPixmapItem;
    // The user drags the large page with the mouse.
    m_pageView->setFlag(QGraphicsItem::ItemIsMovable);
    addItem(m_pageView);

    m_panel = new QGraphicsRectItem(100, 100, 100, 100);
    m_panel->setPen(Qt::NoPen);
    m_panel->setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    addItem(m_panel);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    font.setStyleHint(QFont::System);
    // One name for each page, in page order, since layoutItems and acceptClicked pair labels and
    // pages by index.
    QStringList names{tr("Visible")};
    if (count >= 2)
        names << tr("Infra-red");
    if (count == 3)
        names << tr("Ultra-violet");
    for (const QString& name : names) {
        auto* label = new QGraphicsSimpleTextItem(name);
        label->setFont(font);
        label->setBrush(QBrush(QColor(240, 240, 240, 255), Qt::SolidPattern));
        label->setOpacity(1.0);
        addItem(label);
        m_labels.append(label);
    }

    m_okButton = makeButton("editOk", QObject::tr("OK"));
    m_cancelButton = makeButton("editCancel", QObject::tr("Cancel"));
    connect(m_okButton, &QToolButton::clicked, this, &PassportViewerMode::acceptClicked);
    connect(m_cancelButton, &QToolButton::clicked, this, qOverload<>(&PassportViewerMode::cancelClicked));
    m_okProxy = new QGraphicsProxyWidget;
    m_okProxy->setWidget(m_okButton);
    m_cancelProxy = new QGraphicsProxyWidget;
    m_cancelProxy->setWidget(m_cancelButton);
    for (QGraphicsProxyWidget* proxy : {m_okProxy, m_cancelProxy}) {
        addItem(proxy);
        // Above the panel (150) and below the small pages (250) and labels (260); the large page
        // lies at 0, so it slides under the panel when dragged.
        proxy->setZValue(200);
    }

    setBackgroundBrush(QBrush(Qt::black, Qt::SolidPattern));
    // The page images go before any receiver hears that the mode ended.
    connect(this, &PassportViewerMode::editDone, this, &PassportViewerMode::prepareForHide);
}

PassportViewerMode::~PassportViewerMode() = default;

void PassportViewerMode::setScanDisplay()
{
    trace("void Ui::PassportViewerMode::setScanDisplay()");
    resetView();
    checkScanChanged();
    int oldestShown = -1;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // Counted back over the scans the store holds, whatever their ids.
        store().setPrevScanAsActive(i);
        const Scan::Pointer scan = store().getImageOriginalPtr();
        if (!scan) {
            // Fewer scans than pages: the page stays empty rather than show
            // another page's scan.
            QLOG_WARN(passportLogger()) << "No scan for passport page" << int(i);
            m_pageScanIds[i] = -1;
            m_pages[i]->setPixmap(QPixmap());
            continue;
        }
        // Positions shift when scans come or go, so accept and cancel find the scan by this id.
        m_pageScanIds[i] = scan->getId();
        m_pages[i]->setPixmap(QPixmap::fromImage(store().getImageOriginal()));
        oldestShown = int(i);
    }
    // The oldest shown scan stays active, as after a full set of pages.
    if (oldestShown >= 0)
        store().setPrevScanAsActive(size_t(oldestShown));
    showCurrentPage();
    // Comes after the pictures are set, because the scales are computed from their sizes.
    layoutItems();
}

// Sets m_isNewScan, which decides whether cancelClicked removes scans: a second check with the
// same newest scan clears it.
void PassportViewerMode::checkScanChanged()
{
    // The newest scan tells whether one was added: the active scan moves
    // while the pages are filled, so a second display of the same scans
    // must not count as new.
    const QList<int> ids = store().historyIds();
    const int id = ids.isEmpty() ? -1 : ids.last();
    if (id == m_lastScanId) {
        m_isNewScan = false;
    } else {
        m_lastScanId = id;
        m_isNewScan = true;
    }
}

void PassportViewerMode::updateItem(size_t id)
{
    if (id >= m_pages.size())
        return;
    m_currentPage = id;
    showCurrentPage();
}

// Changes only the picture of the large page; its scale and position stay, so a zoom or drag
// carries over to the next page.
void PassportViewerMode::showCurrentPage()
{
    if (m_pages.empty())
        return;
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setSelected(i == m_currentPage);
    m_pageView->setPixmap(m_pages[m_currentPage]->pixmap());
}

// Computes every position and scale from m_viewRect, which also undoes the user's zoom and drag of
// the large page; the R key uses it for that.
void PassportViewerMode::layoutItems()
{
    const int width = m_viewRect.width();
    const int height = m_viewRect.height();
    const int count = int(m_pages.size());
    if (count == 0)
        return;
    // A view lower than the margins gets rows of no height, never negative.
    const int row = std::max(0, (height - 60) / count);
    // With a height of 960 and three pages, row is 900 / 3 = 300 and box is 320 - 30 = 290, so
    // pages start at 30, 330 and 630 and stay at least 10 apart.
    const int box = std::max(0, height / count - 30);
    for (int i = 0; i < count; ++i) {
        PixmapPassportItem* page = m_pages[size_t(i)];
        const QPointF position(width - 300, i * row + 30);
        page->setPos(position);
        page->setScale(fitScale(page->boundingRect(), 300, box));
        page->setZValue(250);
        if (i < m_labels.size()) {
            m_labels[i]->setPos(position);
            m_labels[i]->setZValue(260);
        }
    }
    // 30 is left free on the left, and the panel takes 330 on the right: a view 1200 wide leaves
    // 840, which ends at 870, where the panel begins.
    m_scale = float(fitScale(m_pageView->boundingRect(), std::max(0, width - 360), std::max(0, height - 60)));
    m_pageView->setPos(30, 30);
    m_pageView->setScale(m_scale);
    m_pageView->setZValue(0);
    m_panel->setRect(width - 330, 0, 330, height);
    m_panel->setZValue(150);
}

// The buttons are 100 x 39, so the offsets leave 7 at the right and bottom edges and 215 - 107 -
// 100 = 8 between them. The cancel button is placed from sceneRect, so resetView sets that first.
void PassportViewerMode::placeButtons()
{
    m_okProxy->setPos(m_viewRect.width() - 107, m_viewRect.height() - 46);
    m_cancelProxy->setPos(sceneRect().width() - 215, sceneRect().height() - 46);
}

void PassportViewerMode::fitViewer()
{
    if (ScanViewer* view = viewer())
        view->fitInView(sceneRect(), Qt::KeepAspectRatio);
}

void PassportViewerMode::resetView()
{
    ScanViewer* view = viewer();
    if (!view)
        return;
    const QRectF scene = view->sceneRect();
    const QRect rect(qRound(scene.x()), qRound(scene.y()), qRound(scene.width()), qRound(scene.height()));
    if (rect != m_viewRect) {
        m_viewRect = rect;
        setSceneRect(rect);
        layoutItems();
        placeButtons();
    }
    fitViewer();
}

void PassportViewerMode::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const size_t count = m_pages.size();
    if (isQuitShortcut(event)) {
        QCoreApplication::exit(0);
    } else if (event->key() == Qt::Key_Escape) {
        if (ScanViewer* view = viewer())
            view->close();
    } else if (event->key() == Qt::Key_R) {
        layoutItems();
    } else if (count > 0 && (event->key() == Qt::Key_T || event->key() == Qt::Key_Down)) {
        m_currentPage = (m_currentPage + 1) % count;
        showCurrentPage();
    } else if (count > 0 && event->key() == Qt::Key_Up) {
        m_currentPage = m_currentPage == 0 ? count - 1 : m_currentPage - 1;
        showCurrentPage();
    }
}

void PassportViewerMode::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    event->accept();
    const int delta = event->delta();
    // The limit is tested before the step, so the scale can pass it by one step: 4.0 still grows
    // to 4.2, after which only zooming out works.
    if ((delta < 0 && m_scale < 0.1f) || (delta > 0 && m_scale > 4.0f))
        return;
    // One wheel notch is a delta of 120 and scales by 1.05; two notches give 1.1025, and a notch
    // back divides by 1.05.
    m_scale = m_scale * std::pow(1.05f, float(delta) / 120.0f);
    m_pageView->setScale(m_scale);
}

void PassportViewerMode::acceptClicked()
{
    trace("void Ui::PassportViewerMode::acceptClicked()");
    m_closeReason = ECloseReason_Accept;
    // The selected page's own scan, found by its id: never another one.
    const int id = m_currentPage < m_pageScanIds.size() ? m_pageScanIds[m_currentPage] : -1;
    const int position = id < 0 ? -1 : positionFromNewest(id);
    // The outcome becomes a cancel, but the store is left as it is: the removal in cancelClicked
    // does not run.
    if (position < 0) {
        QLOG_ERROR(passportLogger()) << "The scan of the selected page is gone; nothing is accepted.";
        m_closeReason = ECloseReason_Cancel;
        emit editDone(ECloseReason_Cancel);
        emit hideRequested();
        return;
    }
    store().setPrevScanAsActive(size_t(position));
    store().updateImageSelectionSimple();
    const QString folder = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->logDir();
    // Must run before editDone, whose first receiver clears these pictures. Files of the same
    // label from an earlier accept are overwritten.
    for (size_t i = 0; i < m_pages.size() && int(i) < m_labels.size(); ++i) {
        // The label as shown names the file; a translation's separators
        // must not lead it out of the folder.
        QString name = m_labels[int(i)]->text();
        name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        m_pages[i]->pixmap().save(QDir(folder).filePath(name + QStringLiteral(".jpg")));
    }
    emit editDone(ECloseReason_Accept);
    emit hideRequested();
}

void PassportViewerMode::cancelClicked(bool notify)
{
    trace("void Ui::PassportViewerMode::cancelClicked(bool)");
    if (m_isNewScan) {
        // Only the scans on the pages, newest first, and only while they are
        // still the newest in the store.
        QList<int> ids = store().historyIds();
        // With ids 3, 8, 9 and pages holding 9 and 8, this removes 9, then 8, and stops at 3.
        while (!ids.isEmpty()
            && std::find(m_pageScanIds.begin(), m_pageScanIds.end(), ids.last()) != m_pageScanIds.end()) {
            store().removeLastScan();
            ids.removeLast();
        }
        std::fill(m_pageScanIds.begin(), m_pageScanIds.end(), -1);
    }
    // Notes the scan that is now newest, so that showing the remaining scans again does not count
    // them as new and a later cancel keeps them.
    if (store().isScanAvailable())
        checkScanChanged();
    m_closeReason = ECloseReason_Cancel;
    if (notify) {
        emit editDone(ECloseReason_Cancel);
        emit hideRequested();
    }
}

void PassportViewerMode::closeWithAccept()
{
    trace("void Ui::PassportViewerMode::closeWithAccept()");
    acceptClicked();
}

void PassportViewerMode::closeWithCancel()
{
    trace("void Ui::PassportViewerMode::closeWithCancel()");
    cancelClicked(true);
}

void PassportViewerMode::prepareForHide()
{
    trace("virtual void Ui::PassportViewerMode::prepareForHide()");
    for (PixmapPassportItem* page : m_pages)
        page->setPixmap(QPixmap());
    m_pageView->setPixmap(QPixmap());
}

void PassportViewerMode::prepareForShow()
{
    trace("virtual void Ui::PassportViewerMode::prepareForShow()");
    // When memory is short the mode asks to be hidden before it reports the error; editDone is not
    // emitted, so no result is announced.
    if (store().isMemoryOk()) {
        fitViewer();
        return;
    }
    QLOG_ERROR(passportLogger()) << "Out of memory occurred in prepareForShow().";
    emit hideRequested();
    emit errorOccurred(pb_utilities::ErrorCodes::UI_MEMORY_ERROR);
}

} // namespace Ui
