#pragma once
// The program's start-up and command line, without any window: the state
// the main window owns (intake, analysis, the shell's own flags) and the
// start-up sequence that ends by acting on the command line — opening a
// report, or running a whole analysis unattended ("/f ", "/c ").
//
// The accounting database is optional: when its block fails (rows D1 to D4)
// the message is shown (printed in unattended runs), filling from the
// database stays disabled and start-up goes on with the descriptor and the
// command line, so batch runs work on machines without it.

#include "app/analysis/AnalysisState.h"
#include "app/intake/IntakeState.h"
#include "app/shell/AccountingSource.h"
#include "app/shell/CommandLine.h"

#include <QString>
#include <functional>

namespace nv {

// How the process ends; a batch user relies on it.
enum class ExitStatus : int {
    Ok = 0,              // done; for "/c " the output files were written
    RunFailed = 1,       // the analysis reported a failure or wrote no output
    BadCommandLine = 2,  // C1, C2
    InputRefused = 3,    // C3, C4
    NoDescriptor = 4,    // S1, S2
    StartupFailed = 5,   // the working folder could not be prepared, or another start-up error
};

class AtrevoShell {
public:
    AtrevoShell();

    // Runs start-up for the command line (the arguments after the program
    // name, as one text). Returns when start-up is over: batch runs are then
    // finished (quit_ set).
    void Startup(const QString& commandLine);

    ExitStatus Status() const { return status_; }

    IntakeState Intake;
    AnalysisState Analysis;

    // Main-window flags.
    bool quit_ = false;
    QString CommandLine;
    bool SuppressListEvents = false;
    bool TabChangeInProgress = true;
    bool AccountingAvailable = false;   // dbutton4 "Заполнить документами из NorvikW"
    QString StatusText;
    QString Caption;

    // The accounting block (connection, product components, database, period
    // list). Default: the product's components must be registered and its
    // database file must exist; the database layer reads the periods.
    std::function<AccountingStart(AtrevoShell&)> StartAccounting;

private:
    void ActOnCommandLine();
    void RunBatch(const ParsedCommandLine& parsed);
    void Fail(const QString& text, int flags, const QString& title, ExitStatus status);
    void ReportAccountingFailure(AccountingStart failure);

    ExitStatus status_ = ExitStatus::Ok;
};

AccountingStart DefaultAccountingStart(AtrevoShell& shell);

}  // namespace nv
