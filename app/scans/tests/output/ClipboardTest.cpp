#include "scans/output/Clipboard.h"

#include "testsupport/Eventually.h"
#include "testsupport/TempDir.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct ReadBack {
    QStringList formats;
    QByteArray png;
    QImage image;
    QString text;
};

// One read by the other program; false when it could not run.
bool readOnce(ReadBack& out)
{
    testsupport::TempDir folder;
    const QString dir = QString::fromStdString(folder.path().string());
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    reader.start(QStringLiteral(QP_CLIPBOARD_READER), {dir});
    if (!reader.waitForStarted(10000))
        return false;
    const bool done = testsupport::eventually(
        [&] { return reader.state() == QProcess::NotRunning; }, std::chrono::seconds(60));
    if (!done || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return false;
    const auto read = [&](const char* name) {
        QFile file(dir + QLatin1Char('/') + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    out.formats = QString::fromUtf8(read("formats.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    out.png = read("PNG.bin");
    out.image = QImage(dir + QStringLiteral("/image.png"));
    out.text = QString::fromUtf8(read("text.txt"));
    return true;
}

// What another program finds on the X clipboard after `copy`. This process
// keeps answering the X server's requests for the data meanwhile. Other
// tests on the same X server may take the clipboard over between the copy
// and the read: then it copies and reads again, until `ours` recognises
// what was read or the attempts are used up.
bool readClipboardElsewhere(
    const std::function<void()>& copy, const std::function<bool(const ReadBack&)>& ours, ReadBack& out)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        copy();
        if (readOnce(out) && ours(out))
            return true;
    }
    return false;
}

QImage selection()
{
    QImage image(160, 90, QImage::Format_ARGB32);
    image.fill(QColor(250, 240, 200));
    QPainter painter(&image);
    painter.fillRect(20, 10, 60, 40, QColor(200, 30, 40));
    painter.fillRect(90, 40, 50, 40, QColor(20, 120, 60));
    return image;
}

bool samePixels(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

TEST(ClipboardTest, AnotherProgramFindsTheImageAndItsPngBytes)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the run's X server";
    const QImage image = selection();
    ReadBack found;
    readClipboardElsewhere([&] { Filer::Clipboard::copyImage(image); },
        [&](const ReadBack& read) {
            return samePixels(QImage::fromData(read.png, "PNG"), image) && samePixels(read.image, image);
        },
        found);
    EXPECT_TRUE(found.formats.contains(QStringLiteral("PNG"))) << found.formats.join(' ').toStdString();
    EXPECT_TRUE(found.formats.contains(QStringLiteral("image/png"))) << found.formats.join(' ').toStdString();
    ASSERT_TRUE(found.png.startsWith("\x89PNG"));
    EXPECT_TRUE(samePixels(QImage::fromData(found.png, "PNG"), image));
    EXPECT_TRUE(samePixels(found.image, image));

    // A null image leaves what is there (unless another test took it meanwhile).
    Filer::Clipboard::copyImage(QImage());
    if (QGuiApplication::clipboard()->ownsClipboard()) {
        EXPECT_TRUE(samePixels(Filer::Clipboard::readImage(), image));
    }
}

TEST(ClipboardTest, AnotherProgramFindsTheTextAsPlainText)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the run's X server";
    const QString text = QStringLiteral("Recognised text\nzweite Zeile: äöü €");
    ReadBack found;
    readClipboardElsewhere([&] { Filer::Clipboard::copyText(text); },
        [&](const ReadBack& read) { return read.text == text; }, found);
    EXPECT_TRUE(found.formats.contains(QStringLiteral("text/plain")))
        << found.formats.join(' ').toStdString();
    EXPECT_EQ(found.text, text);
    EXPECT_TRUE(found.image.isNull());
}

} // namespace
