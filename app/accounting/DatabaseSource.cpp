/*
 * Provides the accounting window's behaviour over the accounting database. Start stores the host,
 * creates the product components, connects, reads the period list and runs the empty search. A
 * search replaces taxpayers_ and chooses the row at once when exactly one is found. Choosing a
 * taxpayer or changing ticks first asks whether a non-empty document list may be cleared.
 * SuppressListEvents is shared state: SetPeriodTicks sets it for bulk changes so TickPeriod does
 * not ask, and ChooseTaxpayer drops one call while it is set. Each database step closes the
 * connection through CloseWhenDone, even when an exception leaves it.
 */
#include "app/accounting/DatabaseSource.h"

#include "app/accounting/AccountingMessages.h"
#include "app/accounting/AccountingStatements.h"
#include "app/accounting/TaxpayerSearch.h"
#include "app/intake/IntakeState.h"
#include "app/intake/PeriodText.h"
#include "app/intake/ReportIntake.h"
#include "common/AskYesNo.h"
#include "common/ErrorInfo.h"
#include "common/NVRegistryParams.h"
#include "common/NVTempFolderKeeper.h"
#include "common/Ui.h"

namespace nv {

namespace {

// Closes the connection when an operation ends, however it ends.
struct CloseWhenDone {
    // Holds the connection by reference; the destructor closes it on return and on exception
    // alike.
    AccountingDb& db;
    ~CloseWhenDone() { db.Close(); }
};

}  // namespace

DatabaseSource::DatabaseSource() = default;
DatabaseSource::~DatabaseSource() = default;

std::unique_ptr<AccountingSource> CreateAccountingSource() { return std::make_unique<DatabaseSource>(); }

AccountingHost& DatabaseSource::Host() {
    // Before Start has stored a host, any operation that needs it raises ObjectRequired.
    if (host_ == nullptr)
        RaiseError(err::ObjectRequired, QStringLiteral("Object required"), QStringLiteral("DatabaseSource"));
    return *host_;
}

QString DatabaseSource::ExportFolderName() const { return ExportFolder ? ExportFolder->FolderName() : QString(); }

AccountingStart DatabaseSource::Start(AccountingHost& host) {
    // Stored first, so Host() works in later calls even when a start step fails.
    host_ = &host;
    // Step 16: the connection object is the embedded engine, part of the
    // program; it exists with the source.
    // Step 17: the accounting product's components and the connection string.
    try {
        document_ = CreateObject(QStringLiteral("NV_Records.NVDocument"));
        exportEngine_ = CreateObject(QStringLiteral("NV_Export.NVExportEngine"));
        coopKeeper_ = CreateObject(QStringLiteral("NV_Cooperation.NVCoopKeeper"));
        CallMember(coopKeeper_.get(), "InitializeCooperation");
        AccountingDb_.SetConnectionString(AccountingDb::ConnectionStringFor(mNVRegistryParams::GetDataBasePath()));
    } catch (...) {
        // A failing component, InitializeCooperation or connection string all give D2.
        return AccountingStart::D2_NoProduct;
    }
    // Step 18.
    try {
        AccountingDb_.Open();
    } catch (...) {
        return AccountingStart::D3_NotOpened;
    }
    // Steps 19 and 21.
    try {
        // Declared before rows, so the recordset is destroyed before the connection closes.
        CloseWhenDone closing{AccountingDb_};
        Recordset rows = AccountingDb_.Execute(accounting_sql::PeriodList());
        std::vector<PeriodListModel::Period> periods;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            PeriodListModel::Period period;
            period.Text = ComposePeriodText(true, rows.Text(0));
            period.TimeId = rows.Fields(1).toLongLong();
            periods.push_back(period);
        }
        periods_.Replace(std::move(periods));
    } catch (...) {
        return AccountingStart::D4_ReadFailed;
    }
    try {
        // RunSearch opens and closes the connection itself, after the period read has closed it.
        RunSearch(QString());
    } catch (...) {
        return AccountingStart::D4_ReadFailed;
    }
    return AccountingStart::Ready;
}

void DatabaseSource::SearchTaxpayers(const QString& text) {
    try {
        RunSearch(text);
    } catch (...) {
        const ErrorInfo error = CurrentError();
        CurrentUi().MsgBox(accounting_msg::SearchFailed(error.Description), mb::Critical | mb::OKOnly,
                           DefaultMessageTitle());
    }
}

void DatabaseSource::RunSearch(const QString& text) {
    AccountingHost& host = Host();
    const QString trimmed = text.trimmed();
    // Empties the list, selection and count first, so a failing search leaves nothing chosen and a
    // count of 0.
    taxpayers_.Replace({});
    selected_ = -1;
    host.WindowIntake().TaxpayerListCount = 0;

    std::vector<TaxpayerRow> rows;
    {
        // Closes a connection whose State() is 1 first, so Open always starts from closed.
        if (AccountingDb_.State() == 1)
            AccountingDb_.Close();
        AccountingDb_.Open();
        CloseWhenDone closing{AccountingDb_};
        AccountingDb_.ExecuteEach(TaxpayerSearchStatement(trimmed), [&rows](const AccountingDb::RowReader& r) {
            // The row text is the name and displayname joined by ": ". Columns 5, 6 and 7 give the
            // stream id, INN and KPP.
            rows.push_back({r.Text(0) + QStringLiteral(": ") + r.Text(3), r.Text(5), r.Text(6), r.Text(7)});
        });
    }
    taxpayers_.Replace(std::move(rows));
    host.WindowIntake().TaxpayerListCount = taxpayers_.Count();

    // Exactly one row is chosen through ChooseTaxpayer, which may still ask about the document
    // list. With zero or several rows, the labels are cleared and the period controls disabled.
    if (taxpayers_.Count() == 1) {
        ChooseTaxpayer(0);
        return;
    }
    host.WindowIntake().ClearTaxpayerLabels();
    host.SetPeriodControlsEnabled(false);
}

