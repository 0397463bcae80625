/*
 * Shows the stored settings in a dialog and keeps track of what was altered. Each showing goes
 * through prepareForShow(), which applies and tests the stored proxy, fills the boxes anew and
 * then loads the stored values into them. Boxes carry the stored value as item data, so a value is
 * matched by data and not by position or label. Change signals collect the altered widgets in
 * m_changedWidgets; filling and loading fire them too, so loadSettings() empties the set as its
 * last step.
 */
#include "dialogs/DialogSettings.h"

#include "DialogsLog.h"
#include "ui_DialogSettings.h"

#include "dialogs/MyFilterProxyModel.h"
#include "dialogs/OcrLanguageNames.h"

#include "services/text/ButtonText.h"
#include "veneer/ConfigUi.h"
#include "veneer/QLogger.h"
#include "veneer/languages/Internationalization.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>

namespace dialogs {

namespace {

// An invisible character with left-to-right direction. Put after a closing parenthesis, it keeps
// the parenthesis at the end of a left-to-right name when the interface runs right to left.
const QChar kLeftToRightMark(0x200E);

// Selects the item whose data is exactly the value; none when no item has it.
void selectByData(QComboBox* box, const QVariant& value)
{
    // With no match findData() gives -1, which leaves the box without a selection: a stored JPEG
    // quality of 80 matches none of 50, 75 and 100 and shows as blank.
    box->setCurrentIndex(box->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Turns "(a)" into ")a(" in one pass. A second run on the same text undoes the first, so it has to
// be given a freshly set text.
void swapParentheses(QLabel* label)
{
    QString text = label->text();
    for (QChar& c : text) {
        if (c == QLatin1Char('('))
            c = QLatin1Char(')');
        else if (c == QLatin1Char(')'))
            c = QLatin1Char('(');
    }
    label->setText(text);
}

} // namespace

DialogSettings::DialogSettings(QWidget* mainWindow, SettingsEnvironment environment)
    : QDialog(mainWindow)
    , m_ui(std::make_unique<Ui_DialogSettings>())
    , m_mainWindow(mainWindow)
    , m_environment(std::move(environment))
{
    QLOG_INFO(dialogsLogger()) << "Entering DialogSettings::DialogSettings().";
    m_ui->setupUi(this);
    connectFormToggles();
    // The interface language follows the system; the box only shows it.
    m_ui->language->setEnabled(false);
    m_config = std::make_unique<pb_utilities::ConfigUi>();
    // Kept as a member because its text is renewed on a language change and it is hidden when no
    // extension offers single swipe. Menu rows double as page indexes of stackedWidget, so its
    // place in the menu must match its page.
    m_singleSwipeItem = new QListWidgetItem(tr("Single Swipe"));
    m_ui->mainMenu->addItem(m_singleSwipeItem);

    QLOG_INFO(dialogsLogger()) << "Setting up languages";
    m_ocrLanguageNames = dialogs::ocrLanguageNames();
    m_ocrLanguageModel = new QStandardItemModel(this);
    m_ocrLanguageFilter = new MyFilterProxyModel(this);
    // The view sees the languages through the filter, while ticks and identifiers live in the
    // source model. Hiding a row by a search therefore loses no tick.
    m_ocrLanguageFilter->setSourceModel(m_ocrLanguageModel);
    m_ui->ocrLanguages->setModel(m_ocrLanguageFilter);

    // No character that a file name on any of the systems the scans travel
    // to cannot hold.
    m_ui->filenamePrefix->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^ .*?\":\\\\/<>|\\[\\]]*")), m_ui->filenamePrefix));

    // Needs the language model made above, whose itemChanged signal it connects.
    connectChangeSignals();
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &DialogSettings::saveAndClose);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_ui->resetButton, &QPushButton::clicked, this, &DialogSettings::resetSettingsToDefault);
    connect(m_ui->mainMenu, &QListWidget::currentItemChanged, this,
        &DialogSettings::on_mainMenu_currentItemChanged);
    connect(
        m_ui->singleSwipeEnabled, &QCheckBox::clicked, this, &DialogSettings::on_singleSwipeEnabled_clicked);
    connect(m_ui->advancedScanPerformanceSettings, &QCheckBox::clicked, this,
        &DialogSettings::on_advancedScanPerformanceSettings_clicked);
    connect(m_ui->proxy_checkBox_useAuth, &QCheckBox::clicked, this,
        &DialogSettings::on_proxy_checkBox_useAuth_clicked);
    connect(m_ui->proxy_radioButton_NoProxy, &QRadioButton::clicked, this,
        &DialogSettings::on_proxy_radioButton_NoProxy_clicked);
    connect(m_ui->proxy_pushButton_Apply, &QPushButton::clicked, this,
        &DialogSettings::on_proxy_pushButton_Apply_clicked);

    retranslateDialogTexts();
    fitResetButtonFont();
    m_ui->mainMenu->setFocusPolicy(Qt::NoFocus);
    m_ui->ocrLanguages->setFocusPolicy(Qt::WheelFocus);
    // Focus given to the list lands in the search field, which is what the setFocus() calls of the
    // language page rely on.
    m_ui->ocrLanguages->setFocusProxy(m_ui->languageSearchEdit);
    adjustUpdateLabelsForRightToLeft();
    setFocusPolicy(Qt::StrongFocus);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowModality(Qt::ApplicationModal);
    QLOG_INFO(dialogsLogger()) << "Leaving DialogSettings::DialogSettings().";
}

