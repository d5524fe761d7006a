/*
 * Holds the document rows and the list's one-row selection. Rows are added, removed, cleared and
 * sorted with the Qt model notifications a view needs, and each change that can move the selected
 * row finds it again and emits SelectedRowChanged. Display data comes from the row fields by
 * column, and KeyRole gives a row's key.
 */
#include "app/intake/DocumentListModel.h"

#include <algorithm>

namespace nv {

QStringList DocumentListModel::Headers() {
    return {QStringLiteral("Год"), QStringLiteral("Период"), QStringLiteral("КНД"),
            QStringLiteral("Документ"), QStringLiteral("№Уточ."), QString()};
}

DocumentListModel::DocumentListModel(QObject* parent) : QAbstractTableModel(parent) {}

void DocumentListModel::AddRow(const DocumentRow& row) {
    const int at = Count();
    beginInsertRows({}, at, at);
    rows_.append(row);
    endInsertRows();
    // Only the first row added to an empty list with no selection gets selected; later rows leave
    // the selection as it is.
    if (selected_ < 0 && at == 0)
        SetSelectedRow(0);
}

bool DocumentListModel::RemoveRow(const QString& key) {
    const int row = RowOfKey(key);
    if (row < 0)
        return false;
    // The key is taken before the removal, so that a selection below the removed row can be found
    // again.
    const QString selectedKey = SelectedKey();
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
    if (selected_ == row) {
        // Another row now holds the selection (or none is left); it is told
        // even when its index is the removed one's, so a view can mirror it.
        selected_ = rows_.isEmpty() ? -1 : std::min(row, Count() - 1);
        emit SelectedRowChanged(selected_);
    } else if (selected_ > row)
        SetSelectedRow(RowOfKey(selectedKey));
    return true;
}

void DocumentListModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
    // Clearing emits SelectedRowChanged(-1) only when a row was selected before.
    SetSelectedRow(-1);
}

void DocumentListModel::SortBySortKey() {
    // The selection is remembered by key, because sorting moves rows.
    const QString selectedKey = SelectedKey();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Indexes a view holds on to follow their rows.
    const QModelIndexList before = persistentIndexList();
    QStringList keys;
    for (const QModelIndex& index : before)
        keys << rows_[index.row()].Key;
    std::stable_sort(rows_.begin(), rows_.end(), [](const DocumentRow& a, const DocumentRow& b) {
        // Keys are compared as text, case-sensitively, so "10" sorts before "9".
        return QString::compare(a.SortKey, b.SortKey, Qt::CaseSensitive) < 0;
    });
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after << index(RowOfKey(keys[i]), before[i].column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // An empty key means nothing was selected, so no selection is set after sorting.
    if (!selectedKey.isEmpty())
        SetSelectedRow(RowOfKey(selectedKey));
}

int DocumentListModel::RowOfKey(const QString& key) const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].Key == key)
            return i;
    }
    return -1;
}

QString DocumentListModel::SelectedKey() const {
    return selected_ >= 0 && selected_ < rows_.size() ? rows_[selected_].Key : QString();
}

void DocumentListModel::SetSelectedRow(int row) {
    // Any out-of-range row, such as 5 in a three-row list or -2, clears the selection.
    if (row < -1 || row >= Count())
        row = -1;
    // No signal is emitted when the selection stays the same.
    if (row == selected_)
        return;
    selected_ = row;
    emit SelectedRowChanged(row);
}

int DocumentListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : Count();
}

int DocumentListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount_;
}

QVariant DocumentListModel::data(const QModelIndex& index, int role) const {
    // An index with a row past the end gives an empty value.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const DocumentRow& row = rows_[index.row()];
    if (role == KeyRole)
        return row.Key;
    // Any role other than KeyRole and DisplayRole gives an empty value.
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ColYear: return row.Year;
    case ColPeriod: return row.Period;
    case ColKND: return row.KND;
    case ColDocName: return row.DocName;
    case ColUtoch: return row.Utoch;
    // The hidden column is served like the others; the window gives it a width of 0.
    case ColSortKey: return row.SortKey;
    default: return {};
    }
}

QVariant DocumentListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount_)
        return {};
    // section has already been checked to lie in 0-5, so at() stays in range.
    return Headers().at(section);
}

}  // namespace nv
