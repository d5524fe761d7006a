#pragma once
// The document list (ListView1 of the main window) as a Qt table model: one
// row per document of Documents, keyed by its UniqueKey, six columns
//   "Год", "Период", "КНД", "Документ", "№Уточ.", and a hidden sort key
// (ColumnWidthsTwips gives the widths the window uses; the sixth is 0).
// The model also holds the list's selection (one row or none), so that the
// window logic runs without a view; the Qt view mirrors it.
//
// A row is added by addToList (ReportIntake) and removed by
// FileRemoveFromList; SortBySortKey orders the rows by the hidden column as
// text, ascending (rows with equal keys keep their relative order). When the
// first row is added to an empty list it becomes the selected row, as the
// list view of the window always did; removing the selected row selects the
// row that takes its place (or the new last row).

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <array>

namespace nv {

struct DocumentRow {
    QString Key;       // UniqueKey of the document
    QString Year;      // "Год"
    QString Period;    // "Период"
    QString KND;       // "КНД"
    QString DocName;   // "Документ"
    QString Utoch;     // "№Уточ."
    QString SortKey;   // hidden sixth column
};

class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColYear = 0, ColPeriod, ColKND, ColDocName, ColUtoch, ColSortKey, ColumnCount_ };
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr std::array<int, ColumnCount_> ColumnWidthsTwips{600, 1900, 1000, 6000, 3000, 0};
    static QStringList Headers();   // "Год", "Период", "КНД", "Документ", "№Уточ.", ""

    explicit DocumentListModel(QObject* parent = nullptr);

    void AddRow(const DocumentRow& row);
    bool RemoveRow(const QString& key);   // false when no row has that key
    void Clear();
    void SortBySortKey();

    int Count() const { return static_cast<int>(rows_.size()); }
    int RowOfKey(const QString& key) const;   // -1 when absent
    const DocumentRow& Row(int row) const { return rows_.at(row); }

    int SelectedRow() const { return selected_; }   // -1: none
    QString SelectedKey() const;                    // "" when none
    void SetSelectedRow(int row);                   // -1 clears

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void SelectedRowChanged(int row);

private:
    QList<DocumentRow> rows_;
    int selected_ = -1;
};

}  // namespace nv