DialogSettings::~DialogSettings()
{
    QLOG_INFO(dialogsLogger()) << "Entering DialogSettings::~DialogSettings().";
}

// What the form would connect by the signals' names, connected typed.
void DialogSettings::connectFormToggles()
{
    // toggled() also fires when code changes the box, unlike the clicked() that
    // on_advancedScanPerformanceSettings_clicked() is connected to. The two cover different sets
    // of widgets: betaVersions and enableSelfRepairing are switched here alone.
    QCheckBox* expert = m_ui->advancedScanPerformanceSettings;
    for (QWidget* receiver : std::initializer_list<QWidget*>{m_ui->label_maximumScanMemory,
             m_ui->label_dragAndDropAndPasteImageSize, m_ui->autoStart, m_ui->dragAndDropAndPasteImageSize,
             m_ui->maximumScanMemory, m_ui->betaVersions, m_ui->enableSelfRepairing})
        connect(expert, &QCheckBox::toggled, receiver, &QWidget::setEnabled);
    for (QWidget* receiver :
        std::initializer_list<QWidget*>{m_ui->proxy_frame_ManualSettings, m_ui->proxy_comboBox_protocol})
        connect(
            m_ui->proxy_radioButton_ManualSettings, &QRadioButton::toggled, receiver, &QWidget::setEnabled);
}

// Answers from the stored settings, so a tick that has not been saved yet does not count.
bool DialogSettings::notificationsEnabled() const
{
    return m_config->enableNotifications();
}

