#pragma once

#include "tools/SceneMouse.h"

#include "scans/store/ScanManager.h"
#include "scans/tools/ImagePreviewItem.h"

#include "logbook/GenericLazySingleton.h"
#include "testsupport/Windows.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTransform>

#include <cmath>
#include <gtest/gtest.h>

#include <memory>

// A scene on a real view whose scene coordinates are the viewport's pixels,
// with the store's singleton holding one scan shown at scale 1 by an image
// item (the edit scene's preview item) at the scene's origin.
// Settings go to the test run's own home (the test main's); the scenes'
// tests change no settings folder, so process-wide settings holders opened
// earlier keep seeing what later tests write.
class EditSceneHarness : public ::testing::Test {
protected:
    static constexpr int kSceneWidth = 800;
    static constexpr int kSceneHeight = 600;

    void SetUp() override
    {
        store().clear();
        store().releaseEditModeItems(true, true);
    }
    void TearDown() override
    {
        m_view.reset();
        m_scene.reset();
        store().releaseEditModeItems(true, true);
        store().clear();
    }

    static ScanManager& store() { return *pb_utilities::GenericLazySingleton<ScanManager>::instance(); }

    // The scan fills the display rectangle exactly, so the preview transform
    // is the identity until the user moves the view.
    void loadScan(const QImage& image)
    {
        ASSERT_TRUE(store().addScan(image));
        store().setPreviewSceneRect(QRectF(image.rect()));
        store().setDisplayRect(image.rect());
        ASSERT_TRUE(store().initEditModeItems());
        store().updateImagePreview(ColorSettings::neutral(), true);
    }

    void showScene(QGraphicsScene* scene)
    {
        m_view = std::make_unique<QGraphicsView>(scene);
        m_mouse.setView(m_view.get());
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scene->setSceneRect(0, 0, kSceneWidth, kSceneHeight);
        m_view->setFixedSize(kSceneWidth, kSceneHeight);
        m_view->show();
        ASSERT_TRUE(testsupport::windowExposed(m_view.get()));
    }

    // A plain scene with the preview item of the loaded scan.
    QGraphicsScene* makeScene()
    {
        m_scene = std::make_unique<QGraphicsScene>();
        m_preview = new Ui::ImagePreviewItem();
        m_scene->addItem(m_preview);
        m_preview->initEraserMask(store().getEraserMask());
        m_preview->setTransform(store().getPreviewTransform());
        return m_scene.get();
    }

    QGraphicsView* view() const { return m_view.get(); }

    // Turn of a transform in degrees, clockwise on the screen.
    static double turnOf(const QTransform& t) { return std::atan2(t.m12(), t.m11()) * 180.0 / M_PI; }

    std::unique_ptr<QGraphicsScene> m_scene;
    std::unique_ptr<QGraphicsView> m_view;
    Ui::ImagePreviewItem* m_preview = nullptr;
    SceneMouse m_mouse;
};
