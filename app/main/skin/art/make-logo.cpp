// Draws the default skin's About logo (images/about_logo.png): the
// program's icon, a page under the scanner's light, above its name (no
// words beside it: the picture is the same in every language). Run it
// again after a change of the drawing:
//   g++ -std=c++17 -fPIC make-logo.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/make-logo
//   QT_QPA_PLATFORM=offscreen /tmp/make-logo ../images/about_logo.png
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QImage image(334, 264, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(107, 12, 120, 120);
    QLinearGradient blue(tile.topLeft(), tile.bottomLeft());
    blue.setColorAt(0, QColor(44, 84, 150));
    blue.setColorAt(1, QColor(28, 52, 104));
    QPainterPath rounded;
    rounded.addRoundedRect(tile, 26, 26);
    p.fillPath(rounded, blue);
    p.fillRect(QRectF(137, 30, 60, 84), QColor(240, 243, 248));
    p.fillRect(QRectF(122, 64, 90, 9), QColor(96, 170, 240));

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(40);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(36, 64, 120));
    p.drawText(QRectF(0, 150, 334, 56), Qt::AlignCenter, QStringLiteral("Quillpad"));
    p.end();
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
