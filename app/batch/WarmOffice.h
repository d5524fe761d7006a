#pragma once
// One office kept running across the reports of a batch worker.
//
// Each analysis run gets a KeptApplication: the spreadsheet application it
// expects, except that quitting it only closes the run's workbooks, so the
// office stays warm for the next report. Every report still works on a fresh
// copy of the template, opened and closed by its own run. An office that has
// died (crash, or killed by a call's time limit) is replaced by a new one
// when the next run asks for it.

#include "app/analysis/AnalysisState.h"
#include "app/spreadsheet/SpreadsheetApplication.h"

#include <functional>

namespace nv::batch {

class WarmOffice {
public:
    using Starter = std::function<SpreadsheetApplicationRef(const AnalysisState&)>;
    // starter: how an office is started (default: the program's own way).
    explicit WarmOffice(Starter starter = {});
    ~WarmOffice();   // ends the office

    // The application for one run (AnalysisState::CreateSpreadsheetApplication).
    // Starts the office on first use and after it died; raises what the start raises.
    SpreadsheetApplicationRef ForRun(const AnalysisState& state);

    // How many offices were started so far (1 while the first one lives).
    int Starts() const { return starts_; }

    // Ends the office now (the next run starts a new one).
    void End();

private:
    bool Alive() const;

    Starter starter_;
    SpreadsheetApplicationRef office_;
    int starts_ = 0;
    bool hasProcess_ = false;
};

}  // namespace nv::batch