void DialogSettings::connectChangeSignals()
{
    // Builds a slot that remembers its widget, so signals with different arguments can share one
    // handler. The returned lambda takes no arguments, and Qt drops those of the signal.
    auto mark = [this](QObject* widget) { return [this, widget] { widgetChangedByUser(widget); }; };
    for (QComboBox* box :
        {m_ui->language, m_ui->subSamplingFactor, m_ui->alwaysOnTop, m_ui->windowStartupPosition,
            m_ui->jpegQuality, m_ui->softwareUpdateFrequency, m_ui->maximumScanMemory,
            m_ui->dragAndDropAndPasteImageSize, m_ui->singleSwipePlugin, m_ui->proxy_comboBox_protocol})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, mark(box));
    for (QCheckBox* box : {m_ui->enableNotifications, m_ui->advancedScanPerformanceSettings, m_ui->autoStart,
             m_ui->colorEnhancement, m_ui->openGLRendering, m_ui->wifiInterferenceDetection,
             m_ui->betaVersions, m_ui->enableSelfRepairing, m_ui->singleSwipeEnabled,
             m_ui->proxy_checkBox_useAuth})
        connect(box, &QCheckBox::stateChanged, this, mark(box));
    // textEdited() fires for typing but not for setText() or clear(). Fields emptied by code are
    // thus not marked, and whoever empties them has to see that they are stored.
    for (QLineEdit* edit : {m_ui->filenamePrefix, m_ui->proxy_lineEdit_serverUrl,
             m_ui->proxy_lineEdit_username, m_ui->proxy_lineEdit_password})
        connect(edit, &QLineEdit::textEdited, this, mark(edit));
    for (QRadioButton* button : {m_ui->updateSilently, m_ui->updateAutomatically, m_ui->updateManually}) {
        // Moving from one choice to another toggles two buttons, so both the old and the new one
        // end up marked.
        connect(button, &QRadioButton::toggled, this, mark(button));
        connect(button, &QRadioButton::toggled, this, &DialogSettings::softwareUpdateChanged);
    }
    for (QRadioButton* button : {m_ui->proxy_radioButton_NoProxy, m_ui->proxy_radioButton_UseSystemSettings,
             m_ui->proxy_radioButton_ManualSettings}) {
        connect(button, &QRadioButton::toggled, this, mark(button));
        connect(button, &QRadioButton::toggled, this, &DialogSettings::enableProxyApplyButton);
    }
    connect(m_ui->proxy_spinBox_portNr, qOverload<int>(&QSpinBox::valueChanged), this,
        mark(m_ui->proxy_spinBox_portNr));
    // The model stands in the change set for the whole language list, since the ticks belong to
    // its items and not to a widget.
    connect(m_ocrLanguageModel, &QStandardItemModel::itemChanged, this, mark(m_ocrLanguageModel));
    connect(m_ocrLanguageModel, &QStandardItemModel::itemChanged, this, &DialogSettings::ocrItemChanged);
    // The filter and the search below only change what the list shows, so they are not marked as
    // changed settings.
    connect(m_ui->languageFilter, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &DialogSettings::updateLanguageFilter);
    connect(
        m_ui->languageSearchEdit, &QLineEdit::textChanged, this, &DialogSettings::updateLanguageSearchString);

    // The proxy inputs are connected a second time, to enable the Apply button. Loading values
    // trips some of these signals too, which is why prepareForShow() disables the button after
    // loadSettings().
    connect(m_ui->proxy_comboBox_protocol, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &DialogSettings::enableProxyApplyButton);
    for (QLineEdit* edit :
        {m_ui->proxy_lineEdit_serverUrl, m_ui->proxy_lineEdit_username, m_ui->proxy_lineEdit_password})
        connect(edit, &QLineEdit::textEdited, this, &DialogSettings::enableProxyApplyButton);
    connect(m_ui->proxy_spinBox_portNr, qOverload<int>(&QSpinBox::valueChanged), this,
        &DialogSettings::enableProxyApplyButton);
    connect(m_ui->proxy_checkBox_useAuth, &QCheckBox::stateChanged, this,
        &DialogSettings::enableProxyApplyButton);
}

// Repeated changes of one widget leave a single entry. Putting the old value back does not remove
// it, so a widget in the set may hold the stored value again.
void DialogSettings::widgetChangedByUser(QObject* widget)
{
    m_changedWidgets.insert(widget);
}

void DialogSettings::showEvent(QShowEvent* event)
{
    prepareForShow();
    QDialog::showEvent(event);
}

// The order matters: extendUi() fills the boxes, loadSettings() can then find the stored values in
// them, and the enabled states are derived last from what was loaded.
void DialogSettings::prepareForShow()
{
    retranslateDialogTexts();
    const bool noSingleSwipe
        = !m_environment.extensions || m_environment.extensions->singleSwipeExtensions().isEmpty();
    m_singleSwipeItem->setHidden(noSingleSwipe);
    // The stored proxy is applied before the test starts, so that the test goes through it. The
    // result arrives later, when the dialog is already in use.
    applyProxySettings();
    startProxyConnectionTest();
    extendUi();
    loadSettings();
    m_ui->proxy_pushButton_Apply->setEnabled(false);
    m_ui->autoStart->setText(tr("Start %1 on system startup.")
                                 .arg(m_environment.windowTitle ? m_environment.windowTitle() : QString()));
    m_ui->colorEnhancement->setVisible(
        m_environment.skinId && m_environment.skinId() == QLatin1String("KYE"));
    m_ui->statusMessage->setText(QString());
    // loadSettings() ticks the box by setChecked(), which sends no clicked(), so the enabling done
    // by on_singleSwipeEnabled_clicked() is repeated here.
    const bool singleSwipe = m_ui->singleSwipeEnabled->isChecked();
    m_ui->singleSwipePlugin->setEnabled(singleSwipe);
    m_ui->label_singleSwipePlugin->setEnabled(singleSwipe);
    // Without the expert tick this also puts the scan memory back to Dynamic: a stored 500 is
    // selected by loadSettings() and then replaced by -1. As the change set was emptied before,
    // the memory box counts as changed afterwards.
    on_advancedScanPerformanceSettings_clicked();
}

