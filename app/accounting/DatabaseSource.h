#pragma once
// DatabaseSource: the accounting database as the main window's source of
// documents (AccountingSource), over AccountingDb and the accounting
// product's components created by ProgID.
//
//   Start                  start-up steps 16–21: connection, the components
//                          "NV_Records.NVDocument", "NV_Export.NVExportEngine",
//                          "NV_Cooperation.NVCoopKeeper" (InitializeCooperation),
//                          open, the period list (newest first), close, the
//                          search with the empty text. A failure of the
//                          periods or of that first search is D4.
//   SearchTaxpayers        the search of TaxpayerSearch.h; List2 is replaced,
//                          one row found is chosen at once
//   ChooseTaxpayer         the click on List2 (with ConfirmDocumentListReset)
//   TickPeriod, TickAllPeriods, ClearPeriodTicks, TickYearPeriods
//   FillFromDatabase       DatabaseFill.cpp
//   PreviewPrintedForm     PrintedFormPreview.cpp
//
// The connection is opened for each operation and is closed again on every
// way out, a failing one included, so that the next operation finds it
// closed. ExportFolder owns the folder of the last fill until the next fill
// or the source's end.

#include "app/accounting/AccountingDb.h"
#include "app/accounting/TaxpayerListModel.h"
#include "app/shell/AccountingSource.h"
#include "common/Components.h"

#include <QString>
#include <memory>

namespace nv {

class NVTempFolderKeeper;

class DatabaseSource : public AccountingSource {
public:
    DatabaseSource();
    ~DatabaseSource() override;

    AccountingStart Start(AccountingHost& host) override;
    QAbstractItemModel* Taxpayers() override { return &taxpayers_; }
    int SelectedTaxpayer() const override { return selected_; }
    QAbstractItemModel* Periods() override { return &periods_; }
    void SearchTaxpayers(const QString& text) override;
    void ChooseTaxpayer(int row) override;
    bool ChooseTaxpayerByAccountId(const QString& id) override;
    void TickPeriod(int row, bool ticked) override;
    void TickAllPeriods() override;
    void ClearPeriodTicks() override;
    void TickYearPeriods() override;
    void ResetChoice() override;
    void FillFromDatabase() override;
    void PreviewPrintedForm(const QString& path) override;

    // For the window logic's tests and tools.
    AccountingDb& Connection() { return AccountingDb_; }
    const TaxpayerListModel& TaxpayerRows() const { return taxpayers_; }
    const PeriodListModel& PeriodRows() const { return periods_; }
    // The folder of the last fill ("" before the first).
    QString ExportFolderName() const;

    // Runs the search and raises on failure (start-up reports it as D4).
    void RunSearch(const QString& text);

private:
    bool ConfirmDocumentListReset();
    // The list holds documents: asks, clears on Yes. False on No.
    bool ResetDocumentListIfWanted();
    void ApplyFillState();
    void SetPeriodTicks(const std::function<bool(const QString&)>& tick);
    AccountingHost& Host();

    AccountingDb AccountingDb_;
    AccountingHost* host_ = nullptr;
    TaxpayerListModel taxpayers_;
    PeriodListModel periods_;
    int selected_ = -1;
    bool SuppressListEvents = false;
    ComponentRef document_, exportEngine_, coopKeeper_;
    std::shared_ptr<NVTempFolderKeeper> ExportFolder;
};

// The database module's source for main().
std::unique_ptr<AccountingSource> CreateAccountingSource();

}  // namespace nv
