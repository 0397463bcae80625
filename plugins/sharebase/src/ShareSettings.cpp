#include "sharebase/ShareSettings.h"

#include "sharebase/ShareStore.h"
#include "sharebase/StoredLogins.h"
#include "ui_ShareSettings.h"
#include "veneer/extension/ConfigVevoVu.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

static void initShareSettingsResources()
{
    Q_INIT_RESOURCE(sharebase);
}

namespace {

constexpr int kStartPixelSize = 13;
constexpr int kMinPixelSize = 10;
constexpr int kElideSlack = 8;

QString iconOf(const QString& serviceId)
{
    if (serviceId == QLatin1String("ShareTwitter"))
        return QStringLiteral(":/twitter.png");
    if (serviceId == QLatin1String("ShareFacebook"))
        return QStringLiteral(":/facebook.png");
    if (serviceId == QLatin1String("ShareFlickr"))
        return QStringLiteral(":/flickr.png");
    return QString();
}

QString uiLanguage()
{
    try {
        return Utilities::ConfigVevoVu(QString()).language();
    } catch (const std::exception&) {
        return QStringLiteral("en_US");
    }
}

} // namespace

ShareSettings::ShareSettings(const QString& serviceId, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::ShareSettings)
    , m_serviceId(serviceId)
{
    initShareSettingsResources();
    m_ui->setupUi(this);
    connect(m_ui->signOut, &QPushButton::clicked, this, &ShareSettings::on_signOut_clicked);
    connect(m_ui->checkBox_keepLoginInfo, &QCheckBox::clicked, this,
        &ShareSettings::on_checkBox_keepLoginInfo_clicked);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &ShareSettings::on_buttonBox_accepted);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &ShareSettings::on_buttonBox_rejected);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    stylizeWindow();
    m_ui->text->setText(tr("Sign out from %1").arg(m_serviceId));
    m_ui->message->hide();

    QPushButton* closeButton = m_ui->buttonBox->button(QDialogButtonBox::Close);
    closeButton->setText(tr("Close"));
    computeOptimalFontAndElide(closeButton, 34);

    const StoredLogins logins(m_serviceId);
    m_ui->signOut->setEnabled(!logins.serviceKeys().isEmpty());
    m_ui->checkBox_keepLoginInfo->setChecked(logins.keepLoginInfos());

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->verticalLayout_2->setContentsMargins(12, 12, 12, 12);
    adjustSize();
}

ShareSettings::~ShareSettings()
{
    delete m_ui;
}

void ShareSettings::removePluginKeys(QStringList& keys)
{
    ShareStore::removePluginKeys(keys);
}

void ShareSettings::stylizeWindow()
{
    setWindowTitle(QStringLiteral("%1 %2").arg(tr("Preferences"), m_serviceId));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    const QPixmap icon(iconOf(m_serviceId));
    if (!icon.isNull()) {
        const int side = m_ui->labelIcon->width();
        m_ui->labelIcon->setPixmap(icon.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        setWindowIcon(QIcon(icon));
    }
    computeOptimalFontAndElide(m_ui->signOut, 20);
}

void ShareSettings::computeOptimalFontAndElide(QAbstractButton* button, int margin)
{
    // The font shrinks against the same room and measure the eliding uses;
    // otherwise a caption that fits at a smaller size is still cut.
    const int room = button->width() - margin - kElideSlack;
    const QString full = button->toolTip().isEmpty() ? button->text() : button->toolTip();
    QFont font = button->font();
    int pixelSize = kStartPixelSize;
    font.setPixelSize(pixelSize);
    while (pixelSize > kMinPixelSize && QFontMetrics(font).horizontalAdvance(full) >= room) {
        --pixelSize;
        font.setPixelSize(pixelSize);
    }
    button->setFont(font);

    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(full) >= room) {
        const bool rightToLeft = QLocale(uiLanguage()).textDirection() == Qt::RightToLeft;
        button->setText(metrics.elidedText(full, rightToLeft ? Qt::ElideLeft : Qt::ElideRight, room));
        button->setToolTip(full);
    } else {
        button->setToolTip(QString());
    }
}

void ShareSettings::on_signOut_clicked()
{
    StoredLogins(m_serviceId).signOut();
    m_ui->message->show();
    m_ui->signOut->setEnabled(false);
}

void ShareSettings::on_checkBox_keepLoginInfo_clicked(bool checked)
{
    StoredLogins(m_serviceId).setKeepLoginInfos(checked);
}
