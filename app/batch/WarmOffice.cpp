#include "app/batch/WarmOffice.h"

#include "app/analysis/WorkbookGeneration.h"
#include "app/spreadsheet/libreoffice/LoSpreadsheetApplication.h"

namespace nv::batch {

namespace {

// The office as one run sees it: everything goes to the warm office, but
// quitting closes the run's workbooks instead of ending the office.
class KeptApplication : public SpreadsheetApplication {
public:
    explicit KeptApplication(SpreadsheetApplicationRef office) : office_(std::move(office)) {}

    WorkbookCollection& Workbooks() override { return office_->Workbooks(); }
    void Run(const QString& macroName) override { office_->Run(macroName); }
    void SelectSheet(const QString& name) override { office_->SelectSheet(name); }
    bool Visible() const override { return office_->Visible(); }
    // A batch worker's office has no window to show.
    void setVisible(bool) override {}
    void BringToFront() override {}
    void quit() override { office_->Workbooks().Close(); }

private:
    SpreadsheetApplicationRef office_;
};

}  // namespace

WarmOffice::WarmOffice(Starter starter) : starter_(std::move(starter)) {
    if (!starter_)
        starter_ = StartDefaultSpreadsheetApplication;
}

WarmOffice::~WarmOffice() { End(); }

bool WarmOffice::Alive() const {
    // A backend without an office process of its own (tests) is taken as alive.
    return office_ && (!hasProcess_ || OfficeProcessId(*office_) > 0);
}

SpreadsheetApplicationRef WarmOffice::ForRun(const AnalysisState& state) {
    if (!Alive()) {
        End();
        office_ = starter_(state);
        if (!office_)
            return nullptr;
        ++starts_;
        hasProcess_ = OfficeProcessId(*office_) > 0;
    }
    return std::make_shared<KeptApplication>(office_);
}

void WarmOffice::End() {
    if (!office_)
        return;
    try {
        office_->quit();
    } catch (...) {
    }
    office_.reset();
}

}  // namespace nv::batch
