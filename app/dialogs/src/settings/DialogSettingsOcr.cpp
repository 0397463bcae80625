// The text-recognition page: the OCR library's languages by their readable
// names, at most three of them enabled at once.

#include "dialogs/DialogSettings.h"

#include "DialogsLog.h"
#include "ui_DialogSettings.h"

#include "dialogs/MyFilterProxyModel.h"

#include "veneer/ConfigUi.h"
#include "veneer/QLogger.h"
#include "veneer/messagebox/VMessageBox.h"

#include <QStandardItemModel>

#include <algorithm>

namespace dialogs {

namespace {

// Holds the library's identifier beside the display name, so that storing and comparing do not
// depend on the wording of the name.
constexpr int kIdentifierRole = Qt::UserRole + 1;
constexpr int kMostEnabledLanguages = 3;

} // namespace

void DialogSettings::populateOcrLanguageList()
{
    QLOG_INFO(dialogsLogger()) << "Entering void DialogSettings::populateOcrLanguageList().";
    QStringList identifiers = m_environment.ocr ? m_environment.ocr->supportedLanguages() : QStringList();
    // By display name in code-unit order; an identifier without a name
    // reads as the empty name and so comes first.
    std::stable_sort(identifiers.begin(), identifiers.end(), [this](const QString& a, const QString& b) {
        return m_ocrLanguageNames.value(a) < m_ocrLanguageNames.value(b);
    });
    m_ocrLanguageModel->clear();
    for (const QString& identifier : identifiers) {
        auto* item = new QStandardItem(m_ocrLanguageNames.value(identifier) + QChar(0x200E));
        item->setCheckable(true);
        item->setEditable(false);
        item->setCheckState(Qt::Unchecked);
        item->setData(identifier, kIdentifierRole);
        // Appended when complete: an item sends itemChanged through its model, so the settings
        // above do not reach ocrItemChanged().
        m_ocrLanguageModel->appendRow(item);
    }
}

// Each tick set here sends itemChanged, so ocrItemChanged() applies its combination check and its
// limit row by row during loading too.
void DialogSettings::loadOcrLanguages()
{
    const QStringList stored = m_config->ocrLanguages();
    for (int row = 0; row < m_ocrLanguageModel->rowCount(); ++row) {
        QStandardItem* item = m_ocrLanguageModel->item(row);
        item->setCheckState(Qt::Unchecked);
        if (stored.contains(item->data(kIdentifierRole).toString()))
            item->setCheckState(Qt::Checked);
    }
}

// Walks the source model and not the filter, so ticked languages hidden by the search are counted
// as well.
QStringList DialogSettings::checkedOcrLanguages() const
{
    QStringList languages;
    for (int row = 0; row < m_ocrLanguageModel->rowCount(); ++row) {
        const QStandardItem* item = m_ocrLanguageModel->item(row);
        if (item->checkState() == Qt::Checked)
            languages << item->data(kIdentifierRole).toString();
    }
    return languages;
}

void DialogSettings::ocrItemChanged(QStandardItem* item)
{
    // Done for ticking and unticking alike, as a list showing enabled languages only has to gain
    // or lose the row.
    m_ocrLanguageFilter->refilter();
    if (item->data(Qt::CheckStateRole).toInt() != Qt::Checked)
        return;
    const QString identifier = item->data(kIdentifierRole).toString();
    QStringList others;
    for (const QString& checked : checkedOcrLanguages())
        if (checked != identifier)
            others << checked;
    // The library is asked which of the languages ticked before may stay together with the new
    // one, and the ticks are then matched to its answer.
    const QStringList enabled
        = m_environment.ocr ? m_environment.ocr->checkLanguageCombination(others, identifier) : others;
    for (int row = 0; row < m_ocrLanguageModel->rowCount(); ++row) {
        QStandardItem* each = m_ocrLanguageModel->item(row);
        const Qt::CheckState wanted
            = enabled.contains(each->data(kIdentifierRole).toString()) ? Qt::Checked : Qt::Unchecked;
        // Each write re-enters this method through itemChanged. Writing only real differences
        // keeps that from going on without end.
        if (each->checkState() != wanted)
            each->setCheckState(wanted);
    }
    // With three ticked, a fourth makes 4 > 3 and is taken back. That happens before the message
    // opens, so the list behind it is right already.
    if (checkedOcrLanguages().size() > kMostEnabledLanguages) {
        item->setCheckState(Qt::Unchecked);
        VMessageBox box(this, tr("Text Recognition"),
            tr("Maximum number of enabled languages possible:") + QLatin1Char(' ')
                + QString::number(kMostEnabledLanguages),
            VMessageBox::EButt_Ok);
        box.exec();
    }
}

void DialogSettings::updateLanguageFilter(int index)
{
    // Emptying the field clears the filter's search string through textChanged. Index 0 then lists
    // all languages, and any higher index the enabled ones.
    m_ui->languageSearchEdit->clear();
    m_ocrLanguageFilter->setShowEnabledOnly(index > 0);
    m_ui->ocrLanguages->setFocus(Qt::OtherFocusReason);
}

void DialogSettings::updateLanguageSearchString(const QString& text)
{
    m_ui->ocrLanguages->setFocus(Qt::OtherFocusReason);
    m_ocrLanguageFilter->setSearchString(text);
}

} // namespace dialogs
