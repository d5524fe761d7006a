#pragma once
// The spreadsheet application on LibreOffice Calc, driven through UNO over a
// private pipe to an office process of its own (OfficeProcess.h).
//
// Workbooks open hidden with their macros allowed. SaveAs writes format 52
// with the "Calc MS Excel 2007 VBA XML" filter, format 6 as CSV of the active
// sheet (comma, windows-1251) and format 45 as an MHTML archive assembled from
// the HTML export. When the application object goes, it ends the office it
// started, unless it was made visible (the user then owns the window). An
// office without windows (headless) cannot be made visible: asking for it
// stores the open workbooks into their own files instead, so the result the
// user was to see is kept there.

#include "app/spreadsheet/SpreadsheetApplication.h"

#include <chrono>
#include <memory>

namespace nv {

struct LibreOfficeOptions {
    // Start without any window; forced when there is no display or no
    // windowing support in the installed office.
    bool Headless = true;
    std::chrono::milliseconds StartTimeout{60000};
    std::chrono::milliseconds LoadTimeout{120000};
    std::chrono::milliseconds MacroTimeout{300000};
    std::chrono::milliseconds SaveTimeout{120000};
    std::chrono::milliseconds CallTimeout{30000};
    // Cell assignments are collected and written by one call into the
    // office (CellBatch.h); off: each cell is written by its own calls.
    bool BatchCellWrites = true;
};

// True when a window can be shown: a display is set and the office has a
// windowing plug-in.
bool OfficeCanShowWindows();

// The process id of the office behind app, -1 when it has ended or app is not
// this backend (tests check that no office is left behind).
long OfficeProcessId(const SpreadsheetApplication& app);

// Starts an office and returns the application; raises a VbError (462) when
// none comes up.
SpreadsheetApplicationRef StartLibreOfficeCalc(const LibreOfficeOptions& options);

}  // namespace nv