// Runs at every showing, so each box is emptied before it is filled, or its entries would double.
// Emptying drops the selection as well, and loadSettings() has to follow to restore it.
void DialogSettings::extendUi()
{
    QLOG_INFO(dialogsLogger()) << "Entering void DialogSettings::extendUi().";
    fillLanguageCombo();
    fillScanResolutionCombo();
    m_ui->alwaysOnTop->clear();
    m_ui->alwaysOnTop->addItem(tr("Yes"), 1);
    m_ui->alwaysOnTop->addItem(tr("No"), 0);
    fillWindowPositionCombo();
    m_ui->jpegQuality->clear();
    m_ui->jpegQuality->addItem(tr("Low"), 50);
    m_ui->jpegQuality->addItem(tr("Medium"), 75);
    m_ui->jpegQuality->addItem(tr("High"), 100);
    m_ui->softwareUpdateFrequency->clear();
    m_ui->softwareUpdateFrequency->addItem(tr("Daily"), 0);
    m_ui->softwareUpdateFrequency->addItem(tr("Weekly"), 1);
    m_ui->softwareUpdateFrequency->addItem(tr("Monthly"), 2);
    populateOcrLanguageList();
    fillMemoryAndImageSizeCombos();
    fillSingleSwipeExtensionCombo();
    fillProxyProtocolCombo();
    // A style of its own that passes everything on to the application's.
    // The box does not own a style it is given: the style is its child.
    if (!m_ui->buttonBox->findChild<QProxyStyle*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Made once and found again by the child lookup at later showings. A proxy style without a
        // base style uses the application's.
        auto* style = new QProxyStyle(static_cast<QStyle*>(nullptr));
        style->setParent(m_ui->buttonBox);
        m_ui->buttonBox->setStyle(style);
    }
    QLOG_INFO(dialogsLogger()) << "Leaving void DialogSettings::extendUi().";
}

void DialogSettings::fillLanguageCombo()
{
    const QString stored = m_config->language();
    m_ui->language->clear();
    for (const AppLanguage& language : Internationalization::supportedLanguages()) {
        // The stored language reads as its own name alone, any other as its own name with the
        // translated English name in parentheses. The English name is itself the translation key,
        // so without a translation it appears as it is.
        const QString text = language.locale == stored
            ? language.nativeName
            : QStringLiteral("%1 (%2)%3")
                  .arg(language.nativeName,
                      QCoreApplication::translate(
                          "Internationalization", language.englishName.toUtf8().constData()),
                      QString(kLeftToRightMark));
        m_ui->language->addItem(text, language.locale);
    }
}

void DialogSettings::fillScanResolutionCombo()
{
    m_ui->subSamplingFactor->clear();
    // The numbers run against the labels, from 4 for Low down to 1 for Full. They are the stored
    // values and must not be renumbered when entries are moved.
    m_ui->subSamplingFactor->addItem(tr("Low"), 4);
    m_ui->subSamplingFactor->addItem(tr("Medium"), 3);
    m_ui->subSamplingFactor->addItem(tr("High"), 2);
    m_ui->subSamplingFactor->addItem(tr("Full"), 1);
}

void DialogSettings::fillWindowPositionCombo()
{
    m_ui->windowStartupPosition->clear();
    // Entry order and stored number differ: a stored 0 selects Left, the second entry. Selecting
    // by index would pick Right instead.
    m_ui->windowStartupPosition->addItem(tr("Right"), 1);
    m_ui->windowStartupPosition->addItem(tr("Left"), 0);
    m_ui->windowStartupPosition->addItem(tr("Remember last position"), 2);
}

void DialogSettings::fillMemoryAndImageSizeCombos()
{
    m_ui->maximumScanMemory->clear();
    // The value -1 stands for no fixed limit, and on_advancedScanPerformanceSettings_clicked()
    // selects it by that number. The other entries use one number for label and data, so 250 reads
    // "250 MB".
    m_ui->maximumScanMemory->addItem(tr("Dynamic"), -1);
    for (int megabytes : {100, 250, 500, 1000, 1500})
        m_ui->maximumScanMemory->addItem(tr("%1 MB").arg(megabytes), megabytes);
    m_ui->dragAndDropAndPasteImageSize->clear();
    // Here 0 means that the image keeps its full size, and the other entries carry a size such as
    // 640.
    m_ui->dragAndDropAndPasteImageSize->addItem(tr("Full"), 0);
    m_ui->dragAndDropAndPasteImageSize->addItem(tr("Large"), 640);
    m_ui->dragAndDropAndPasteImageSize->addItem(tr("Medium"), 480);
    m_ui->dragAndDropAndPasteImageSize->addItem(tr("Small"), 320);
}

