#pragma once
// The one table of what a value assignment stores, which every backend is
// tested against: the office's batched writer (a Basic routine), its direct
// cell-by-cell writer and the in-memory backend must all agree with it.
//
// Each case is assigned to a cell of general format (column A of the sheet
// "Правило" of the test template) and to one formatted as text (column B).

#include "app/spreadsheet/CellInput.h"

namespace cell_rule {

struct Case {
    const char* input;
    nv::CellInput::Kind kind;   // what a general cell holds
    const char* shown;          // how the general cell shows in CSV
    const char* shownAsText;    // what the text cell holds and shows ("" = empty)
};

inline const Case kCases[] = {
    {"150.5", nv::CellInput::Kind::Number, "150.5", "150.5"},
    {"-12", nv::CellInput::Kind::Number, "-12", "-12"},
    {"054101001", nv::CellInput::Kind::Number, "54101001", "054101001"},
    {"15.03.2021", nv::CellInput::Kind::Date, "15.03.2021", "15.03.2021"},
    {"=1+2", nv::CellInput::Kind::Formula, "3", "=1+2"},
    {"ООО Ромашка", nv::CellInput::Kind::Text, "ООО Ромашка", "ООО Ромашка"},
    {"'0012", nv::CellInput::Kind::Text, "0012", "0012"},
    {"", nv::CellInput::Kind::Empty, "", ""},
};

}  // namespace cell_rule
