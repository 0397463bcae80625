// Scan output figures:
// - OCR of an A4 page at 300 dpi through libocrgate (text output), against
//   the tesseract command reading the same image with the same language;
//   printed as seconds and their ratio (goal: at most 1.2).
// - Each output format of the same page written alone by libocrgate (the
//   recognition included), in seconds beside the plain text's, and what
//   writing the format adds to it.
// - The selection image (cut, rotated, on the background) and the colour
//   twist of a 20-megapixel scan, in milliseconds per megapixel.
// Each figure is the best of a few runs.
//
//     build/bench/bench_scan_output [runs]

#include "scans/store/ColorSettings.h"
#include "scans/store/ScanManager.h"

#include "ocrgate/OcrDispatcher.h"
#include "ocrgate/OcrTask.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDotsPerMeter300 = 11811;

double bestSeconds(int runs, const std::function<bool()>& step)
{
    double best = 1e30;
    for (int k = 0; k < runs; ++k) {
        const auto started = Clock::now();
        if (!step())
            return -1;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - started).count());
    }
    return best;
}

// A4 at 300 dpi: black 10-point print on white, about forty lines.
QImage a4Page()
{
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(kDotsPerMeter300);
    page.setDotsPerMeterY(kDotsPerMeter300);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(42);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const char* lines[] = {"The scanner moves across the page and the program joins the frames",
        "into one picture, which the recognition turns into text for the user.",
        "Quarterly figures rose by 4.5 percent against the same time last year,",
        "while costs of 12,300 units stayed close to the planned amount of money."};
    int y = 250;
    for (int line = 0; y < page.height() - 250; ++line, y += 75)
        painter.drawText(200, y, QString::fromLatin1(lines[line % 4]));
    return page;
}

void ocrFigures(int runs)
{
    QTemporaryDir folder;
    const QImage page = a4Page();
    const QString png = folder.filePath(QStringLiteral("page.png"));
    if (!page.save(png)) {
        std::printf("ocr: cannot write the page\n");
        return;
    }
    OcrDispatcher* ocr = OcrDispatcher::getInstance();
    while (!ocr->isOcrInitialized())
        QThread::msleep(10);
    if (!ocr->isOcrAvailable() || !ocr->setLanguages({QStringLiteral("English")})) {
        std::printf("ocr: not available (no English language data)\n");
        return;
    }
    // The first task loads the language; the command does that on every run.
    const auto readOnce = [&] {
        OcrTask task(
            page, {{Ocr::Format_Text, folder.filePath(QStringLiteral("library.txt"))}}, Ocr::Priority_Normal);
        if (!ocr->sendTask(task, false))
            return false;
        ocr->waitForResult(task);
        return task.getOcrResult().contains(Ocr::Format_Text);
    };
    const auto runCommand = [&] {
        QProcess tesseract;
        tesseract.start(
            QStringLiteral("tesseract"), {png, folder.filePath(QStringLiteral("command")), "-l", "eng"});
        return tesseract.waitForFinished(600000) && tesseract.exitCode() == 0;
    };
    readOnce();
    // Turn about, so that a change in the machine's load meets both alike.
    double library = 1e30;
    double command = 1e30;
    for (int k = 0; k < runs && library >= 0 && command >= 0; ++k) {
        library = std::min(library, bestSeconds(1, readOnce));
        command = std::min(command, bestSeconds(1, runCommand));
    }
    OcrDispatcher::destroy();
    if (library < 0 || command < 0) {
        std::printf("ocr: a run failed (library %.3f s, command %.3f s)\n", library, command);
        return;
    }
    // Both read the same words: the text they wrote, for comparison.
    const auto words = [&](const char* name) {
        QFile file(folder.filePath(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(file.readAll())
                  .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                  .size()
            : 0;
    };
    std::printf(
        "ocr A4 300 dpi: libocrgate %.3f s (%d words), tesseract command %.3f s (%d words), ratio %.3f "
        "(goal <= 1.2)\n",
        library, int(words("library.txt")), command, int(words("command.txt")), library / command);
}

void formatFigures(int runs)
{
    QTemporaryDir folder;
    const QImage page = a4Page();
    OcrDispatcher* ocr = OcrDispatcher::getInstance();
    while (!ocr->isOcrInitialized())
        QThread::msleep(10);
    if (!ocr->isOcrAvailable() || !ocr->setLanguages({QStringLiteral("English")})) {
        std::printf("formats: OCR not available (no English language data)\n");
        return;
    }
    const int supported = ocr->getSupportedFormats();
    const auto writeAlone = [&](Ocr::EFormat format) {
        const QString path = folder.filePath(QStringLiteral("page.") + Ocr::formatSuffix(format));
        OcrTask task(page, {{format, path}}, Ocr::Priority_Normal);
        if (!ocr->sendTask(task, false))
            return false;
        ocr->waitForResult(task);
        return task.getOcrResult().contains(format) && QFile(path).size() > 0;
    };
    writeAlone(Ocr::Format_Text); // loads the language
    const double text = bestSeconds(runs, [&] { return writeAlone(Ocr::Format_Text); });
    std::printf("format txt A4 300 dpi: %.3f s\n", text);
    for (Ocr::EFormat format : {Ocr::Format_Html, Ocr::Format_Pdf, Ocr::Format_Doc, Ocr::Format_Xls,
             Ocr::Format_Xlsx, Ocr::Format_Xml}) {
        const QByteArray suffix = Ocr::formatSuffix(format).toLatin1();
        if ((supported & format) == 0) {
            std::printf("format %s A4 300 dpi: not offered (no writer installed)\n", suffix.constData());
            continue;
        }
        const double seconds = bestSeconds(runs, [&] { return writeAlone(format); });
        if (seconds < 0)
            std::printf("format %s A4 300 dpi: failed\n", suffix.constData());
        else
            std::printf("format %s A4 300 dpi: %.3f s (txt %.3f s, writing adds %.3f s)\n",
                suffix.constData(), seconds, text, seconds - text);
    }
    OcrDispatcher::destroy();
}

void selectionFigures(int runs)
{
    // 5472 x 3648: 19.96 megapixels, inside the default pixel budget.
    QImage scan(5472, 3648, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < scan.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < scan.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x + y) & 0xff);
    }
    const double megapixels = scan.width() * double(scan.height()) / 1e6;
    // A selection turned by 3 degrees holding nearly the whole scan.
    const QPolygonF polygon(QVector<QPointF>{{60, 200}, {5350, -77}, {5540, 3560}, {250, 3837}});
    const qint64 budget = qint64(80) * 1024 * 1024 / 4;
    QImage cut;
    const double selection = bestSeconds(runs, [&] {
        cut = ScanManager::cutSelection(scan, polygon, Qt::white, budget, false);
        return !cut.isNull();
    });
    const double cutMegapixels = cut.width() * double(cut.height()) / 1e6;

    const ColorSettings settings{12, 200, 10, 120, QColor(Qt::white)};
    QImage target(scan.size(), scan.format());
    const double twist = bestSeconds(runs, [&] {
        ScanManager::applyFilter(scan, target, settings);
        return !target.isNull();
    });
    std::printf("selection image %dx%d of a %.2f MP scan: %.1f ms per MP (%.3f s)\n", cut.width(),
        cut.height(), megapixels, selection * 1000 / cutMegapixels, selection);
    std::printf("colour twist of a %.2f MP scan: %.1f ms per MP (%.3f s)\n", megapixels,
        twist * 1000 / megapixels, twist);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    ocrFigures(runs);
    formatFigures(runs);
    selectionFigures(runs);
    return 0;
}
