/*
 * Two flat Qt list models over vectors: the taxpayer search rows, shown as text only, and the
 * reporting periods, shown as text with a user-checkable tick. Each list is swapped whole through
 * Replace, which resets the model so that views drop every index they hold. A single tick changes
 * through SetTicked, which signals only that row's check state.
 */
#include "app/accounting/TaxpayerListModel.h"

namespace nv {

void TaxpayerListModel::Replace(std::vector<TaxpayerRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int TaxpayerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant TaxpayerListModel::data(const QModelIndex& index, int role) const {
    // A valid index never has a negative row, so only the upper bound is checked; every role but
    // DisplayRole gives an empty QVariant.
    if (!index.isValid() || index.row() >= Count() || role != Qt::DisplayRole)
        return {};
    return rows_[static_cast<size_t>(index.row())].Text;
}

void PeriodListModel::Replace(std::vector<Period> periods) {
    beginResetModel();
    periods_ = std::move(periods);
    endResetModel();
}

void PeriodListModel::SetTicked(int row, bool ticked) {
    // Out-of-range rows and a tick already in the asked state are ignored, so no dataChanged is
    // sent for a change that changes nothing.
    if (row < 0 || row >= Count() || periods_[static_cast<size_t>(row)].Ticked == ticked)
        return;
    periods_[static_cast<size_t>(row)].Ticked = ticked;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

bool PeriodListModel::AnyTicked() const {
    for (const Period& p : periods_)
        if (p.Ticked)
            return true;
    return false;
}

int PeriodListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant PeriodListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count())
        return {};
    const Period& p = periods_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return p.Text;
    if (role == Qt::CheckStateRole)
        return p.Ticked ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags PeriodListModel::flags(const QModelIndex& index) const {
    // ItemIsUserCheckable makes a view draw a check box, but setData is not overridden here, so a
    // tick changes only when something calls SetTicked.
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

}  // namespace nv
