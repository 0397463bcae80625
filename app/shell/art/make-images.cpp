// Draws the built-in skin's pictures: the wireless-status and guidance
// animations, the strip and toolbar icons, the toolbar background and the
// frame icons into src/mainwindow/skin/ (the PNG files there are its
// output); run it again after a change of the drawing:
//   g++ -std=c++17 -fPIC make-images.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/make-images
//   QT_QPA_PLATFORM=offscreen /tmp/make-images ../src/mainwindow/skin
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Canvas of every animation frame; the coordinates in the animation callbacks below refer to these
// 300 by 345 pixels.
const QSize kFrame(300, 345);
// Set once in main before the first picture is drawn; save() reads it for each file.
QString g_dir;

void save(const QImage& image, const QString& name)
{
    // The file format follows from the name's suffix, and the folder must exist already, since
    // QImage doesn't create it.
    image.save(QDir(g_dir).filePath(name));
}

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, whatever the drawing leaves uncovered
    // would show garbage instead of transparency.
    image.fill(Qt::transparent);
    return image;
}

// The handheld scanner seen from above, its nose up.
void drawScanner(QPainter& p, QPointF centre, bool buttonLit)
{
    // The matching restore() undoes the shift, pen and brush, so callers go on drawing in canvas
    // coordinates.
    p.save();
    p.translate(centre);
    QPainterPath body;
    // Coordinates are relative to the centre from here on. The body reaches 55 to each side and 85
    // up and down: with the centre at (150, 225) it covers x 95 to 205 and y 140 to 310.
    body.addRoundedRect(QRectF(-55, -85, 110, 170), 50, 46);
    // The gradient runs across the body, lightest in the middle, which makes it look rounded.
    QLinearGradient shade(-55, 0, 55, 0);
    shade.setColorAt(0, QColor(70, 74, 82));
    shade.setColorAt(0.5, QColor(110, 116, 128));
    shade.setColorAt(1, QColor(60, 64, 72));
    p.setPen(QPen(QColor(40, 42, 48), 2));
    p.setBrush(shade);
    p.drawPath(body);
    // The scan window at the nose.
    p.setBrush(QColor(30, 30, 36));
    p.drawRoundedRect(QRectF(-38, -78, 76, 18), 8, 8);
    // The scan button and the zoom wheel.
    p.setBrush(buttonLit ? QColor(120, 220, 120) : QColor(200, 204, 212));
    p.drawEllipse(QPointF(-22, -20), 13, 13);
    p.setBrush(QColor(170, 174, 184));
    p.drawRoundedRect(QRectF(14, -36, 14, 34), 6, 6);
    p.restore();
}

void drawPage(QPainter& p, QRectF page)
{
    // Pen and brush are left changed here, unlike in drawScanner, so whatever is drawn next has to
    // set its own.
    p.setPen(QPen(QColor(190, 190, 190), 1));
    p.setBrush(QColor(252, 252, 250));
    p.drawRect(page);
    p.setPen(QPen(QColor(205, 205, 210), 3));
    for (qreal y = page.top() + 22; y < page.bottom() - 14; y += 16)
        p.drawLine(QPointF(page.left() + 16, y), QPointF(page.right() - 16, y));
}

// The coloured state badge at the top right, the same in every frame.
void drawBadge(QPainter& p, QColor colour, const std::function<void(QPainter&)>& symbol)
{
    // The symbol is drawn with (0, 0) at the badge's centre, inside a radius of 34, with a thick
    // white pen and no brush. It may change both, as restore() puts the old state back.
    p.save();
    p.translate(232, 118);
    p.setPen(QPen(colour.darker(130), 2));
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), 34, 34);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    symbol(p);
    p.restore();
}

void bluetoothRune(QPainter& p)
{
    // One unbroken stroke: down across the stem, to its foot, up to its head, then out and back
    // across. It relies on the caller having set no brush, because drawPath would otherwise fill
    // the shape.
    QPainterPath rune;
    rune.moveTo(-10, -10);
    rune.lineTo(10, 10);
    rune.lineTo(0, 20);
    rune.lineTo(0, -20);
    rune.lineTo(10, -10);
    rune.lineTo(-10, 10);
    p.drawPath(rune);
}

void drawArcs(QPainter& p, QPointF from, int count, QColor colour)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // Radii grow by 16 from 22, so four arcs have 22, 38, 54 and 70.
        const qreal r = 22 + i * 16;
        p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock: the arc
        // starts at 35 degrees and spans 110, to 145, and so is centred on straight up.
        p.drawArc(QRectF(from.x() - r, from.y() - r, 2 * r, 2 * r), 35 * 16, 110 * 16);
    }
    p.restore();
}

