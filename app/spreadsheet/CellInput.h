#pragma once
// How a text assigned to a cell is taken, as a value assignment takes it: a
// formula ("=..."), a number (one "." or "," as the decimal separator, an
// optional sign and exponent, blanks around it ignored), a date (dd.mm.yyyy or
// yyyy-mm-dd) or, failing those, the text itself. A leading apostrophe forces
// text and is dropped. A cell whose number format is text keeps every text as
// it is, but for that apostrophe; the backends apply that rule, since only
// they know the format.

#include <QString>

namespace nv {

struct CellInput {
    enum class Kind { Empty, Text, Number, Date, Formula };
    Kind kind = Kind::Empty;
    QString text;        // Text: the text to store; Formula: the formula
    double number = 0;   // Number; Date: the serial day number (1899-12-30 is 0)
};

CellInput InterpretCellInput(const QString& text);

}  // namespace nv
