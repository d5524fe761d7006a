#pragma once
// The warm-office floor: a minimal UNO client in one resident office that,
// for each report, loads a fresh copy of the template (hidden, no macro
// run), writes the cells the analysis would write, and stores the two CSV
// files. What it takes per report is the least any use of the office pays;
// the parts (load, cell writes, export, close) are timed separately.

#include "CellRecorder.h"

#include <QString>
#include <memory>
#include <vector>

namespace bench {

struct FloorTimes {
    double Load = 0, Write = 0, Export = 0, Close = 0;   // seconds, summed over the reports
    int Reports = 0;
    double Total() const { return Load + Write + Export + Close; }
};

class OfficeFloor {
public:
    OfficeFloor();
    ~OfficeFloor();
    // One report: template copy at workingCopy, CSV files into outputFolder.
    void Run(const QString& templateFile, const QString& workingCopy, const std::vector<RecordedCell>& cells,
             const QString& outputFolder, FloorTimes& times);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bench