bool DatabaseSource::ConfirmDocumentListReset() {
    return AskYesNo(accounting_msg::ConfirmResetQuestion(), DefaultMessageTitle(), mb::Exclamation);
}

bool DatabaseSource::ResetDocumentListIfWanted() {
    if (Host().WindowIntake().ListView1.Count() == 0)
        return true;
    if (!ConfirmDocumentListReset())
        return false;
    ReportIntake(Host().WindowIntake()).ClearDocumentList();
    return true;
}

void DatabaseSource::ChooseTaxpayer(int row) {
    AccountingHost& host = Host();
    // While the flag is set, one call is dropped and the flag is cleared.
    if (SuppressListEvents) {
        SuppressListEvents = false;
        return;
    }
    if (row < 0 || row >= taxpayers_.Count())
        return;
    IntakeState& intake = host.WindowIntake();
    selected_ = row;
    // Asks only when the labels already show a taxpayer and the list holds documents.
    if (!intake.inn_lbl().isEmpty() && intake.ListView1.Count() > 0) {
        if (!ConfirmDocumentListReset()) {
            // The taxpayer of the labels is chosen again (the last row with
            // its INN and KPP); when the rows no longer hold it, nothing is.
            int again = -1;
            // Keeps the last matching row; for example, matches at rows 1 and 4 give 4.
            for (int r = 0; r < taxpayers_.Count(); ++r)
                if (taxpayers_.Row(r).Inn == intake.inn_lbl() && taxpayers_.Row(r).Kpp == intake.kpp_lbl())
                    again = r;
            selected_ = again;
            return;
        }
        ReportIntake(intake).ClearDocumentList();
    }
    host.SetPeriodControlsEnabled(true);
    // A tab other than 0 needs no ticked period, so Fill is enabled at once.
    if (host.SelectedTab() != 0) {
        host.SetStatusText(accounting_msg::StatusFillOrEdit());
        host.SetFillEnabled(true);
    } else {
        host.SetStatusText(accounting_msg::StatusChoosePeriods());
    }
    const TaxpayerRow& chosen = taxpayers_.Row(row);
    intake.SetTaxpayerLabels(chosen.Text, chosen.Inn, chosen.Kpp);
}

bool DatabaseSource::ChooseTaxpayerByAccountId(const QString& id) {
    // Chooses the first row with that AccountId. False leaves the choice as it was.
    for (int r = 0; r < taxpayers_.Count(); ++r) {
        if (taxpayers_.Row(r).AccountId == id) {
            ChooseTaxpayer(r);
            return true;
        }
    }
    return false;
}

void DatabaseSource::ApplyFillState() {
    AccountingHost& host = Host();
    if (periods_.AnyTicked()) {
        host.SetFillEnabled(true);
        host.SetStatusText(accounting_msg::StatusFillOrEdit());
    } else {
        host.SetFillEnabled(false);
        host.SetStatusText(accounting_msg::StatusChoosePeriods());
    }
}

void DatabaseSource::TickPeriod(int row, bool ticked) {
    if (row < 0 || row >= periods_.Count())
        return;
    // Bulk ticking skips the question. A No answer also skips ApplyFillState.
    if (!SuppressListEvents && !ResetDocumentListIfWanted())
        return;   // the tick stays as it was
    periods_.SetTicked(row, ticked);
    ApplyFillState();
}

void DatabaseSource::SetPeriodTicks(const std::function<bool(const QString&)>& tick) {
    // While the flag is set, TickPeriod does not ask about the document list.
    SuppressListEvents = true;
    for (int r = 0; r < periods_.Count(); ++r)
        periods_.SetTicked(r, tick(periods_.At(r).Text));
    SuppressListEvents = false;
}

// Leaves the labels, the Fill button and the status text as they are.
void DatabaseSource::ResetChoice() {
    selected_ = -1;
    SetPeriodTicks([](const QString&) { return false; });
}

void DatabaseSource::TickAllPeriods() {
    if (!ResetDocumentListIfWanted())
        return;
    SetPeriodTicks([](const QString&) { return true; });
    Host().FocusTabs();
    Host().SetFillEnabled(true);
    Host().SetStatusText(accounting_msg::StatusFillOrEdit());
}

void DatabaseSource::ClearPeriodTicks() {
    if (!ResetDocumentListIfWanted())
        return;
    SetPeriodTicks([](const QString&) { return false; });
    Host().FocusTabs();
    Host().SetFillEnabled(false);
    Host().SetStatusText(accounting_msg::StatusChoosePeriods());
}

void DatabaseSource::TickYearPeriods() {
    if (!ResetDocumentListIfWanted())
        return;
    // Ticks each row whose text contains "IV" in any case and clears every other row.
    SetPeriodTicks([](const QString& text) { return text.contains(QStringLiteral("IV"), Qt::CaseInsensitive); });
    Host().FocusTabs();
    Host().SetFillEnabled(true);
    Host().SetStatusText(accounting_msg::StatusFillOrEdit());
}

}  // namespace nv
