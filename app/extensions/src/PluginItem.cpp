#include "extensions/PluginItem.h"

#include "extensions/PluginManager.h"
#include "extensions/PluginManagerUi.h"
#include "extensions/PluginMetaInfo.h"

#include "ui_PluginItem.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

// The names and descriptions of known extensions, so that the translation
// catalogue of the row carries them.
const char* const kCatalogue[] = {
    QT_TRANSLATE_NOOP("PluginItem", "Facebook"),
    QT_TRANSLATE_NOOP("PluginItem", "Directly uploads the scanned images to your facebook wall."),
    QT_TRANSLATE_NOOP("PluginItem", "Flickr"),
    QT_TRANSLATE_NOOP("PluginItem", "Directly uploads the scanned images to your flickr account."),
    QT_TRANSLATE_NOOP("PluginItem", "Twitter"),
    QT_TRANSLATE_NOOP("PluginItem", "Directly uploads the scanned images to your twitter account."),
    QT_TRANSLATE_NOOP("PluginItem", "Weibo"),
    QT_TRANSLATE_NOOP("PluginItem", "Directly uploads the scanned images to your weibo account."),
    QT_TRANSLATE_NOOP("PluginItem", "Mail"),
    QT_TRANSLATE_NOOP(
        "PluginItem", "Opens your windows mail client and attaches the scanned image to a new mail."),
    QT_TRANSLATE_NOOP("PluginItem", "Opens your mail client and attaches the scanned image to a new mail."),
    QT_TRANSLATE_NOOP("PluginItem", "Paste Text"),
    QT_TRANSLATE_NOOP("PluginItem", "Paste as text"),
    QT_TRANSLATE_NOOP("PluginItem", "Pastes the scanned text to other applications."),
    QT_TRANSLATE_NOOP("PluginItem", "Paste as image"),
    QT_TRANSLATE_NOOP("PluginItem", "Pastes scanned images to other applications."),
    QT_TRANSLATE_NOOP("PluginItem", "Copy text"),
    QT_TRANSLATE_NOOP("PluginItem", "Copy the scanned text to the clipboard."),
    QT_TRANSLATE_NOOP("PluginItem", "Copy image"),
    QT_TRANSLATE_NOOP("PluginItem", "Copy scanned images to the clipboard."),
    QT_TRANSLATE_NOOP("PluginItem", "With %0, you can easily scan payment slips for e-banking."),
    QT_TRANSLATE_NOOP("PluginItem", "Evernote"),
    QT_TRANSLATE_NOOP("PluginItem", "Remember everthing."),
    QT_TRANSLATE_NOOP("PluginItem", "Google Translate"),
    QT_TRANSLATE_NOOP("PluginItem", "Translates text by connecting to Google Translate."),
    QT_TRANSLATE_NOOP("PluginItem", "Google Search By Image"),
    QT_TRANSLATE_NOOP(
        "PluginItem", "This extension allows you to initiate a Google search using any scanned image."),
    QT_TRANSLATE_NOOP("PluginItem", "Dropbox"),
    QT_TRANSLATE_NOOP("PluginItem", "Simple, Secure Sharing From Anywhere"),
    QT_TRANSLATE_NOOP("PluginItem", "QR Code Reader"),
    QT_TRANSLATE_NOOP("PluginItem", "Expensify"),
    QT_TRANSLATE_NOOP("PluginItem", "Expense reports that don't suck!"),
    QT_TRANSLATE_NOOP("PluginItem", "Capture payment slips quickly and accurately to your online banking"),
    QT_TRANSLATE_NOOP("PluginItem", "Puts the scan and its text into the Dropbox folder."),
    QT_TRANSLATE_NOOP("PluginItem", "Makes a note of the scan and its text in Evernote."),
    QT_TRANSLATE_NOOP("PluginItem", "Posts the scan with a message on Facebook."),
    QT_TRANSLATE_NOOP("PluginItem", "Posts the scan as a photo on Flickr."),
    QT_TRANSLATE_NOOP("PluginItem", "Google Search by Image"),
    QT_TRANSLATE_NOOP("PluginItem", "Searches the web for images like the scan."),
    QT_TRANSLATE_NOOP("PluginItem", "Starts a new message with the scan attached."),
    QT_TRANSLATE_NOOP("PluginItem", "Opens the web translator with the text of the scan."),
    QT_TRANSLATE_NOOP("PluginItem", "Posts the scan with a message on Twitter."),
};

QString translated(const QString& text)
{
    return QCoreApplication::translate("PluginItem", text.toLatin1().constData());
}

} // namespace

