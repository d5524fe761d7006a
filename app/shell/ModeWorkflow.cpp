// The two modes of the window (tab 0 financial analysis, tab 1 risk
// assessment) and the three taxation regimes of the risk tab: each has its
// own descriptor, so a change discards the listed documents after a
// confirmation.
#include "app/intake/ReportIntake.h"
#include "app/shell/AtrevoShell.h"
#include "app/shell/StartupMessages.h"
#include "common/AskYesNo.h"
#include "common/ErrorHandling.h"
#include "common/Ui.h"

#include <QAbstractItemModel>

namespace nv {

namespace {

QString RiskSchemaNotLoaded() {
    return QStringLiteral("Не удалось загрузить файл схемы анализа рисков. Попробуйте переустановить программу");
}

QString RegimeChangeQuestion() {
    return QStringLiteral("При изменении налогоплательщика или режима налогообложения список анализируемых документов "
                          "будет очищен. Продолжить?");
}

bool AnyPeriodTicked(AccountingSource& source) {
    QAbstractItemModel* periods = source.Periods();
    if (!periods)
        return false;
    for (int row = 0; row < periods->rowCount(); ++row)
        if (periods->data(periods->index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
            return true;
    return false;
}

}  // namespace

QString AtrevoShell::ModeSuffix() const {
    if (SSTab1 == 0)
        return QString();
    if (Analysis.Regime.Option2)
        return QStringLiteral("_usn");
    if (Analysis.Regime.Option1)
        return QStringLiteral("_orn");
    return QStringLiteral("_envd");
}

int AtrevoShell::SelectedOption() const {
    if (Analysis.Regime.Option1)
        return 1;
    if (Analysis.Regime.Option2)
        return 2;
    return 3;
}

void AtrevoShell::SetTab(int tab) {
    if (tab == SSTab1)
        return;
    const int previous = SSTab1;
    SSTab1 = tab;
    TabChanged(previous);
}

bool AtrevoShell::CurrentModeHoldsData(int newTab) const {
    if (Accounting && AccountingAvailable && (Accounting->SelectedTaxpayer() >= 0 || AnyPeriodTicked(*Accounting)))
        return true;
    if (newTab == 0 && !Analysis.Regime.Option1)
        return true;
    return Intake.ListView1.Count() > 0;
}

void AtrevoShell::TabChanged(int previousTab) {
    if (TabChangeInProgress)
        return;
    int32_t step = 0;
    try {
        step = 100;
        bool reload = true;
        if (CurrentModeHoldsData(SSTab1)) {
            step = 102;
            res_form = View ? View->AskModeChange() : false;
            if (res_form) {
                step = 104;
                SuppressListEvents = true;
                if (Accounting && AccountingAvailable)
                    Accounting->ResetChoice();
                SuppressListEvents = false;
                Intake.ListView1.Clear();
                Intake.SetCommandStates(false, false, false);
                dbutton4Enabled = false;
                step = 106;
                SelectRegime(1);
                Intake.ClearTaxpayerLabels();
                Intake.TaxpayerFromNextDocument = true;
            } else {
                step = 108;
                TabChangeInProgress = true;
                SSTab1 = previousTab;
                reload = false;
            }
        }
        if (reload) {
            step = 110;
            ReloadDescriptorForMode();
        }
        step = 112;
        StatusText = startup_msg::StatusHint();
        TabChangeInProgress = false;
    } catch (...) {
        const ErrorInfo error = CurrentError(step);
        TabChangeInProgress = false;
        CurrentUi().MsgBox(QString::number(error.Line), mb::OKOnly, QString());
    }
}

void AtrevoShell::ReloadDescriptorForMode() {
    Intake.Mode = SSTab1;
    // A new descriptor means a new, empty collection: the rows go with it.
    Intake.ListView1.Clear();
    ReportIntake intake(Intake);
    const bool loaded = intake.LoadDescriptor(ModeSuffix());
    intake.CommandEnable();
    if (loaded)
        return;
    if (SSTab1 != 0) {
        // Back to tab 0 with the plain descriptor. The list is empty after
        // the failed load, so there is nothing to confirm: asking again (and
        // letting "Отказаться" keep a tab without a descriptor) would leave
        // the window unable to take any report.
        Analysis.Regime = RegimeOptions{};
        SSTab1 = 0;
        Intake.Mode = 0;
        intake.LoadDescriptor(QString());
        intake.CommandEnable();
    }
    CurrentUi().MsgBox(RiskSchemaNotLoaded(), mb::Critical | mb::OKOnly, QString());
}

void AtrevoShell::OptionPressed(int option) {
    if (option == SelectedOption())
        return;
    if (Intake.ListView1.Count() > 0) {
        if (!AskYesNo(RegimeChangeQuestion(), DefaultMessageTitle(), mb::Exclamation))
            return;
        ClearDocumentList();
    }
    SelectRegime(option);
}

void AtrevoShell::SelectRegime(int option) {
    if (option == SelectedOption())
        return;
    Analysis.Regime = RegimeOptions{option == 1, option == 2, option == 3};
    ReloadDescriptorForMode();
}

void AtrevoShell::ClearDocumentList() {
    ReportIntake(Intake).ClearDocumentList();
}

}  // namespace nv
