/*
 * Shows the rows of a list that pass both a text search and an optional checked-only filter; each
 * setter stores its condition and calls invalidateFilter, which makes Qt ask filterAcceptsRow
 * again.
 */
#include "dialogs/MyFilterProxyModel.h"

namespace dialogs {

MyFilterProxyModel::MyFilterProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

MyFilterProxyModel::~MyFilterProxyModel() = default;

void MyFilterProxyModel::setSearchString(const QString& text)
{
    m_searchString = text;
    invalidateFilter();
}

void MyFilterProxyModel::setShowEnabledOnly(bool enabledOnly)
{
    if (enabledOnly == m_showEnabledOnly)
        return;
    m_showEnabledOnly = enabledOnly;
    invalidateFilter();
}

bool MyFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!m_searchString.isEmpty()
        && !index.data(Qt::DisplayRole).toString().contains(m_searchString, Qt::CaseInsensitive))
        return false;
    // A row without a check state reads as 0, which is Qt::Unchecked, and is hidden.
    if (m_showEnabledOnly)
        return index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return true;
}

} // namespace dialogs
