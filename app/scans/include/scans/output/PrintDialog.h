#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

// Prints the current scan: run() opens the print dialog window-modally on
// the parent widget and returns; when the user confirms, the image it was
// given is printed at its physical size, reduced to fit the printable area
// and centred at the top of the page. A print that fails is shown to the
// user in a message box and logged.
class PrintDialog : public QObject {
    Q_OBJECT
public:
    // The parent is also the parent widget of the dialog and message boxes.
    explicit PrintDialog(QObject* parent = nullptr);
    ~PrintDialog() override;

    void run(const QImage& image);
    // The print dialog while one is open, else null.
    QPrintDialog* printDialog() const { return m_dialog; }

    // Where an image goes in a printable area of `printable` device pixels at
    // `printerDpi`: its physical size at `imageDpi` (the printer's size when
    // that is not positive), reduced keeping its aspect to the width and
    // then the height, centred horizontally at the top.
    static QRectF placement(
        const QSize& imageSize, double imageDpi, const QSizeF& printable, double printerDpi);
    // Prints the image as one page; false with the reason when nothing
    // was printed.
    static bool printImage(QPrinter& printer, const QImage& image, QString* error = nullptr);

signals:
    // After each confirmed print, whether the page was printed.
    void printFinished(bool printed);

private slots:
    void slotDialogClosed(QPrinter* printer);
    void cleanup();

private:
    void reportFailure(const QString& reason);

    QWidget* m_parentWidget;
    std::unique_ptr<QPrinter> m_printer;
    QImage m_image;
    QPointer<QPrintDialog> m_dialog;
};