PluginItem::PluginItem(QWidget* parent, PluginMetaInfo* metaInfo, PluginManagerUi* dialog,
    PluginManager* manager, bool showSeparator)
    : QWidget(parent)
    , m_ui(new Ui_PluginItem)
    , m_dialog(dialog)
    , m_metaInfo(metaInfo)
    , m_manager(manager)
{
    m_enableText = tr("Enable");
    m_disableText = tr("Disable");
    m_preferencesText = tr("Preferences");
    m_uninstallText = tr("Uninstall");
    m_ui->setupUi(this);
    connect(m_ui->enableButton, &QPushButton::clicked, this, &PluginItem::on_enableButton_clicked);
    connect(m_ui->settingsButton, &QPushButton::clicked, this, &PluginItem::on_settingsButton_clicked);
    connect(m_ui->uninstallButton, &QPushButton::clicked, this, &PluginItem::on_uninstallButton_clicked);
    m_state = m_metaInfo->isEnabled();
    initButtons();
    if (!showSeparator)
        m_ui->sepLine->hide();
    fillFromMetaInfo();
    setState(m_state);
}

PluginItem::~PluginItem()
{
    delete m_ui;
}

QString PluginItem::moduleId() const
{
    return m_metaInfo->getId();
}

void PluginItem::initButtons()
{
    m_ui->uninstallButton->setText(m_uninstallText);
    m_ui->settingsButton->setText(m_preferencesText);
    // Modules the user may switch off may also be removed; the others are
    // part of the program's own set.
    if (m_metaInfo->getType() != PluginMetaInfo::Custom && m_metaInfo->getTitle() != QLatin1String("Weibo")) {
        m_ui->enableButton->hide();
        m_ui->uninstallButton->hide();
    }
}

void PluginItem::fillFromMetaInfo()
{
    for (const char* text : kCatalogue)
        (void)QCoreApplication::translate("PluginItem", text);
    m_ui->pluginName->setText(translated(m_metaInfo->getTitle()));
    const QString description = translated(m_metaInfo->getText());
    m_ui->pluginDescription->setText(description);
    m_ui->pluginDescription->setToolTip(description);
    m_ui->pluginVersion->setText(
        QStringLiteral("%1 (%2)").arg(m_metaInfo->getVersion(), m_metaInfo->getBuild()));
    m_ui->pluginIcon->setPixmap(
        QPixmap(m_metaInfo->getIconPath()).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Only web links are offered, and the description's text never becomes
    // markup of the label.
    const QUrl url = m_metaInfo->getUrl();
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        // The attribute is quoted with "'", which the encoded form may hold.
        const QString shown = url.toString(QUrl::FullyEncoded)
                                  .toHtmlEscaped()
                                  .replace(QLatin1Char('\''), QLatin1String("%27"));
        m_ui->pluginURL->setTextFormat(Qt::RichText);
        m_ui->pluginURL->setOpenExternalLinks(true);
        m_ui->pluginURL->setText(QStringLiteral("<a href='%0'>%0</a>").replace(QLatin1String("%0"), shown));
    } else {
        m_ui->pluginURL->setText(QString());
    }
}

void PluginItem::setState(int state)
{
    if (state == 1) {
        m_ui->enableButton->setText(m_disableText);
        m_ui->settingsButton->setVisible(m_manager->hasSettings(moduleId()));
    } else {
        m_ui->settingsButton->hide();
        m_ui->enableButton->setText(m_enableText);
    }
    m_state = state;
}

void PluginItem::adaptToRightToLeft()
{
    for (QLabel* label : {m_ui->pluginDescription, m_ui->pluginVersion, m_ui->pluginURL, m_ui->pluginName})
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
}

void PluginItem::on_enableButton_clicked()
{
    if (!m_manager->isIdle(moduleId()))
        return;
    if (m_state == 1) {
        if (m_manager->disable(moduleId(), true)) {
            m_ui->settingsButton->hide();
            m_ui->enableButton->setText(m_enableText);
            m_state = 0;
        }
    } else if (m_manager->enable(moduleId())) {
        setState(1);
    }
}

void PluginItem::on_settingsButton_clicked()
{
    m_manager->showSettings(moduleId(), m_dialog);
}

void PluginItem::on_uninstallButton_clicked()
{
    if (!m_manager->isIdle(moduleId()))
        return;
    VMessageBox confirm(this, tr("Uninstall"),
        tr("Do you really want to uninstall the %0 plugin?")
            .replace(QLatin1String("%0"), m_ui->pluginName->text()),
        VMessageBox::EButt_CancelOk);
    if (confirm.exec() != 1)
        return;
    // A module whose removal failed keeps its row; the user is told.
    if (!m_manager->uninstall(moduleId())) {
        VMessageBox failed(this, tr("Uninstall"),
            tr("%0 could not be uninstalled.").replace(QLatin1String("%0"), m_ui->pluginName->text()),
            VMessageBox::EButt_Ok);
        failed.exec();
        return;
    }
    emit uninstall(this);
}
