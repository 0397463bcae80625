/*
 * Asks the user where to save a scan and reports the answer as a signal. Callers first build the
 * filter list with setFormats or addFormat, then call run, which shows the file dialog and blocks
 * in a local event loop until it closes. A chosen name goes to onSelectionFinished, which
 * remembers the filter and folder through ConfigIO for the next run and then emits saveDocumentAs.
 * The saving itself is left to whoever receives that signal.
 */
#include "scans/output/SaveDialog.h"

#include "scans/output/ConfigIO.h"

#include "store/ScanLog.h"

#include "ocrgate/OcrFormat.h"
#include "services/text/FileNames.h"
#include "veneer/QLogger.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The suffix a name filter offers ("png" of "PNG (*.png)"), empty for none.
QString suffixOfFilter(const QString& filter)
{
    // A filter with several patterns, such as "(*.jpg *.png)", does not match, and captured(1) is
    // then empty.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^) ]+)\\)"));
    return pattern.match(filter).captured(1);
}

} // namespace

SaveDialog::SaveDialog(QObject* parent)
    : QObject(parent)
    , m_parentWidget(qobject_cast<QWidget*>(parent))
{
}

SaveDialog::~SaveDialog() = default;

void SaveDialog::addFormat(const QString& suffix)
{
    const QString filter = filterForFile(suffix);
    // A suffix added twice is offered once, and the order of the calls is the order shown.
    if (!filter.isEmpty() && !m_nameFilters.contains(filter))
        m_nameFilters << filter;
}

void SaveDialog::clearFormats()
{
    m_nameFilters.clear();
}

void SaveDialog::setFormats(int ocrFormatMask)
{
    clearFormats();
    for (const char* suffix : {".png", ".jpg", ".bmp", ".pdf"})
        addFormat(QLatin1String(suffix));
    const std::pair<int, const char*> textFormats[] = {{Ocr::Format_Xls, ".xls"}, {Ocr::Format_Xlsx, ".xlsx"},
        {Ocr::Format_Xml, ".xml"}, {Ocr::Format_Doc, ".doc"}, {Ocr::Format_Text, ".txt"}};
    for (const auto& [bit, suffix] : textFormats)
        if ((ocrFormatMask & bit) != 0)
            addFormat(QLatin1String(suffix));
}

QString SaveDialog::filterForFile(const QString& name)
{
    static const std::pair<const char*, const char*> known[] = {{".png", "PNG (*.png)"},
        {".jpg", "JPEG (*.jpg)"}, {".bmp", "BMP (*.bmp)"}, {".pdf", "PDF (*.pdf)"}, {".xls", "Excel (*.xls)"},
        {".xlsx", "Excel (*.xlsx)"}, {".xml", "Excel (*.xml)"}, {".doc", "Word (*.doc)"}};
    // The dot is part of each ending, so "a.xlsx" cannot match ".xls" and the order of the table
    // does not matter.
    for (const auto& [ending, filter] : known)
        if (name.endsWith(QLatin1String(ending)))
            return QLatin1String(filter);
    // Without a dot lastIndexOf gives -1, so the whole text counts as the suffix; ".txt" ends up
    // as "TXT (*.txt)".
    const QString suffix = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    if (suffix.isEmpty())
        return QString();
    return QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix);
}

void SaveDialog::run()
{
    // The local event loop below still delivers events, so run can be called again while the
    // dialog is open; the second call only brings it to the front.
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    QLOG_INFO(scans_detail::saveDialogLogger()) << "Entering void SaveDialog::run()().";
    const ConfigIO settings;
    const QString folder = settings.savePath() + QDir::separator();
    QString prefix;
    QString scansFolder;
    Utilities::nextScanFileName(prefix, scansFolder, false);

    auto* dialog = new QFileDialog(
        m_parentWidget, tr("Save scan as"), folder + prefix, m_nameFilters.join(QStringLiteral(";;")));
    m_dialog = dialog;
    connect(dialog, &QFileDialog::fileSelected, this, &SaveDialog::onSelectionFinished);
    QFileDialog::Options options = QFileDialog::DontResolveSymlinks | QFileDialog::ReadOnly;
    if (!m_nativeAllowed)
        options |= QFileDialog::DontUseNativeDialog;
    dialog->setOptions(options);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    const QString stored = settings.selectedFilter();
    if (!stored.isEmpty() && m_nameFilters.contains(stored))
        dialog->selectNameFilter(stored);
    // A name typed without a suffix gets the one of the chosen type, so the
    // file is written in the type the user picked instead of failing.
    dialog->setDefaultSuffix(suffixOfFilter(dialog->selectedNameFilter()));
    connect(dialog, &QFileDialog::filterSelected, dialog,
        [dialog](const QString& filter) { dialog->setDefaultSuffix(suffixOfFilter(filter)); });

    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // Ends the wait also when the dialog is deleted without having finished.
    connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->open();
    loop.exec();
    if (m_dialog)
        m_dialog->deleteLater();
    m_dialog.clear();
}

void SaveDialog::onSelectionFinished(const QString& filename)
{
    if (filename.isEmpty())
        return;
    ConfigIO settings;
    // The filter follows the name's suffix, not the type chosen in the dialog: "scan.jpg" stores
    // "JPEG (*.jpg)".
    settings.setSelectedFilter(filterForFile(filename));
    settings.setSavePath(QFileInfo(filename).absolutePath());
    emit saveDocumentAs(filename);
}
