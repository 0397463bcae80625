#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace dialogs {

// The OCR language list's filter: rows whose name holds the search text (in
// any case), and with "enabled only" just the checked rows. It keeps the
// source's order.
class MyFilterProxyModel : public QSortFilterProxyModel {
public:
    explicit MyFilterProxyModel(QObject* parent);
    ~MyFilterProxyModel() override;

    void setSearchString(const QString& text);
    void setShowEnabledOnly(bool enabledOnly);
    // Re-runs the filter after a check state changed.
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_searchString;
    bool m_showEnabledOnly = false;
};

} // namespace dialogs
