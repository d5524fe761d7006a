#pragma once
// List2: the rows of the last taxpayer search. Row n carries what the keyed
// collections TaxpayerAccountIds, TaxpayerInns and TaxpayerKpps hold under
// the key n: the accounting stream id, the INN and the KPP ("" for a person).
// Qt::DisplayRole is the text shown, "<name>: <displayname>".

#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace nv {

struct TaxpayerRow {
    QString Text;
    QString AccountId;
    QString Inn;
    QString Kpp;
};

class TaxpayerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void Replace(std::vector<TaxpayerRow> rows);
    int Count() const { return static_cast<int>(rows_.size()); }
    const TaxpayerRow& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<TaxpayerRow> rows_;
};

// List1: the reporting periods, newest first, each with its tick
// (Qt::CheckStateRole). PeriodTimeIds is the time_id kept with each text.
class PeriodListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    struct Period {
        QString Text;
        qint64 TimeId = 0;
        bool Ticked = false;
    };

    void Replace(std::vector<Period> periods);
    int Count() const { return static_cast<int>(periods_.size()); }
    const Period& At(int row) const { return periods_.at(static_cast<size_t>(row)); }
    void SetTicked(int row, bool ticked);
    bool AnyTicked() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<Period> periods_;
};

}  // namespace nv
