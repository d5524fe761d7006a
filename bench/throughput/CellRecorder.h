#pragma once
// The cells an analysis run writes, recorded instead of written: a
// spreadsheet application that keeps every cell assignment of the run (sheet,
// row, column, text or number) and does nothing else. The floor client
// writes the same cells into the real template.

#include <QString>
#include <vector>

namespace bench {

struct RecordedCell {
    QString Sheet;
    int Row = 0;      // 1-based
    int Column = 0;   // 1-based
    bool IsText = false;
    QString Text;
    double Number = 0;
};

// Runs the program's own "/c csv" analysis of report in this process against
// the recorder and returns the cells it wrote (empty when the run refused it).
std::vector<RecordedCell> RecordCells(const QString& report, const QString& scratchFolder);

}  // namespace bench
