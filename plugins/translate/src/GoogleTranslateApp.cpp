/*
 * Turns an image into a browser visit: the recognised text goes into the address, the browser is
 * asked to open it, and a box follows when no browser could be started or the text was too long.
 * The length limit is tested twice, in buildUrl() and in execute(), and both tests must agree.
 */
#include "translate/GoogleTranslateApp.h"

#include "translate/TranslateConstants.h"
#include "translate/TranslateSettings.h"

#include "handoff/CommandRunner.h"
#include "logbook/xLog.h"
#include "ocrgate/OcrDispatcher.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTextStream>
#include <QUrl>

using namespace GoogleTranslate;

namespace {

QString encoded(const QString& part)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(part, "-"));
}

// Empty when OCR is unavailable or refuses the task; the page then opens without text and without
// a warning.
QString recognisedText(const QImage& image)
{
    OcrDispatcher* dispatcher = OcrDispatcher::getInstance();
    if (!dispatcher->isOcrAvailable())
        return QString();
    OcrTask task(image, Ocr::Format_Text, Ocr::Priority_Normal);
    if (!dispatcher->sendTask(task, false)) {
        *xLog::warning(QLatin1String(loggerID)).stream() << "OCR task refused: " << task.getError();
        return QString();
    }
    dispatcher->waitForResult(task);
    return task.getOcrResult().value(Ocr::Format_Text).getFirstText();
}

} // namespace

GoogleTranslateApp::GoogleTranslateApp(QWidget* parent)
    : QMainWindow(parent)
{
}

void GoogleTranslateApp::execute(const QImage& image)
{
    const QString text = recognisedText(image);
    // The raw bars between the parts are not legal in a strict URL, hence the tolerant parsing.
    if (!handoff::CommandRunner::instance().openUrl(QUrl(buildUrl(text), QUrl::TolerantMode))) {
        // Without a browser the user would wait for a page that never comes.
        *xLog::warning(QLatin1String(loggerID)).stream() << "No web browser opened the translator's page.";
        tell(QCoreApplication::translate("GoogleTranslateApp",
            "The translation could not be shown: no web browser could be started. Choose a default web "
            "browser in your desktop's settings, then try again."));
        return;
    }
    if (text.size() <= MAX_TEXT_LENGTH)
        return;
    tell(QCoreApplication::translate("GoogleTranslateApp", "Warning: Text too long for Google Translate."));
}

void GoogleTranslateApp::tell(const QString& message)
{
    VMessageBox box(this, QString::fromUtf8(EXTENSION_NAME), message, VMessageBox::EButt_Ok);
    // Set before exec(), because changing the flags of a visible window hides it.
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    box.exec();
}

QString GoogleTranslateApp::buildUrl(const QString& text)
{
    const QString in = inLanguage();
    // "auto" goes in unchanged, since translatorCode() would cut it to "au".
    QString address = translatorPage() + QLatin1Char('#')
        + encoded(in == QLatin1String(AUTO_DETECTION) ? in : translatorCode(in)) + QLatin1Char('|')
        + encoded(translatorCode(outLanguage()));
    // The recognised text stays out of the log.
    qDebug() << "URL is:" << address;
    // A text of size 300 still goes along; at 301 the bar is left out too, giving "auto|en".
    if (text.size() <= MAX_TEXT_LENGTH)
        address += QLatin1Char('|') + encoded(text);
    return address;
}