void DialogSettings::fillSingleSwipeExtensionCombo()
{
    m_ui->singleSwipePlugin->clear();
    m_ui->singleSwipePlugin->addItem(tr("Choose..."), QString());
    if (!m_environment.extensions)
        return;
    // The identifier is stored and the name merely shown. If the extension stored earlier is no
    // longer in this list, selectByData() finds nothing and the box stays blank.
    for (const auto& [identifier, name] : m_environment.extensions->singleSwipeExtensions())
        m_ui->singleSwipePlugin->addItem(name, identifier);
}

// Expects boxes already filled by extendUi(). A value that no entry carries leaves its box without
// a selection.
void DialogSettings::loadSettings()
{
    selectByData(m_ui->language, m_config->language());
    selectByData(m_ui->subSamplingFactor, m_config->scanResolution());
    m_ui->enableNotifications->setChecked(m_config->enableNotifications());
    selectByData(m_ui->alwaysOnTop, m_config->alwaysOnTop() ? 1 : 0);
    selectByData(m_ui->windowStartupPosition, m_config->windowStartupPosition());
    // validate() takes both arguments by reference and may alter them, hence the local copies. A
    // stored prefix the field would not let the user type is not loaded: "scan:1" contains a
    // colon, so the field keeps the text it had.
    QString prefix = m_config->filenamePrefix();
    int position = 0;
    if (m_ui->filenamePrefix->validator()->validate(prefix, position) == QValidator::Acceptable)
        m_ui->filenamePrefix->setText(prefix);
    selectByData(m_ui->jpegQuality, m_config->jpegQuality());
    selectByData(m_ui->softwareUpdateFrequency, m_config->softwareUpdateFrequency());
    switch (m_config->softwareUpdateType()) {
    case 0:
        m_ui->updateSilently->setChecked(true);
        break;
    case 1:
        m_ui->updateAutomatically->setChecked(true);
        break;
    case 2:
        m_ui->updateManually->setChecked(true);
        break;
    // With any other stored number the three buttons stay as they were.
    default:
        break;
    }
    loadOcrLanguages();
    m_ui->advancedScanPerformanceSettings->setChecked(m_config->advancedScanPerformanceSettings());
    selectByData(m_ui->maximumScanMemory, m_config->maximumScanMemory());
    selectByData(m_ui->dragAndDropAndPasteImageSize, m_config->dragAndDropAndPasteImageSize());
    // Read from the login item itself and not from the stored settings, so the box shows the
    // actual state. Without a login item it is unticked.
    m_ui->autoStart->setChecked(m_environment.loginItem && m_environment.loginItem->isEnabled());
    m_ui->colorEnhancement->setChecked(m_config->enableColorEnhancement());
    m_ui->openGLRendering->setChecked(m_config->enableOpenGLRendering());
    m_ui->wifiInterferenceDetection->setChecked(m_config->enableWifiInterferenceDetection());
    m_ui->betaVersions->setChecked(m_config->betaUpdates());
    m_ui->enableSelfRepairing->setChecked(m_config->enableSelfRepairing());
    m_ui->singleSwipeEnabled->setChecked(m_config->singleSwipeEnabled());
    selectByData(m_ui->singleSwipePlugin, m_config->singleSwipePlugin());
    loadProxySettings();
    const int page = m_config->settingsCurrentTab();
    // Selecting the row can call on_mainMenu_currentItemChanged(), which finds the row equal to
    // the stored one and writes nothing. If the row was current already no signal comes, so the
    // page is set explicitly as well.
    m_ui->mainMenu->setCurrentRow(page);
    m_ui->stackedWidget->setCurrentIndex(page);
    // Must stay last: the setters above have marked widgets through the change signals, and what
    // is marked from here on counts as altered.
    m_changedWidgets.clear();
}

void DialogSettings::on_mainMenu_currentItemChanged(QListWidgetItem*, QListWidgetItem*)
{
    const int row = m_ui->mainMenu->currentRow();
    // The row is -1 while the menu has no current entry, and there is no such page to store or
    // show.
    if (row < 0)
        return;
    // Kept at once, so that the dialog reopens where the user left it.
    if (row != m_config->settingsCurrentTab())
        setConfigValue(configUi::settingsCurrentTab, row);
    m_ui->stackedWidget->setCurrentIndex(row);
}

void DialogSettings::on_singleSwipeEnabled_clicked()
{
    const bool on = m_ui->singleSwipeEnabled->isChecked();
    m_ui->singleSwipePlugin->setEnabled(on);
    m_ui->label_singleSwipePlugin->setEnabled(on);
}

