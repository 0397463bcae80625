/*
 * Paints made-up paper pages with Qt, returns them as OpenCV images and measures how much of a
 * page is dark. drawCorpusPage makes sure a Qt application exists, sets the shared text scale,
 * runs one layout on a white image and converts the result to BGR. The layouts take their sizes
 * from the page and their words from one seeded generator, and work down the page by the height of
 * what they have drawn. Fonts read the text scale from a global, so it must be set before a layout
 * starts and pages must be drawn one at a time.
 */
#include "scanquality/PageCorpus.h"

#include <scannersim/PageTruth.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>

namespace scanquality {

namespace {

// A picture the system has: a pencil drawing with soft shading, shipped
// with Leptonica's development files (scripts/install-deps).
constexpr const char* kSystemPicture = "/usr/share/doc/libleptonica-dev/dave-orig.png";

// Qt's fonts need a QGuiApplication, so one is made if the process has no application yet. One
// that already runs is used as it is; a plain QCoreApplication cannot serve, so that case throws.
void needGuiApplication()
{
    if (auto* running = QCoreApplication::instance()) {
        if (!qobject_cast<QGuiApplication*>(running))
            throw std::runtime_error(
                "drawing pages needs a Qt GUI application, and this process runs another");
        return;
    }
    // Drawing needs no display: the offscreen platform, whatever the
    // environment names.
    static int argc = 3;
    // QGuiApplication keeps references to argc and argv and may edit them, so they have to be
    // writable and live as long as it does. The application is not deleted; later calls find it
    // through instance().
    static char name[] = "scan-quality";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

// A page smaller than A4 is laid out as a smaller copy of its A4 self (down
// to 60 %), so it keeps its share of ink; set for each page drawn.
double g_textScale = 1.0;

// Points at the page's resolution, on the page's scale.
double pixelsPerPoint()
{
    return g_textScale * scannersim::kPageDotsPerInch / 72.0;
}

QFont font(const char* family, double points, bool bold = false, bool italic = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(static_cast<int>(points * pixelsPerPoint() + 0.5));
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Filler text and small random numbers from one seed. Its methods draw on the same sequence, so
// adding, dropping or reordering a call in a layout changes the words and numbers after it.
class Words {
public:
    explicit Words(std::uint32_t seed)
        : m_random(seed)
    {
    }
    QString sentence(int words)
    {
        static const QStringList list = QString::fromLatin1(
            "the a of scanner page motion frame light paper row glass sweep north orbit field ink note river "
            "stone table maple quiet amber seven corner delta tiger line scan while every along across over "
            "under print sheet margin column picture caption letter small dense hand turn back again where "
            "when which those these because through between image pixel camera sensor laser counts")
                                            .split(' ');
        QString text;
        for (int i = 0; i < words; ++i) {
            QString word = list[static_cast<int>(m_random() % static_cast<unsigned>(list.size()))];
            if (i == 0)
                word[0] = word[0].toUpper();
            text += (i ? QStringLiteral(" ") : QString()) + word;
        }
        return text + QStringLiteral(".");
    }
    QString paragraph(int sentences)
    {
        QString text;
        for (int i = 0; i < sentences; ++i)
            text += (i ? QStringLiteral(" ") : QString()) + sentence(5 + static_cast<int>(m_random() % 9));
        return text;
    }
    // Gives 0 to below - 1; below must be positive, as a remainder by zero is undefined.
    int number(int below) { return static_cast<int>(m_random() % static_cast<unsigned>(below)); }

private:
    std::mt19937 m_random;
};

// Draws wrapped text into the rectangle and returns the height used.
int drawText(
    QPainter& painter, const QRect& box, const QFont& f, const QString& text, int flags = Qt::TextWordWrap)
{
    painter.setFont(f);
    // Qt reports the rectangle the whole text would need, even when the box is shorter and the
    // drawing is cut off at its edge. A caller that steps y by this height thus passes its limit
    // once the text no longer fits, which ends its loop.
    QRect used;
    painter.drawText(box, flags | Qt::AlignLeft | Qt::AlignTop, text, &used);
    return used.height();
}

void drawLetter(QPainter& p, const QSize& size, Words& words)
{
    const int margin = size.width() / 8;
    const int width = size.width() - 2 * margin;
    int y = size.height() / 14;
    y += drawText(p, QRect(margin, y, width, size.height()), font("DejaVu Sans", 16, true),
        QStringLiteral("Harrow & Vale"));
    y += drawText(p, QRect(margin, y, width, size.height()), font("DejaVu Sans", 7),
        QStringLiteral("12 Quarry Lane, Ashford   phone 0161 496 0742"));
    p.drawLine(margin, y + 8, margin + width, y + 8);
    y += size.height() / 10;
    const QFont body = font("DejaVu Serif", 10);
    y += drawText(p, QRect(margin, y, width, size.height()), body, QStringLiteral("3 March 2026"));
    y += size.height() / 30;
    y += drawText(p, QRect(margin, y, width, size.height()), body, QStringLiteral("Dear Ms Fenwick,"));
    const int lineHeight = static_cast<int>(10 * pixelsPerPoint() * 1.4);
    y += lineHeight / 2;
    for (int i = 0; i < 2 && y < size.height() * 2 / 3; ++i) {
        y += drawText(p, QRect(margin, y, width, size.height() - y), body, words.paragraph(2));
        y += lineHeight;
    }
    y += drawText(p, QRect(margin, y, width, size.height()), body, QStringLiteral("Yours sincerely,"));
    // A signature: one looping stroke.
    QPainterPath stroke;
    const double x0 = margin, y0 = y + lineHeight * 1.5;
    stroke.moveTo(x0, y0);
    for (int i = 1; i <= 6; ++i)
        stroke.cubicTo(x0 + i * 40 - 30, y0 - 40, x0 + i * 40 - 10, y0 + 30, x0 + i * 40, y0 - 10 * (i % 2));
    p.setPen(QPen(Qt::black, 3));
    p.drawPath(stroke);
}

void drawManual(QPainter& p, const QSize& size, Words& words)
{
    // Wide margins: a fifth of the width on each side.
    const int margin = size.width() / 5;
    const int width = size.width() - 2 * margin;
    int y = size.height() / 12;
    y += drawText(p, QRect(margin, y, width, size.height()), font("DejaVu Sans", 13, true),
        QStringLiteral("4.2 Scanning a page"));
    y += 30;
    const QFont body = font("DejaVu Serif", 9);
    const QFont code = font("DejaVu Sans Mono", 8);
    const int gap = static_cast<int>(9 * pixelsPerPoint());
    bool prose = true;
    while (y < size.height() * 7 / 8) {
        if (prose) {
            y += drawText(p, QRect(margin, y, width, size.height() * 7 / 8 - y), body, words.paragraph(3));
        } else {
            QStringList lines;
            const int count = 4 + words.number(4);
            for (int i = 0; i < count; ++i)
                lines << QStringLiteral("%1scan.%2(%3, %4);  // %5")
                             .arg(QString(2 * (i % 3), ' '))
                             .arg(QStringList{"sweep", "stop", "blend", "bake", "turn"}[words.number(5)])
                             .arg(words.number(640))
                             .arg(words.number(320))
                             .arg(words.sentence(2).toLower());
            const QString text = lines.join('\n');
            p.setFont(code);
            // The text is measured before it is drawn, because the grey panel must go down first
            // or it would cover the letters. The panel starts at y and reaches 20 pixels beyond
            // the text on each side, so a text 200 pixels high takes up 240, the amount y moves on
            // by.
            const QRect box
                = p.boundingRect(QRect(margin + 20, y + 20, width - 40, size.height()), Qt::AlignLeft, text);
            p.fillRect(box.adjusted(-20, -20, 20, 20), QColor(236, 236, 236));
            p.drawText(box, Qt::AlignLeft, text);
            y += box.height() + 40;
        }
        y += gap;
        prose = !prose;
    }
    p.setFont(font("DejaVu Sans", 7));
    p.drawText(QRect(0, size.height() * 15 / 16, size.width(), 100), Qt::AlignHCenter, QStringLiteral("37"));
}

// The result has exactly the size asked for. A loaded file uses no random numbers, while the drawn
// shapes use 160, four for each shape, so captions that follow read differently for the same seed.
QImage systemPicture(Words& words, const QSize& size)
{
    QImage picture(QString::fromLatin1(kSystemPicture));
    // Scaling until both sides are covered and then keeping the top left part avoids stretching: a
    // 400 x 300 picture wanted at 800 x 800 grows to about 1067 x 800 and loses its right edge.
    if (!picture.isNull())
        return picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
            .copy(QRect(QPoint(0, 0), size));
    // Without it, soft shaded shapes of the same kind.
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(QColor(200, 196, 188));
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        QRadialGradient g(words.number(size.width()), words.number(size.height()), 40 + words.number(200));
        const int level = 40 + words.number(180);
        g.setColorAt(0, QColor(level, level * 9 / 10, level * 8 / 10));
        // Alpha 0 at the rim lets a shape fade into what lies under it, and keeps the fill outside
        // the radius from changing the rest of the picture.
        g.setColorAt(1, QColor(level, level, level, 0));
        p.fillRect(drawn.rect(), g);
    }
    return drawn;
}

void drawPhotos(QPainter& p, const QSize& size, Words& words)
{
    const int margin = size.width() / 10;
    const int width = size.width() - 2 * margin;
    int y = size.height() / 16;
    y += drawText(p, QRect(margin, y, width, size.height()), font("DejaVu Sans", 14, true),
        QStringLiteral("Field notes"));
    y += 40;
    const QFont caption = font("DejaVu Sans", 8, false, true);
    const int captionHeight = static_cast<int>(8 * pixelsPerPoint() * 3);
    // A large picture, then two side by side, as long as they fit.
    const int large = std::min(width * 3 / 4, (size.height() - y) / 2);
    // A quarter taller than wide, or square if that would exceed half the page. On a 2000 x 2800
    // page with y at 300, large is the smaller of 1200 and 1250; 1200 * 5 / 4 = 1500 is over 1400,
    // so the picture is 1200 x 1200.
    const QImage first
        = systemPicture(words, QSize(large, large * 5 / 4 > size.height() / 2 ? large : large * 5 / 4));
    p.drawImage(margin, y, first);
    y += first.height() + 12;
    y += drawText(
        p, QRect(margin, y, width, captionHeight), caption, QStringLiteral("Figure 1. ") + words.sentence(8));
    y += 30;
    const int small = (width - 40) / 2;
    const int room = size.height() - y - captionHeight - size.height() / 20;
    if (room > small / 2) {
        const int height = std::min(room, small * 3 / 4);
        const QImage second = systemPicture(words, QSize(small, height)).mirrored(true, false);
        const QImage third = systemPicture(words, QSize(small, height)).transformed(QTransform().rotate(180));
        p.drawImage(margin, y, second);
        p.drawImage(margin + small + 40, y, third);
        drawText(p, QRect(margin, y + height + 12, small, captionHeight), caption,
            QStringLiteral("Figure 2. ") + words.sentence(5));
        drawText(p, QRect(margin + small + 40, y + height + 12, small, captionHeight), caption,
            QStringLiteral("Figure 3. ") + words.sentence(5));
    }
}

// font() multiplies by the text scale, so dividing by it beforehand cancels it: at 0.6 the 6
// points become 10, and 10 * 0.6 is 6 again.
void drawSmallPrint(QPainter& p, const QSize& size, Words& words)
{
    const int margin = size.width() / 30;
    const int columns = size.width() > 2000 ? 3 : 2;
    const int gutter = 40;
    // At a width of 2400 the margin is 80 and there are three columns of (2400 - 160 - 80) / 3 =
    // 720, starting at 80, 840 and 1600 and ending one margin from the right edge.
    const int width = (size.width() - 2 * margin - (columns - 1) * gutter) / columns;
    // Small print stays small whatever the page's size.
    const QFont f = font("DejaVu Sans Condensed", 6 / g_textScale);
    for (int c = 0; c < columns; ++c) {
        const int x = margin + c * (width + gutter);
        int y = margin;
        while (y < size.height() - margin) {
            const int used
                = drawText(p, QRect(x, y, width, size.height() - margin - y), f, words.paragraph(4));
            if (used <= 0)
                break;
            y += used + 10;
        }
    }
}

} // namespace

const std::vector<PageKind>& allPageKinds()
{
    // A new kind needs an entry here, a name in pageKindName and a case in drawCorpusPage; without
    // the last two it is called "page" and comes out blank.
    static const std::vector<PageKind> kinds
        = {PageKind::SparseLetter, PageKind::ManualPage, PageKind::PhotoPage, PageKind::DenseSmallPrint};
    return kinds;
}

std::string pageKindName(PageKind kind)
{
    switch (kind) {
    case PageKind::SparseLetter:
        return "letter";
    case PageKind::ManualPage:
        return "manual";
    case PageKind::PhotoPage:
        return "photo";
    case PageKind::DenseSmallPrint:
        return "small-print";
    }
    return "page";
}

cv::Mat drawCorpusPage(PageKind kind, cv::Size size, std::uint32_t seed)
{
    if (size.width < 700 || size.height < 900)
        throw std::runtime_error("a corpus page is at least 700 x 900 pixels");
    needGuiApplication();
    // The width alone sets the scale: 2000 pixels give 0.73, widths below about 1637 stay at 0.6
    // and those from 2729 up at 1.
    g_textScale = std::clamp(size.width / 2729.0, 0.6, 1.0);
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter, and with it the painting, before the pixels are read
        // below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::black);
        Words words(seed);
        const QSize qsize(size.width, size.height);
        switch (kind) {
        case PageKind::SparseLetter:
            drawLetter(painter, qsize, words);
            break;
        case PageKind::ManualPage:
            drawManual(painter, qsize, words);
            break;
        case PageKind::PhotoPage:
            drawPhotos(painter, qsize, words);
            break;
        case PageKind::DenseSmallPrint:
            drawSmallPrint(painter, qsize, words);
            break;
        }
    }
    // On little-endian machines Format_RGB32 lies in memory as blue, green, red and a filler byte,
    // which fits the four channels named here. This Mat only borrows the image's memory; cvtColor
    // writes into memory of its own, so the returned page outlives the image.
    const cv::Mat bgra(size, CV_8UC4, image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
    cv::Mat page;
    cv::cvtColor(bgra, page, cv::COLOR_BGRA2BGR);
    return page;
}

// Share of pixels darker than mid grey, from 0 to 1: 50,000 of them on a 1000 x 1000 page give
// 0.05. Pale fills, such as the 236 grey behind a manual's code, do not count. An empty page makes
// cvtColor throw.
double inkShare(const cv::Mat& page)
{
    cv::Mat grey;
    cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
    return cv::countNonZero(grey < 128) / double(grey.total());
}

} // namespace scanquality