using Frame = std::function<void(QPainter&, int)>;

// Calls draw once per frame with an index from 0, each time on a fresh transparent canvas, and
// saves the result. The stem must contain %1 for the frame number.
void animation(const QString& stem, int frames, const Frame& draw)
{
    for (int i = 0; i < frames; ++i) {
        QImage image = blank(kFrame);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, i);
        p.end();
        // File numbers start at 1 and are padded to two digits: index 0 of "scanning_%1.png"
        // becomes scanning_01.png.
        save(image, stem.arg(i + 1, 2, 10, QLatin1Char('0')));
    }
}

// The single-picture counterpart of animation(): draw also gets the picture's full rectangle,
// starting at (0, 0).
void icon(const QString& name, QSize size, const std::function<void(QPainter&, QRectF)>& draw)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    save(image, name);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Read after the application object is built, because Qt removes the options it knows, such as
    // -platform, from argv; the first one left is the output folder.
    g_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QPointF scanner(150, 225);

    animation(QStringLiteral("no_interface_bt_mac_%1.png"), 2, [&](QPainter& p, int i) {
        drawScanner(p, scanner, false);
        drawBadge(p, QColor(120, 126, 136), [&](QPainter& q) {
            bluetoothRune(q);
            // Only the second frame has the red stroke, so it blinks when the two alternate. The
            // pen set here ends with drawBadge's restore().
            if (i == 1) {
                q.setPen(QPen(QColor(230, 60, 60), 5, Qt::SolidLine, Qt::RoundCap));
                q.drawLine(QPointF(-22, -22), QPointF(22, 22));
            }
        });
    });
    animation(QStringLiteral("pairing_device_bt_%1.png"), 4, [&](QPainter& p, int i) {
        drawScanner(p, scanner, false);
        drawBadge(p, QColor(30, 136, 229), bluetoothRune);
        // Two links closing in on each other.
        const qreal gap = 36 - i * 8;
        p.setPen(QPen(QColor(30, 136, 229), 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The gap shrinks through 36, 28, 20 and 12 on both sides of x 150: the left link ends at
        // 114 in the first frame and at 138 in the last, the right one starts at 186 and then 162.
        p.drawRoundedRect(QRectF(150 - gap - 36, 318, 36, 18), 9, 9);
        p.drawRoundedRect(QRectF(150 + gap, 318, 36, 18), 9, 9);
    });
    animation(QStringLiteral("connecting_bt_mac_%1.png"), 4, [&](QPainter& p, int i) {
        drawScanner(p, scanner, false);
        drawBadge(p, QColor(251, 140, 0), bluetoothRune);
        // One more arc per frame, from one to four. Their centre lies just above the scanner's
        // nose, which is at y 225 - 85 = 140.
        drawArcs(p, QPointF(150, 132), i + 1, QColor(251, 140, 0));
    });
    animation(QStringLiteral("ready_to_scan_bt_%1.png"), 2, [&](QPainter& p, int i) {
        drawScanner(p, scanner, i == 1);
        drawBadge(p, QColor(67, 160, 71), [](QPainter& q) {
            q.drawPolyline(QPolygonF({QPointF(-14, 0), QPointF(-4, 11), QPointF(15, -11)}));
        });
    });
    animation(QStringLiteral("scanning_%1.png"), 4, [&](QPainter& p, int i) {
        // The page goes first so that the scanner covers it, and the red line last so that it
        // stays visible on top.
        drawPage(p, QRectF(40, 110, 220, 210));
        drawScanner(p, QPointF(150, 180 + i * 22), true);
        p.setPen(QPen(QColor(229, 57, 53, 200), 3));
        p.drawLine(QPointF(40, 120 + i * 22), QPointF(260, 120 + i * 22));
        drawBadge(p, QColor(229, 57, 53), [](QPainter& q) {
            // drawBadge sets no brush, so without this the dot would be just a ring.
            q.setBrush(Qt::white);
            q.drawEllipse(QPointF(0, 0), 9, 9);
        });
    });
    // The guidance: the scanner sweeping over a page; the preview writes the
    // button names beside it.
    animation(QStringLiteral("mouse_ani_%1.png"), 4, [&](QPainter& p, int i) {
        drawPage(p, QRectF(60, 20, 180, 120));
        // Subtracting 1.5 centres the four positions on x 150: 132, 144, 156 and 168. The button
        // is lit in the second and fourth frames.
        drawScanner(p, QPointF(150 + (i - 1.5) * 12, 200), i % 2 == 1);
        p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        // The dashed pointers stay still while the scanner moves; they start near the button and
        // the wheel as these lie with the scanner at x 150, and lead out to the sides.
        p.drawLine(QPointF(115, 180), QPointF(70, 230));
        p.drawLine(QPointF(175, 180), QPointF(215, 230));
    });

    icon(QStringLiteral("icon_info.png"), QSize(20, 20), [](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 136, 229));
        // Drawn one pixel inside the edge so that the smoothed rim isn't cut off.
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 5.5), 1.8, 1.8);
        p.drawRoundedRect(QRectF(8.5, 8.5, 3, 8), 1, 1);
    });
    icon(QStringLiteral("icon_cursor.png"), QSize(20, 20), [](QPainter& p, QRectF) {
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(4, 17), QPointF(8, 13), QPointF(11, 19),
            QPointF(13, 18), QPointF(10, 12), QPointF(15, 12)}));
    });
    icon(QStringLiteral("icon_warning.png"), QSize(20, 20), [](QPainter& p, QRectF) {
        p.setPen(QPen(QColor(200, 120, 0), 1));
        p.setBrush(QColor(255, 193, 7));
        p.drawPolygon(QPolygonF({QPointF(10, 1.5), QPointF(19, 18), QPointF(1, 18)}));
        p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 7), QPointF(10, 12));
        // The round cap turns this single point into a dot as wide as the pen.
        p.drawPoint(QPointF(10, 15.5));
    });

    const QSize button(32, 32);
    const QColor ink(60, 64, 72);
    icon(QStringLiteral("icon_save.png"), button, [&](QPainter& p, QRectF) {
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 4), QPointF(16, 20));
        p.drawPolyline(QPolygonF({QPointF(9, 13), QPointF(16, 20), QPointF(23, 13)}));
        p.drawPolyline(QPolygonF({QPointF(5, 20), QPointF(5, 27), QPointF(27, 27), QPointF(27, 20)}));
    });
    icon(QStringLiteral("icon_paste.png"), button, [&](QPainter& p, QRectF) {
        p.setPen(QPen(ink, 2.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(5, 4, 15, 19), 2, 2);
        // Drawn second, its white fill hides the overlapped corner of the first sheet, so it
        // appears to lie in front.
        p.drawRoundedRect(QRectF(12, 10, 15, 19), 2, 2);
    });
    icon(QStringLiteral("icon_edit.png"), button, [&](QPainter& p, QRectF) {
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 204, 128));
        p.drawPolygon(
            QPolygonF({QPointF(6, 26), QPointF(8, 19), QPointF(22, 5), QPointF(27, 10), QPointF(13, 24)}));
    });
    icon(QStringLiteral("icon_share.png"), button, [&](QPainter& p, QRectF) {
        p.setPen(QPen(ink, 2.2));
        p.setBrush(ink);
        p.drawLine(QPointF(9, 16), QPointF(23, 8));
        p.drawLine(QPointF(9, 16), QPointF(23, 24));
        // The circles follow the lines so that they cover the line ends.
        for (const QPointF& c : {QPointF(9, 16), QPointF(23, 8), QPointF(23, 24)})
            p.drawEllipse(c, 4, 4);
    });
    icon(QStringLiteral("icon_apps.png"), button, [&](QPainter& p, QRectF) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Three rows and columns of 6-pixel squares at steps of 8.5, starting at 5, 13.5 and 22.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRoundedRect(QRectF(5 + c * 8.5, 5 + r * 8.5, 6, 6), 1.5, 1.5);
    });
    icon(QStringLiteral("actionToolBarBack.png"), QSize(340, 64), [](QPainter& p, QRectF r) {
        QLinearGradient g(0, 0, 0, r.height());
        g.setColorAt(0, QColor(246, 247, 249));
        g.setColorAt(1, QColor(222, 225, 230));
        p.fillRect(r, g);
        p.setPen(QColor(190, 194, 200));
        // Half a pixel above the bottom edge is the middle of the last pixel row, so with
        // antialiasing the line fills exactly that row instead of blurring over two.
        p.drawLine(QPointF(0, r.height() - 0.5), QPointF(r.width(), r.height() - 0.5));
    });
    for (int size : {48, 128}) {
        icon(QStringLiteral("icon_frame_%1x%1.png").arg(size), QSize(size, size), [&](QPainter& p, QRectF r) {
            // The drawing is laid out for 128 units and scaled for the smaller icon: at 48 the
            // factor is 0.375, so the plate's 116 units become 43.5 pixels. Both %1 in the name
            // take the same size.
            p.scale(size / 128.0, size / 128.0);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 136, 229));
            p.drawRoundedRect(QRectF(6, 6, 116, 116), 26, 26);
            drawScanner(p, QPointF(64, 66), false);
            (void)r;
        });
    }
    return 0;
}
