/*
 * Fills the About window once, in the constructor, and answers its two links afterwards. Skin
 * texts go through shippedAboutText first and only then lose their backslash-n pairs, because that
 * lookup needs the exact shipped wording. The first link goes straight to the openUrl callback;
 * the second probes the page's server and either emits showWebView or hands the local copy to
 * openUrl. A later applySkin changes just the title and the logo's style sheet on screen, so the
 * other texts stay as first built.
 */
#include "dialogs/DialogAbout.h"

#include "DialogsLog.h"
#include "ShippedAboutTexts.h"
#include "ui_DialogAbout.h"

#include "dialogs/BuildInfo.h"

#include "services/usage/UtilizationLogger.h"
#include "veneer/QLogger.h"

#include <QTcpSocket>

namespace dialogs {

namespace {

const int kProbeMilliseconds = 8000;

QString withLineBreaks(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// The notices for the work of others that the program is built on.
const char* const kCredits = QT_TRANSLATE_NOOP("dialogs::DialogAbout",
    "Third party credits: \n\n"
    "The user interface is built with the Qt toolkit, &copy; The Qt Company Ltd. and other "
    "contributors, used under the GNU Lesser General Public License version 3.\n\n"
    "Image processing uses the OpenCV library, &copy; the OpenCV authors, under the Apache "
    "License 2.0.\n\n"
    "Video decoding uses the FFmpeg libraries, &copy; the FFmpeg developers, under the GNU "
    "Lesser General Public License version 2.1 or later.\n\n"
    "Text recognition uses the Tesseract OCR engine, under the Apache License 2.0.\n\n"
    "This software is based in part on the work of the Independent JPEG Group.\n\n"
    "Portions of this software are &copy; The FreeType Project (www.freetype.org). All "
    "rights reserved.\n\n"
    "Unicode support uses data of the Unicode Consortium; Unicode&reg; is a registered "
    "trademark of Unicode, Inc.");

} // namespace

DialogAbout::DialogAbout(AboutContent content, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_DialogAbout>())
    , m_content(std::move(content))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    m_ui->labelBuildInfo->setText((tr("Version:") + QStringLiteral(" %1\n") + tr("Timestamp:")
        + QStringLiteral(" %2\n") + QStringLiteral("git hash:") + QStringLiteral(" %3"))
                                      .arg(buildVersion(), buildTimestamp(), sourceRevision()));
    m_ui->labelKYE->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(m_content.moreInfoLink));
    m_ui->labelGPUs->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(m_content.supportedHardwareLink, tr("Supported hardware")));
    m_ui->labelMain->setText(withLineBreaks(shippedAboutText(m_content.aboutText)));
    connect(m_ui->labelKYE, &QLabel::linkActivated, this, &DialogAbout::link_clickedKYE);
    connect(m_ui->labelGPUs, &QLabel::linkActivated, this, &DialogAbout::link_clickedSupport);
    m_ui->columnSpacer->changeSize(20, 1, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_ui->plainTextEdit->setHtml(creditsHtml());
    m_ui->labelLogo->setText(QString());
    applySkin(m_content.windowTitle, m_content.styleSheet);
}

void DialogAbout::applySkin(const QString& windowTitle, const QString& styleSheet)
{
    // The constructor passes these two members themselves as the arguments, so each assignment may
    // be to itself, which QString allows.
    m_content.windowTitle = windowTitle;
    m_content.styleSheet = styleSheet;
    setWindowTitle(windowTitle);
    m_ui->labelLogo->setStyleSheet(styleSheet);
}

// Defined here because unique_ptr needs the complete Ui_DialogAbout to delete it; the header only
// forward-declares that class.
DialogAbout::~DialogAbout() = default;

QString DialogAbout::creditsHtml() const
{
    // The notices are looked up as one string under this class's context, so changing a single
    // character in kCredits loses their translation until the translation files follow.
    QString text = tr(kCredits);
    const QStringList modules = m_content.moduleAboutTexts ? m_content.moduleAboutTexts() : QStringList();
    for (const QString& about : modules)
        if (!about.isEmpty())
            text += QStringLiteral("\n\n") + shippedAboutText(about);
    text += QStringLiteral("\n\n") + withLineBreaks(shippedAboutText(m_content.disclaimer));
    // HTML folds newlines into spaces, hence the tags. The second replacement catches the
    // backslash-n pairs of module texts, which did not pass through withLineBreaks.
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    text.replace(QLatin1String("\\n"), QLatin1String("<br>"));
    return text;
}

void DialogAbout::link_clickedKYE(const QString& link)
{
    if (m_content.openUrl)
        m_content.openUrl(QUrl(link, QUrl::TolerantMode));
}

// Blocks the calling thread while it probes, for up to about 8 seconds. Only a TCP connection is
// tried and no page is requested, so a server that accepts connections counts as online whatever
// it would serve.
void DialogAbout::link_clickedSupport(const QString& link)
{
    const QString host = QUrl(link, QUrl::TolerantMode).host(QUrl::FullyDecoded);
    // Gives international host names their ASCII form; a link without a host, or with an invalid
    // one, yields an empty string, which skips the probe and leads to the local page.
    const QString ascii = QString::fromLatin1(QUrl::toAce(host));
    QTcpSocket socket;
    bool online = false;
    if (!ascii.isEmpty()) {
        socket.connectToHost(
            ascii, m_content.probePort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
        online = socket.waitForConnected(kProbeMilliseconds);
    }
    if (online) {
        QLOG_INFO(dialogsLogger()) << "Support link online: " << link;
        emit showWebView(m_content.supportedHardwareLink);
    } else {
        const QString local = QStringLiteral("file:///%1/supportedGPUs.htm").arg(m_content.helpFolder);
        QLOG_INFO(dialogsLogger()) << "Support link off-line: " << local;
        if (m_content.openUrl)
            m_content.openUrl(QUrl(local, QUrl::TolerantMode));
    }
    socket.close();
}

void DialogAbout::showEvent(QShowEvent* event)
{
    LOG_MEASUREMENT("Application", "Show About");
    QDialog::showEvent(event);
}

} // namespace dialogs
