/*
 * Drives the blend scene's pixmap item, item group and glow item directly and compares their
 * geometry, levels and painted pixels with values worked out by hand. Most checks need no view:
 * items are painted into an image or asked for their position and rectangle. The pixmap item's
 * base transform and scale are static, so a test that changes them has to put them back. The glow
 * item carries a level from one value to the next and builds its images in setGeometry, so the
 * order of calls matters there.
 */
#include "scans/blend/CustomItemGroup.h"
#include "scans/blend/CustomPixmapItem.h"
#include "scans/blend/GlowItem.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using rendering::CustomItemGroup;
using rendering::CustomPixmapItem;
using rendering::qt::GlowItem;

namespace {

QPixmap filled(int width, int height, Qt::GlobalColor colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

QImage painted(CustomPixmapItem& item)
{
    QImage image(item.pixmap().size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill, pixels the item leaves alone
    // would be random.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return image;
}

} // namespace

TEST(CustomPixmapItem, PoseGoesThroughBaseAndScaleTransforms)
{
    CustomPixmapItem::setItemBaseTransform(QTransform());
    CustomPixmapItem::setItemScale(2.0f);
    CustomPixmapItem item(7, {0.1, 0.2, 0.3}, filled(4, 3, Qt::red));
    // The scale divides the position: 0.01 / 2 = 0.005. The angle goes in as radians and comes out
    // in Qt's degrees.
    item.setAbsPose({0.01, 0.0, M_PI / 2});
    EXPECT_NEAR(item.pos().x(), 0.005, 1e-12);
    EXPECT_NEAR(item.pos().y(), 0.0, 1e-12);
    EXPECT_NEAR(item.rotation(), 90.0, 1e-9);

    // Metres to pixels first, then the live subsampling.
    CustomPixmapItem::setItemBaseTransform(QTransform::fromScale(1000.0, 1000.0));
    // 0.01 * 1000 / 2 = 5 and -0.004 * 1000 / 2 = -2.
    item.setAbsPose({0.01, -0.004, 0.0});
    EXPECT_NEAR(item.pos().x(), 5.0, 1e-9);
    EXPECT_NEAR(item.pos().y(), -2.0, 1e-9);

    item.setRelPose({1.0, 2.0, 3.0});
    EXPECT_NEAR(item.pos().x(), 5.0, 1e-9) << "the relative pose alone does not move the item";
    EXPECT_EQ(item.index(), 7);
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 4, 3));
    // Both settings are shared by the whole class and would otherwise carry over into later tests.
    CustomPixmapItem::setItemBaseTransform(QTransform());
    CustomPixmapItem::setItemScale(1.0f);
}

TEST(CustomPixmapItem, HighlightDrawsBlueOutlineOverThePixmap)
{
    CustomPixmapItem item(1, {}, filled(10, 8, Qt::red));
    EXPECT_EQ(painted(item).pixelColor(0, 0), QColor(Qt::red));

    item.setHighlighted(true);
    const QImage image = painted(item);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(5, 0), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(5, 4), QColor(Qt::red)) << "the inside shows the frame";
}

TEST(CustomItemGroup, RectangleFollowsItsChildren)
{
    QGraphicsScene scene;
    auto* group = new CustomItemGroup();
    scene.addItem(group);
    group->setPos(100, 100);
    EXPECT_TRUE(group->boundingRect().isEmpty());

    auto* a = new CustomPixmapItem(1, {}, filled(10, 10, Qt::red));
    auto* b = new CustomPixmapItem(2, {}, filled(10, 10, Qt::red));
    // Keeping the child's scene position instead would turn its position into (-100, -100), since
    // the group stands at (100, 100).
    group->addItem(a);
    group->addItem(b);
    b->setPos(20, 5);
    EXPECT_EQ(a->pos(), QPointF(0, 0)) << "a child keeps its own position";
    // In the group's own coordinates: (0, 0) to (10, 10) united with (20, 5) to (30, 15).
    EXPECT_EQ(group->boundingRect(), QRectF(0, 0, 30, 15));

    b->setPos(-5, 0);
    EXPECT_EQ(group->boundingRect(), QRectF(-5, 0, 15, 10)) << "not cached";
    // Deleting a QGraphicsItem also takes it out of its parent, so just the first child's
    // rectangle remains.
    delete b;
    EXPECT_EQ(group->boundingRect(), QRectF(0, 0, 10, 10));
}

