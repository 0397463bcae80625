/*
 * Builds the two language lists, selects the stored codes in them and writes the user's choice
 * back on OK. Each entry shows a name and carries its locale code as data, and only that code is
 * compared and stored. The lists must be filled before a code can be selected.
 */
#include "translate/GoogleTranslateSettings.h"

#include "translate/TranslateConstants.h"
#include "translate/TranslateSettings.h"

#include "ui_GoogleTranslateSettings.h"

#include "veneer/languages/Internationalization.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

using namespace GoogleTranslate;

namespace {
// Keeps a left-to-right entry intact in a right-to-left list.
const QChar kLeftToRightMark(0x200E);

// "a (b)" becomes "a )b(". Each character is visited once, so a swapped one is not swapped back.
QString swapParentheses(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('('))
            c = QLatin1Char(')');
        else if (c == QLatin1Char(')'))
            c = QLatin1Char('(');
    }
    return text;
}
} // namespace

GoogleTranslateSettings::GoogleTranslateSettings(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::GoogleTranslateSettings>())
{
    m_ui->setupUi(this);
    connect(
        m_ui->buttonBox, &QDialogButtonBox::accepted, this, &GoogleTranslateSettings::on_buttonBox_accepted);
    connect(
        m_ui->buttonBox, &QDialogButtonBox::rejected, this, &GoogleTranslateSettings::on_buttonBox_rejected);
    // Centres the dialog: with an available area of 1920x1040 at the origin and a 400x300 dialog,
    // (959,519) minus (199,149) puts its corner at (760,370).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowTitle(QStringLiteral("%1 %2").arg(tr("Preferences"), QString::fromUtf8(EXTENSION_NAME)));
    populateLanguageList(m_ui->inputLanguage, true);
    populateLanguageList(m_ui->outputLanguage, false);
    setComboboxIndex(m_ui->inputLanguage, inLanguage());
    setComboboxIndex(m_ui->outputLanguage, outLanguage());
    // The picture fits a square as wide as the label and keeps its proportions: 128x96 in a label
    // 64 wide becomes 64x48.
    const int side = m_ui->label_icon->width();
    m_ui->label_icon->setPixmap(QPixmap(QStringLiteral(":/googletranslate/google_translate.png"))
                                    .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
}

// Defined here, where Ui::GoogleTranslateSettings is a complete type, as the unique_ptr needs for
// deleting it.
GoogleTranslateSettings::~GoogleTranslateSettings() = default;

QComboBox* GoogleTranslateSettings::inputLanguage() const
{
    return m_ui->inputLanguage;
}

QComboBox* GoogleTranslateSettings::outputLanguage() const
{
    return m_ui->outputLanguage;
}

void GoogleTranslateSettings::populateLanguageList(QComboBox* list, bool withAutoDetection)
{
    if (withAutoDetection)
        list->addItem(tr("Auto Detection"), QString::fromLatin1(AUTO_DETECTION));
    for (const AppLanguage& language : Internationalization::supportedLanguages()) {
        QString text = QStringLiteral("%1 (%2)").arg(language.nativeName,
            QCoreApplication::translate("Internationalization", language.englishName.toUtf8().constData()));
        // The English name is translated, so the locale tells the script.
        if (!language.locale.startsWith(QLatin1String("ar")))
            text.append(kLeftToRightMark);
        else if (layoutDirection() == Qt::RightToLeft)
            text = swapParentheses(text);
        list->addItem(text, language.locale);
    }
}

// A code that no entry has gives -1 from findData(), which clears the selection. Case counts, so
// "de_de" does not find "de_DE".
void GoogleTranslateSettings::setComboboxIndex(QComboBox* list, const QString& code)
{
    list->setCurrentIndex(list->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void GoogleTranslateSettings::on_buttonBox_accepted()
{
    // Comes before accept(), whose finished signal makes the plugin report the settings as closed;
    // the host must not hear that before the values are written.
    storeLanguages(
        m_ui->inputLanguage->currentData().toString(), m_ui->outputLanguage->currentData().toString());
    accept();
}

void GoogleTranslateSettings::on_buttonBox_rejected()
{
    reject();
}
