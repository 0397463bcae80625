/*
 * Shows a print dialog for one image without blocking and, once it is accepted, prints the image
 * on a single page. Image and printer are kept as members because the dialog works on after run()
 * has returned. Acceptance leads to printing and then the printFinished signal; cleanup follows
 * through a queued call, also after a cancel. Failures are logged and shown in a message box.
 */
#include "scans/output/PrintDialog.h"

#include "store/ScanLog.h"

#include "veneer/QLogger.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

using scans_detail::printDialogLogger;

namespace {

constexpr double kMetresPerInch = 0.0254;

void setError(QString* error, const QString& text)
{
    if (error != nullptr)
        *error = text;
}

} // namespace

PrintDialog::PrintDialog(QObject* parent)
    : QObject(parent)
    , m_parentWidget(qobject_cast<QWidget*>(parent))
{
}

PrintDialog::~PrintDialog()
{
    // The dialog refers to the printer, so it is deleted here, before the members are destroyed.
    delete m_dialog;
}

void PrintDialog::run(const QImage& image)
{
    QLOG_INFO(printDialogLogger()) << "Entering void PrintDialog::run(const QImage &)().";
    // While a dialog is open it is brought to the front, and the image passed in this call is not
    // used.
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    if (image.isNull()) {
        reportFailure(tr("There is no scan to print."));
        return;
    }
    m_image = image;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setPageOrientation(
        image.width() > image.height() ? QPageLayout::Landscape : QPageLayout::Portrait);

    auto* dialog = new QPrintDialog(m_printer.get(), m_parentWidget);
    m_dialog = dialog;
    connect(dialog, qOverload<QPrinter*>(&QPrintDialog::accepted), this, &PrintDialog::slotDialogClosed);
    // finished comes before accepted(QPrinter*): clean up once both are through.
    connect(dialog, &QDialog::finished, this, &PrintDialog::cleanup, Qt::QueuedConnection);
    dialog->open();
}

// Gives the image its real size on paper, shrinks it if it does not fit, and centres it at the
// top. A 600 by 300 image at 300 dpi on a 600 dpi printer becomes 1200 by 600 dots; on a width of
// 4800 it starts at x = 1800.
QRectF PrintDialog::placement(
    const QSize& imageSize, double imageDpi, const QSizeF& printable, double printerDpi)
{
    if (imageSize.isEmpty() || printable.isEmpty())
        return QRectF();
    // If either resolution is unknown, one image pixel becomes one printer dot.
    const double scale = imageDpi > 0 && printerDpi > 0 ? printerDpi / imageDpi : 1.0;
    QSizeF target(imageSize.width() * scale, imageSize.height() * scale);
    // Each step scales both sides alike, so the proportions hold. The height step can only make
    // the width smaller, so the first limit stays met.
    if (target.width() > printable.width())
        target = QSizeF(printable.width(), target.height() * printable.width() / target.width());
    if (target.height() > printable.height())
        target = QSizeF(target.width() * printable.height() / target.height(), printable.height());
    return QRectF(QPointF(printable.width() / 2 - target.width() / 2, 0), target);
}

bool PrintDialog::printImage(QPrinter& printer, const QImage& image, QString* error)
{
    if (image.isNull()) {
        setError(error, tr("There is no scan to print."));
        return false;
    }
    // Without an installed printer Qt quietly turns a printer into a PDF
    // writer with no file to write.
    const bool toFile = !printer.outputFileName().isEmpty();
    // Printing to a named file is let through even when no printer is installed.
    if (!toFile
        && (printer.outputFormat() != QPrinter::NativeFormat
            || QPrinterInfo::availablePrinters().isEmpty())) {
        setError(error, tr("This operation could not be executed, because no printers are installed"));
        return false;
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Images store dots per metre: 11811 times 0.0254 is about 300 dpi. Only the page's size is
    // passed, because the painter's origin is already the corner of the printable area.
    const QRectF target
        = placement(image.size(), image.dotsPerMeterX() * kMetresPerInch, page.size(), printer.resolution());
    QPainter painter;
    if (!painter.begin(&printer)) {
        setError(error, tr("The printer could not be started."));
        return false;
    }
    painter.drawImage(target, image);
    // Some failures show only when the page is finished, so the result of end() counts as well.
    if (!painter.end()) {
        setError(error, tr("The printer did not take the page."));
        return false;
    }
    return true;
}

void PrintDialog::slotDialogClosed(QPrinter* printer)
{
    if (printer == nullptr)
        return;
    QString why;
    const bool printed = printImage(*printer, m_image, &why);
    if (printed)
        QLOG_INFO(printDialogLogger()) << "Printed on" << printer->printerName() << printer->outputFileName();
    else
        reportFailure(why);
    emit printFinished(printed);
}

void PrintDialog::cleanup()
{
    // Queued after the dialog's own signals, so it can go now, before the
    // printer it refers to.
    delete m_dialog;
    m_image = QImage();
    m_printer.reset();
}

void PrintDialog::reportFailure(const QString& reason)
{
    QLOG_ERROR(printDialogLogger()) << "Printing failed:" << reason;
    auto* box = new VMessageBox(
        m_parentWidget, tr("Warning"), tr("Printing failed. %1").arg(reason), VMessageBox::EButt_Ok);
    // The box is shown without waiting for an answer and frees itself when closed, so nothing
    // keeps its pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}