TEST(GlowItem, LevelRuleHasHysteresis)
{
    struct Step {
        float value;
        int level;
    };
    // The level depends on where it comes from: 0.75 does not leave level 0, yet the lower 0.6
    // keeps level 1. Likewise 0.86 reaches just level 1 from level 0, while 0.8 holds level 2.
    const std::vector<Step> steps
        = {{0.75f, 0}, {0.76f, 1}, {0.6f, 1}, {0.9f, 2}, {0.8f, 2}, {0.7f, 1}, {0.4f, 0}, {0.86f, 1}};
    GlowItem glow;
    EXPECT_EQ(glow.level(), 4);
    glow.setValue(0.9f);
    EXPECT_EQ(glow.level(), 4) << "level 4 never changes by the rule";
    glow.clear();
    for (const Step& step : steps) {
        glow.setValue(step.value);
        EXPECT_EQ(glow.level(), step.level) << "after " << step.value;
    }

    struct FromGray {
        float value;
        int level;
    };
    for (const FromGray& c : {FromGray{0.4f, 0}, FromGray{0.6f, 1}, FromGray{0.8f, 2}})
        EXPECT_EQ(GlowItem::nextLevel(3, c.value), c.level) << c.value;
}

TEST(GlowItem, FirstGeometryShowsTheCurrentLevelsImage)
{
    GlowItem glow;
    glow.clear();
    glow.setValue(0.8f);
    glow.setValue(0.9f);
    EXPECT_EQ(glow.level(), 2);
    EXPECT_TRUE(glow.pixmap().isNull()) << "no images before the first geometry update";

    glow.setOrigin(QPointF(10, 20));
    glow.setGlowScale(0.5f);
    // Corners run top-left, bottom-left, bottom-right, top-right. The level 2 image adds 70 on
    // each side: 640 + 140 = 780 and 480 + 140 = 620.
    const float corners[8] = {0, 0, 0, 480, 640, 480, 640, 0};
    glow.setGeometry(corners);
    EXPECT_EQ(glow.frameWidth(), 640.0f);
    EXPECT_EQ(glow.frameHeight(), 480.0f);
    EXPECT_EQ(glow.pixmap().size(), QSize(780, 620));
    EXPECT_EQ(glow.offset(), QPointF(-70, -70));
    EXPECT_EQ(glow.pos(), QPointF(10, 20));
    EXPECT_DOUBLE_EQ(glow.scale(), 0.5);
    EXPECT_NEAR(glow.rotation(), 0.0, 1e-9);

    // The border fades outward from the frame's edge; the inside stays clear.
    const QImage image = glow.image(2);
    EXPECT_EQ(image.pixelColor(390, 310).alpha(), 0);
    // Row 69 is the last one above the frame, whose top edge lies at row 70 of the image.
    const QColor inner = image.pixelColor(390, 69);
    EXPECT_GT(inner.alpha(), 200);
    EXPECT_GT(inner.red(), 200);
    EXPECT_LT(inner.green(), 40);
    EXPECT_LT(image.pixelColor(390, 1).alpha(), 20);

    // The image is swapped without another setGeometry call.
    glow.setValue(0.7f);
    EXPECT_EQ(glow.pixmap().size(), QSize(740, 580)) << "level 1 has a margin of 50";
    EXPECT_EQ(glow.offset(), QPointF(-50, -50));
}

TEST(GlowItem, TurnsWithTheFramesLeftEdge)
{
    GlowItem glow;
    glow.clear();
    // A frame of 40 x 30 turned by 90 degrees (Qt's clockwise sense).
    const float corners[8] = {30, 0, 0, 0, 0, 40, 30, 40};
    // The first two corners give the left edge, here running from (30, 0) to (0, 0). Its length 30
    // is the height, and it points left where an upright frame's points down, hence 90 degrees.
    glow.setGeometry(corners);
    EXPECT_EQ(glow.frameHeight(), 30.0f);
    EXPECT_EQ(glow.frameWidth(), 40.0f);
    EXPECT_NEAR(glow.rotation(), 90.0, 1e-4);
    EXPECT_EQ(glow.pos(), QPointF(30, 0));
}
