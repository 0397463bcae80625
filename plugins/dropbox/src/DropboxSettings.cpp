/*
 * Shows and stores the folder for the scans, and works out a default from the Dropbox client's own
 * configuration. The constructor fills the field, the folder chooser changes the field's text, and
 * accept writes it to the store, so Cancel leaves the stored folder as it was. The static
 * functions read their sources anew on each call, which lets the plugin ask for the folder without
 * a dialog and see a change on its next run.
 */
#include "dropbox/DropboxSettings.h"

#include "DropboxStore.h"

#include "ui_DropboxSettings.h"

#include "logbook/xLog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

using namespace Dropbox;

const QString DropboxSettings::s_defaultSubPath = QString::fromUtf8(Definitions::applicationName_VevoVu);

DropboxSettings::DropboxSettings(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::BoxSettings>())
{
    m_ui->setupUi(this);
    connect(
        m_ui->pushButton_Change, &QPushButton::clicked, this, &DropboxSettings::on_pushButton_Change_clicked);
    setWindowTitle(getWindowTitle());
    const int side = m_ui->label_icon->width();
    m_ui->label_icon->setPixmap(QPixmap(QStringLiteral(":/dropbox/logo.png"))
                                    .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    readSettings();
    // Removes the question mark button that some platforms put in a dialog's title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
}

// Defined here, where the generated class is complete: the header just declares Ui::BoxSettings,
// and unique_ptr cannot delete an incomplete type.
DropboxSettings::~DropboxSettings() = default;

// Takes the last line of the client's file, decodes it as Base64 and cuts the result at the first
// zero byte. A last line of "L2hvbWU=" gives "/home". An empty file gives an empty text, which
// callers treat like an absent client.
QString DropboxSettings::getDropboxHomePath()
{
    const QString dbPath = QDir::homePath() + QStringLiteral("/.dropbox/host.db");
    QFile file(dbPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *xLog::debug(QLatin1String(kLogName)).stream() << "There is no installed version of Dropbox";
        return QString();
    }
    *xLog::debug(QLatin1String(kLogName)).stream() << "Dropbox db file path is : " << dbPath;
    QTextStream in(&file);
    QString last;
    while (!in.atEnd())
        last = in.readLine();
    // Characters outside the alphabet are skipped.
    const QByteArray decoded = QByteArray::fromBase64(last.toLatin1());
    const int end = decoded.indexOf('\0');
    return QString::fromUtf8(end < 0 ? decoded : decoded.left(end));
}

QString DropboxSettings::getSavedPath()
{
    // A stored folder wins without a look at the client or at whether the folder exists.
    QString stored = openStore()->value(QLatin1String(kPathKey)).toString();
    if (!stored.isEmpty())
        return stored;
    const QString home = getDropboxHomePath();
    if (home.isEmpty())
        return QString();
    return home + QDir::separator() + s_defaultSubPath;
}

QString DropboxSettings::getWindowTitle()
{
    return tr("%0 Settings").replace(QLatin1String("%0"), QLatin1String(kServiceName));
}

QString DropboxSettings::getErrorMessage()
{
    return tr("Please install %0 on your computer.")
        .replace(QLatin1String("%0"), QLatin1String(kServiceName));
}

void DropboxSettings::readSettings()
{
    const QString path = QDir::toNativeSeparators(getSavedPath());
    const bool known = !path.isEmpty();
    m_ui->lineEdit_Destination->setText(known ? path : getErrorMessage());
    m_ui->pushButton_Change->setEnabled(known);
    // With no folder known the field holds an error message. OK is disabled so that accept cannot
    // store that message as a path.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(known);
    if (!known)
        fitMessageIntoField();
}

void DropboxSettings::fitMessageIntoField()
{
    // The message stands where the folder would: the field takes the room of
    // the Change button, which has nothing to offer then, shows the message
    // from its start and, where it is still too narrow, a smaller font.
    constexpr qreal kSmallestPoints = 7.0;
    constexpr int kTextMargins = 8; // the field's frame and inner margins
    QLineEdit* field = m_ui->lineEdit_Destination;
    m_ui->pushButton_Change->hide();
    // Hiding the button does not resize the field at once. The layout is brought up to date here
    // because the width is measured below.
    layout()->activate();
    field->setCursorPosition(0);
    QFont font = field->font();
    const int room = field->width() - kTextMargins;
    // Goes down in half points, so a 10 point font takes at most six steps to reach 7, even if the
    // text is still too wide. A font set in pixels reports a point size of -1 and is left as it
    // is.
    while (QFontMetrics(font).horizontalAdvance(field->text()) > room && font.pointSizeF() > kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    field->setFont(font);
    // Gives the whole message where even the smallest font leaves it cut off.
    field->setToolTip(field->text());
}

void DropboxSettings::writeSettings()
{
    auto store = openStore();
    store->setValue(QLatin1String(kPathKey), m_ui->lineEdit_Destination->text());
    // A failed commit is logged and does not keep the dialog open.
    if (!platform::settings::commit(*store))
        *xLog::warning(QLatin1String(kLogName)).stream() << "The folder could not be stored";
}

void DropboxSettings::accept()
{
    // Stored first, because the base class closes the dialog and emits finished, on which the
    // plugin announces that the settings are closed.
    writeSettings();
    QDialog::accept();
}

void DropboxSettings::on_pushButton_Change_clicked(bool)
{
    // Created on the heap because open returns at once, while the chooser is still showing; it
    // deletes itself on closing. If it is cancelled, fileSelected is not emitted and the field
    // keeps its text.
    auto* chooser = new QFileDialog(this, tr("Open Directory"), m_ui->lineEdit_Destination->text());
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks | QFileDialog::ReadOnly
        | QFileDialog::DontUseNativeDialog);
    chooser->setWindowModality(Qt::WindowModal);
    connect(chooser, &QFileDialog::fileSelected, this, &DropboxSettings::slotDirSelected);
    chooser->open();
}

void DropboxSettings::slotDirSelected(const QString& dir)
{
    if (!dir.isEmpty())
        m_ui->lineEdit_Destination->setText(QDir::toNativeSeparators(dir));
}
