#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>

// The translation hand-off. Never shown: it is the parent of the warning box
// and carries the hand-off.
class GoogleTranslateApp : public QMainWindow {
public:
    explicit GoogleTranslateApp(QWidget* parent);

    // Recognises the image's text (when OCR is available), opens the
    // translator's page with it, and warns afterwards when the text was too
    // long to go along; when no browser opens the page, it says so instead.
    void execute(const QImage& image);
    // The translator's address: the page, "#", the source and target codes
    // and, when it is short enough, the text, each part percent-encoded.
    QString buildUrl(const QString& text);

private:
    // The message in the program's box, above every window.
    void tell(const QString& message);
};