void DialogSettings::on_advancedScanPerformanceSettings_clicked()
{
    const bool expert = m_ui->advancedScanPerformanceSettings->isChecked();
    if (expert) {
        m_ui->advancedAlert->setText(tr("Warning: You are about to change the advanced settings.")
            + tr("The application and the computer system may become unstable."));
    } else {
        m_ui->advancedAlert->setText(QString());
        // Leaving the expert mode gives up a chosen memory limit, while the other expert settings
        // keep their values and are merely disabled.
        selectByData(m_ui->maximumScanMemory, -1);
    }
    for (QWidget* widget :
        std::initializer_list<QWidget*>{m_ui->label_maximumScanMemory, m_ui->maximumScanMemory,
            m_ui->label_dragAndDropAndPasteImageSize, m_ui->dragAndDropAndPasteImageSize, m_ui->autoStart,
            m_ui->colorEnhancement, m_ui->openGLRendering, m_ui->wifiInterferenceDetection})
        widget->setEnabled(expert);
}

// Reads the buttons instead of the signal's argument. Moving from silent to manual calls this
// twice, once for each button, and the last call sees the final state, in which the frequency is
// disabled.
void DialogSettings::softwareUpdateChanged()
{
    const bool checks = m_ui->updateSilently->isChecked() || m_ui->updateAutomatically->isChecked();
    m_ui->softwareUpdateFrequency->setEnabled(checks);
    m_ui->label_softwareUpdateFrequency->setEnabled(checks);
    m_ui->label_softwareUpdateFrequency2->setEnabled(checks);
}

// The language is stored before loadLanguage() runs, as that callback is not told which one to
// load. The extensions hear of it next, and the signal goes out when both calls have returned.
void DialogSettings::setUiLanguage(const QString& language)
{
    setConfigValue(configUi::language, language);
    if (m_environment.loadLanguage)
        m_environment.loadLanguage();
    if (m_environment.extensions)
        m_environment.extensions->languageChanged(language);
    emit uiLanguageChanged();
}

void DialogSettings::changeEvent(QEvent* event)
{
    // Events other than a language change go to QDialog untouched; the language change is handled
    // here completely.
    if (event->type() != QEvent::LanguageChange) {
        QDialog::changeEvent(event);
        return;
    }
    // Sets the form's texts afresh, so it has to come first: the dialog's own texts are then put
    // over them, the parentheses are swapped from their original state, and the button font is
    // fitted to the new text.
    m_ui->retranslateUi(this);
    retranslateDialogTexts();
    adjustUpdateLabelsForRightToLeft();
    fitResetButtonFont();
    event->accept();
}

void DialogSettings::retranslateDialogTexts()
{
    setWindowTitle(tr("Preferences"));
    // button() gives null when the box has no such button, so each is checked before its text is
    // set.
    if (QPushButton* ok = m_ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setText(tr("OK"));
    if (QPushButton* cancel = m_ui->buttonBox->button(QDialogButtonBox::Cancel))
        cancel->setText(tr("Cancel"));
    m_singleSwipeItem->setText(tr("Single Swipe"));
    m_ui->autoStart->setText(tr("Start %1 on system startup.")
                                 .arg(m_environment.windowTitle ? m_environment.windowTitle() : QString()));
}

void DialogSettings::fitResetButtonFont()
{
    QPushButton* button = m_ui->resetButton;
    // Works on the button's full text, as setupUi() or retranslateUi() leaves it. The font is
    // fitted first, to a width less 14, so a button 200 wide passes 186. After that the text is
    // elided if it still needs it, with the same 14.
    button->setFont(Utilities::computeOptimalFont({button->text()}, button->width() - 14, 13, 10));
    Utilities::elideButtonTextIfNeeded(button, pb_utilities::ConfigUi().language(), 14);
}

void DialogSettings::adjustUpdateLabelsForRightToLeft()
{
    // The main window's direction decides; the dialog's own is used when there is none.
    const QWidget* window = m_mainWindow ? m_mainWindow : this;
    if (window->layoutDirection() != Qt::RightToLeft)
        return;
    swapParentheses(m_ui->manualLabel);
    swapParentheses(m_ui->silentLabel);
}

// The message stays until it is replaced or until prepareForShow() clears it at the next showing.
void DialogSettings::setStatusMessage(const QString& text)
{
    m_ui->statusMessage->setText(text);
}

} // namespace dialogs
