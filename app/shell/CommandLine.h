#pragma once
// The program's command line: its grammar, and the one text it is read as.
//
//   ""                          interactive start
//   "/f " path                  analyse one report file, show the result
//   "/c " kind " " input output analyse one report file, save the result into
//                               the output folder; kind "xls", "csv" or "pdf"
//                               (the printable report)
//   "/a " id                    interactive start with that taxpayer selected
//   anything else               the path of one report file to open
//
// Switch letters are lower case and followed by exactly one blank. Paths may
// be enclosed in double quotes.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace nv {

struct ParsedCommandLine {
    enum class Kind { Empty, ShowResult, SaveResult, Account, Path };
    // The row of the failure table the "/c " form ran into.
    enum class Failure { None, C1_InputFileName, C2_OutputKind };

    Kind kind = Kind::Empty;
    Failure failure = Failure::None;
    QString Path;                 // "/f " and a plain path: quotes dropped
    uint8_t OutputKind = 0;       // "/c ": 1 xls, 2 csv, 3 pdf
    QString BatchInputFile;       // "/c "
    QString BatchOutputFolder;    // "/c ": ends with "/" (a "\" at its end counts as one)
    QString AccountId;            // "/a "
};

// Parses the trimmed command line.
ParsedCommandLine ParseCommandLine(const QString& commandLine);

// The arguments after the program name as one text: joined by blanks, an
// argument holding a blank (or empty) enclosed in double quotes unless it
// holds double quotes of its own or, as the first argument, starts with a
// switch and its blank (a whole command line handed over as one argument):
// then it is taken as written.
QString CommandLineText(const QStringList& arguments);

}  // namespace nv
