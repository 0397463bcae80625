#pragma once

#include "scans/viewer/BaseMode.h"

#include <QGraphicsPixmapItem>
#include <QList>
#include <QObject>
#include <QRect>

#include <cstddef>
#include <vector>

class QGraphicsProxyWidget;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QToolButton;

namespace Ui {

// One page in the passport column; a click selects it.
class PixmapPassportItem : public QObject, public QGraphicsPixmapItem {
    Q_OBJECT
public:
    explicit PixmapPassportItem(size_t id);
    size_t id() const { return m_id; }

signals:
    void itemSelected(size_t id);

protected:
    // Selects through the mode only: the click neither moves nor selects
    // the item by itself.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    const size_t m_id;
};

// The pages of a passport taken in up to three lights (visible, infra-red,
// ultra-violet), one scan of the store each: small pages in a column on the
// right, the selected one large on the left to drag and zoom. OK makes the
// selected page's scan the active one, keeps a JPEG of each page in the log
// folder and ends with accept; Cancel removes the shown scans when they were
// new, and ends with cancel.
//
//     auto* passport = new Ui::PassportViewerMode(&viewer);
//     viewer.addMode(passport);
//     passport->setScanDisplay();               // the newest scans of the store
//     viewer.setMode(Ui::EMode::EMode_PassportView, true);
class PassportViewerMode : public BaseMode {
    Q_OBJECT
public:
    explicit PassportViewerMode(QWidget* parent);
    ~PassportViewerMode() override;

    // Fills the pages from the newest scans: page 0 the newest.
    void setScanDisplay();
    void closeWithAccept();
    void closeWithCancel();

    size_t pageCount() const { return m_pages.size(); }
    size_t currentPage() const { return m_currentPage; }
    float pageViewScale() const { return m_scale; }
    PixmapPassportItem* page(size_t index) const { return m_pages.at(index); }
    QGraphicsPixmapItem* pageView() const { return m_pageView; }
    QGraphicsRectItem* panel() const { return m_panel; }
    const QList<QGraphicsSimpleTextItem*>& labels() const { return m_labels; }
    QGraphicsProxyWidget* okProxy() const { return m_okProxy; }
    QGraphicsProxyWidget* cancelProxy() const { return m_cancelProxy; }
    // The store ids of the scans on the pages; -1 for a page without one.
    const std::vector<int>& pageScanIds() const { return m_pageScanIds; }

public slots:
    void acceptClicked();
    void cancelClicked(bool notify) override;
    void cancelClicked() { cancelClicked(true); }
    void prepareForHide() override;
    void prepareForShow() override;
    void updateItem(size_t id);
    void resetView() override;

signals:
    void editDone(Ui::BaseMode::ECloseReason reason);
    void errorOccurred(int errorCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void showCurrentPage();
    void layoutItems();
    void checkScanChanged();
    void placeButtons();
    void fitViewer();

    std::vector<PixmapPassportItem*> m_pages;
    QGraphicsPixmapItem* m_pageView;
    QGraphicsRectItem* m_panel;
    QList<QGraphicsSimpleTextItem*> m_labels;
    size_t m_currentPage = 0;
    int m_closeReason = ECloseReason_Cancel;
    int m_lastScanId = -1;
    bool m_isNewScan = false;
    QRect m_viewRect;
    QToolButton* m_cancelButton;
    QToolButton* m_okButton;
    QGraphicsProxyWidget* m_cancelProxy;
    QGraphicsProxyWidget* m_okProxy;
    float m_scale = 1.0f;
    std::vector<int> m_pageScanIds;
};

// The number of passport pages the scanner's light sources give.
size_t passportPageCount(int sourceMode);

} // namespace Ui
