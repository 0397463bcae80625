#pragma once

#include "tools/SceneMouse.h"

#include "scans/edit/EditMode.h"
#include "scans/store/ScanManager.h"
#include "scans/tools/EditModeWidget.h"
#include "scans/tools/ImagePreviewItem.h"
#include "scans/tools/SelectionItem.h"

#include "logbook/GenericLazySingleton.h"
#include "testsupport/Windows.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The edit mode on a real view as large as the primary screen, so scene
// coordinates are the viewport's pixels; the store's singleton holds the
// scan. Clicks and drags go to the view's window as a user's would.
// Settings go to the test run's own home (the test main's); the scenes'
// tests change no settings folder, so process-wide settings holders opened
// earlier keep seeing what later tests write.
class EditModeHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().releaseEditModeItems(true, true);
        store().clear();
        m_mode = std::make_unique<Ui::EditMode>();
        m_mode->setClock([this] { return m_now; });
        QObject::connect(m_mode.get(), &Ui::EditMode::editDone, [this](Ui::BaseMode::ECloseReason reason) {
            m_closes.push_back(reason);
            // The store's edit images are released before anyone else hears.
            m_previewReleasedFirst.push_back(store().getImagePreview().isNull());
        });
    }
    void TearDown() override
    {
        m_view.reset();
        m_mode.reset();
        store().releaseEditModeItems(true, true);
        store().clear();
    }

    static ScanManager& store() { return *pb_utilities::GenericLazySingleton<ScanManager>::instance(); }

    void loadScan(const QImage& image)
    {
        ASSERT_TRUE(store().addScan(image));
        m_mode->setNewScan();
        m_mode->prepareForShow();
    }

    void show()
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        m_view = std::make_unique<QGraphicsView>(m_mode.get());
        m_mouse.setView(m_view.get());
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->setFixedSize(screen);
        m_view->move(0, 0);
        m_view->show();
        ASSERT_TRUE(testsupport::windowExposed(m_view.get()));
        // Tests of other processes share the display and take the
        // activation from each other; the scene counts itself active once
        // more than its windows say, so keyboard focus inside it holds.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(m_mode.get(), &activate);
        ASSERT_TRUE(m_mode->isActive());
    }

    // The scene position of a point of a panel widget.
    QPointF onPanel(QWidget* widget, QPoint local = QPoint(-1, -1)) const
    {
        if (local == QPoint(-1, -1))
            local = widget->rect().center();
        return m_mode->toolBarProxy()->mapToScene(QPointF(widget->mapTo(m_mode->toolBar(), local)));
    }

    void click(QWidget* panelWidget) { m_mouse.click(onPanel(panelWidget)); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(m_view.get(), k, modifiers); }

    // Scan pixels of a scene point, through the preview's display transform.
    QPointF scanPoint(const QPointF& scenePoint) const
    {
        return m_mode->previewItem()->mapFromScene(scenePoint);
    }

    std::unique_ptr<Ui::EditMode> m_mode;
    std::unique_ptr<QGraphicsView> m_view;
    std::vector<Ui::BaseMode::ECloseReason> m_closes;
    std::vector<bool> m_previewReleasedFirst;
    qint64 m_now = 0;
    SceneMouse m_mouse;
};
