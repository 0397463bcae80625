/*
 * Copies an HTML page to a new path together with the local pictures it shows, which get names
 * built from the page's new name. One pass over the text rewrites the references and collects the
 * copies to make; nothing is written until it ends. The pictures are then written first and the
 * page last, so a failed picture means the page is not written.
 */
#include "scans/output/HtmlCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QSaveFile>
#include <QUrl>

namespace scans {

namespace {

// Only this exact spelling is found; a tag with another attribute before src is left alone.
const QString kImageReference = QStringLiteral("<img src=\"");

bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

bool readFile(const QString& path, QByteArray* bytes, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        *bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

bool copyHtmlWithPictures(const QString& source, const QString& target, QStringList* pictures, QString* error)
{
    QByteArray bytes;
    if (!readFile(source, &bytes, error))
        return false;
    // Text from a first zero byte on is dropped.
    const int end = bytes.indexOf('\0');
    QString html = QString::fromUtf8(end >= 0 ? bytes.left(end) : bytes);

    // The closing slash makes names resolve inside the folder: "p.png" against "/a/b/" is
    // "/a/b/p.png", but against "/a/b" it would be "/a/p.png".
    const QUrl sourceFolder = QUrl::fromLocalFile(QFileInfo(source).absolutePath() + QLatin1Char('/'));
    const QFileInfo saved(target);
    const QDir targetFolder = saved.absoluteDir();
    QMap<QString, QString> copyOf; // source picture to the name of its copy
    QList<QPair<QString, QString>> copies; // source picture, copy's path
    for (int at = html.indexOf(kImageReference); at >= 0; at = html.indexOf(kImageReference, at)) {
        const int start = at + kImageReference.size();
        const int close = html.indexOf(QLatin1Char('"'), start);
        if (close < 0)
            break;
        const QString reference = html.mid(start, close - start);
        const QUrl resolved = sourceFolder.resolved(QUrl(reference));
        const QString picture = resolved.isLocalFile() ? resolved.toLocalFile() : QString();
        // Web addresses and files that do not exist keep their reference; the search goes on from
        // the closing quote.
        if (picture.isEmpty() || !QFileInfo(picture).isFile()) {
            at = close;
            continue;
        }
        // A picture used several times is copied once, and its references share the name.
        QString name = copyOf.value(picture);
        if (name.isEmpty()) {
            // For the target "report.html" the first picture becomes "report_page.png", the second
            // "report_page2.png".
            const QString number = copies.isEmpty() ? QString() : QString::number(copies.size() + 1);
            name = saved.completeBaseName() + QStringLiteral("_page") + number + QLatin1Char('.')
                + QFileInfo(picture).suffix();
            copyOf.insert(picture, name);
            copies.append({picture, targetFolder.filePath(name)});
        }
        const QString relative = QString::fromLatin1(QUrl::toPercentEncoding(name));
        html.replace(start, close - start, relative);
        // The replacement may differ in length from the old reference, so the position is worked
        // out from the new one.
        at = start + relative.size();
    }

    // The page's own note of the picture it was read from.
    for (auto it = copyOf.cbegin(); it != copyOf.cend(); ++it)
        html.replace(QStringLiteral("image \"%1\"").arg(QFileInfo(it.key()).fileName()),
            QStringLiteral("image \"%1\"").arg(it.value().toHtmlEscaped()));

    for (const auto& [picture, copy] : copies) {
        QByteArray image;
        if (!readFile(picture, &image, error) || !writeFile(copy, image, error))
            return false;
        // Takes the source's path, not the copy's, once its copy is written; after a failure the
        // list holds those already done.
        if (pictures)
            pictures->append(picture);
    }
    return writeFile(target, html.toUtf8(), error);
}

} // namespace scans
