// FillFromDatabase: the chosen taxpayer's filed documents of the wanted forms
// and periods, exported by the accounting product into a fresh folder and
// taken into the document list through the quiet intake.

#include "app/accounting/AccountingMessages.h"
#include "app/accounting/AccountingStatements.h"
#include "app/accounting/DatabaseSource.h"
#include "app/descriptor/FormCodeList.h"
#include "app/intake/IntakeState.h"
#include "app/intake/ReportIntake.h"
#include "common/ErrorInfo.h"
#include "common/NVFiles.h"
#include "common/NVTempFolderKeeper.h"
#include "common/Ui.h"

namespace nv {

namespace {

// The exported files the analysis never takes: the simplified statements.
bool IsLeftOutOfFill(const QString& path) {
    // Upper-casing both sides makes the match ignore case.
    const QString upper = path.toUpper();
    return upper.contains(QStringLiteral("NO_BUHAZ")) || upper.contains(QStringLiteral("NO_BUHPZ")) ||
           upper.contains(QStringLiteral("NO_BUHZSHP"));
}

void ShowError(const QString& text) {
    CurrentUi().MsgBox(text, mb::Critical | mb::OKOnly, DefaultMessageTitle());
}

}  // namespace

// Each phase sets step before it runs, so the catch can name the phase that failed in FillFailed.
// A missing taxpayer or period ends the run early with a message. The connection is opened only
// from phase 8 on, so the early exits need no cleanup.
void DatabaseSource::FillFromDatabase() {
    AccountingHost& host = Host();
    IntakeState& intake = host.WindowIntake();
    int step = 1;
    try {
        // 1.
        intake.SetCommandStates(false, false, intake.PreviewEnabled());
        intake.TaxpayerFromNextDocument = true;
        host.FocusTabs();
        // 2.
        step = 2;
        // Creates fresh components for each fill, replacing those that Start created.
        document_ = CreateObject(QStringLiteral("NV_Records.NVDocument"));
        exportEngine_ = CreateObject(QStringLiteral("NV_Export.NVExportEngine"));
        SetProperty(exportEngine_.get(), "silentmode", true);
        try {
            SetProperty(exportEngine_.get(), "ForFinan", true);
        } catch (...) {
            // An engine without ForFinan exports all the same.
        }
        // 3. The previous folder goes first, with everything in it.
        step = 3;
        ExportFolder.reset();
        // The new keeper's folder receives this run's exports and stays until the next fill or the
        // source's end.
        ExportFolder = std::make_shared<NVTempFolderKeeper>();
        const QString folder = ExportFolder->FolderName();
        // 4.
        step = 4;
        // selected_ is -1 whenever a search found anything other than exactly one row and nothing
        // was clicked since.
        if (selected_ < 0 || selected_ >= taxpayers_.Count()) {
            ShowError(accounting_msg::ChooseTaxpayer());
            return;
        }
        // 5.
        step = 5;
        QString periodIds;
        bool anyTicked = false;
        // Collects time_ids with a trailing comma. For example, ticked 2021 quarters 13 and 14
        // give "2021013,2021014,", and phase 10 removes the final comma.
        for (int r = 0; r < periods_.Count(); ++r) {
            if (periods_.At(r).Ticked) {
                periodIds += QString::number(periods_.At(r).TimeId) + u',';
                anyTicked = true;
            }
        }
        // 6.
        step = 6;
        // Tab 0 is the period tab. Any other tab ignores the ticks and takes the fixed quarters in
        // phase 9.
        const bool riskTab = host.SelectedTab() != 0;
        if (!riskTab && !anyTicked) {
            ShowError(accounting_msg::ChooseOnePeriod());
            return;
        }
        // 7.
        step = 7;
        host.ShowBusy(accounting_msg::SelectingDocuments(), 0, 1);
        host.SetBusyProgress(0);
        bool idIsNumber = false;
        // AccountId holds the stream id from the search. Text that is not a number raises
        // TypeMismatch, which the catch reports as phase 7.
        const int32_t streamId = taxpayers_.Row(selected_).AccountId.toInt(&idIsNumber);
        if (!idIsNumber)
            RaiseError(err::TypeMismatch, QStringLiteral("Type mismatch"));
        // 8.
        step = 8;
        // Opens only when State() is 0, as every operation leaves it.
        if (AccountingDb_.State() == 0)
            AccountingDb_.Open();
        // Every way out of the run below leaves the connection closed and the
        // wait panel hidden.
        struct Cleanup {
            DatabaseSource& source;
            AccountingHost& host;
            bool active = true;
            ~Cleanup() {
                if (active) {
                    source.AccountingDb_.Close();
                    host.HideBusy();
                }
            }
        } cleanup{*this, host};
        // 9.
        step = 9;
        QString formCodes;
        if (riskTab) {
            // The risk tab replaces any ticked ids with every quarter id read from the database.
            periodIds.clear();
            Recordset rows = AccountingDb_.Execute(accounting_sql::RiskPeriodIds());
            for (; !rows.IsEOF(); rows.MoveNext())
                periodIds += rows.Text(0) + u',';
            const int regime = host.SelectedRegime();
            // Regime 2 gives form list 2, regime 3 gives list 3, and any other regime gives list
            // 1.
            formCodes = FormCodeList(static_cast<uint8_t>(regime == 2 ? 2 : regime == 3 ? 3 : 1));
        } else {
            formCodes = FormCodeList(0);
        }
        // 10.
        step = 10;
        // Removes the trailing comma; chop on an empty string leaves it empty.
        periodIds.chop(1);
        // 11.
        step = 11;
        QString taxpayerIds;
        {
            Recordset stream = AccountingDb_.Execute(accounting_sql::StreamPersonAndOffice(QString::number(streamId)));
            if (stream.IsEOF()) {
                ShowError(accounting_msg::QueryStreamFailed());
                return;
            }
            const QString personId = stream.Text(0);
            const QString taxOfficeId = stream.Text(1);
            if (personId.isEmpty() || taxOfficeId.isEmpty()) {
                ShowError(accounting_msg::QueryStreamEmpty());
                return;
            }
            Recordset person = AccountingDb_.Execute(accounting_sql::PersonType(personId));
            if (person.IsEOF()) {
                ShowError(accounting_msg::QueryPersonFailed());
                return;
            }
            const QString type = person.Text(0);
            if (type.isEmpty()) {
                ShowError(accounting_msg::QueryPersonEmpty());
                return;
            }
            // Compares as a number, so "2" and "2.0" both count as a legal person. A legal person
            // takes every type 1 and type 2 stream of its INN; any other person takes only the
            // chosen stream.
            if (type.toDouble() != 2) {
                taxpayerIds = QString::number(streamId);
            } else {
                Recordset streams =
                    AccountingDb_.Execute(accounting_sql::StreamsOfLegalPerson(taxpayers_.Row(selected_).Inn));
                if (streams.IsEOF()) {
                    ShowError(accounting_msg::QueryStreamsFailed());
                    return;
                }
                QStringList ids;
                for (; !streams.IsEOF(); streams.MoveNext())
                    ids << streams.Text(0);
                taxpayerIds = ids.join(u',');
                // Uses "0" so the taxpayer_id in (...) list never stays empty.
                if (taxpayerIds.isEmpty())
                    taxpayerIds = QStringLiteral("0");
            }
        }
        // 12.
        step = 12;
        QStringList branchIds;
        for (Recordset branches = AccountingDb_.Execute(accounting_sql::BranchPersons()); !branches.IsEOF();
             branches.MoveNext())
            branchIds << branches.Text(0);
        // Uses "0" when there are no branches, keeping the not in (...) list non-empty.
        const QString branchList = branchIds.isEmpty() ? QStringLiteral("0") : branchIds.join(u',');
        // 13.
        step = 13;
        Recordset documents =
            AccountingDb_.Execute(accounting_sql::Documents(branchList, formCodes, periodIds, taxpayerIds));
        // 14.
        step = 14;
        // The count sets the progress range, with at least 1 so the range is never zero.
        const int count = documents.RecordCount();
        if (count > 0)
            documents.MoveFirst();
        host.ShowBusy(accounting_msg::SelectingDocuments(), 0, count > 0 ? count : 1);
        // 15.
        step = 15;
        bool anyDocument = false;
        for (int k = 0; !documents.IsEOF(); documents.MoveNext(), ++k) {
            host.SetBusyProgress(k);
            ComponentRef document = CreateObject(QStringLiteral("NV_Records.NVDocument"));
            CallMember(document.get(), "SetID", {documents.Fields(0)});
            // A document that reports ispfrmaster is exported together with the list that
            // getpfrenddocs returns; any other document is exported alone.
            if (GetProperty(document.get(), "ispfrmaster").toBool()) {
                const QVariant family = CallMember(document.get(), "getpfrenddocs");
                CallMember(exportEngine_.get(), "ExportDocuments", {family, folder});
            } else {
                CallMember(exportEngine_.get(), "ExportDocument",
                           {QVariant::fromValue<QObject*>(document.get()), folder});
            }
            anyDocument = true;
        }
        // 16.
        step = 16;
        // Closes once the rows are read. Cleanup closes it again only on the paths where it is
        // still active.
        if (AccountingDb_.State() == 1)
            AccountingDb_.Close();
        // With no document found, the guard is disarmed and the panel hidden before the
        // information box, so the box does not wait behind the busy panel.
        if (!anyDocument) {
            // 18.
            step = 18;
            cleanup.active = false;
            host.HideBusy();
            CurrentUi().MsgBox(accounting_msg::NoDocumentsFound(), mb::Information | mb::OKOnly, DefaultMessageTitle());
            return;
        }
        // 17.
        step = 17;
        const QStringList files = mNVFiles::CollectFileNamesInFolder(folder, QStringLiteral("*.xml"), false, true);
        // Clears the list before the files are taken in. Simplified statements are skipped, and
        // sorting runs once after every file is added.
        intake.ListView1.Clear();
        intake.ReplaceDocuments();
        ReportIntake reportIntake(intake);
        for (const QString& path : files)
            if (!IsLeftOutOfFill(path))
                reportIntake.FileAddToList(path, true);
        reportIntake.SortDocumentList();
        cleanup.active = false;
        host.HideBusy();
        reportIntake.CommandEnable();
        host.SetStatusText(accounting_msg::StatusRunOrEdit());
    } catch (...) {
        // Captures the error with the step reached before closing and hiding, and the message
        // shows both.
        const ErrorInfo error = CurrentError(step);
        AccountingDb_.Close();
        host.HideBusy();
        ShowError(accounting_msg::FillFailed(step, error.Description));
    }
}

}  // namespace nv
