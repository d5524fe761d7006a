/*
 * Turns the program's arguments into one command-line text and parses that text into a
 * ParsedCommandLine. ParseCommandLine looks at the first three characters for a switch; for "/c "
 * it reads the output kind, then the input file (quoted or up to the next blank), then the output
 * folder. CommandLineText quotes arguments so that a path holding blanks survives the join and can
 * be split again.
 */
#include "app/shell/CommandLine.h"

namespace nv {

namespace {

// Strips quotes only when the text both starts and ends with one and has at least two characters,
// so a lone '"' is returned as it is.
QString DropEnclosingQuotes(const QString& text) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

// Removes trailing blanks only; tabs and other whitespace stay.
QString TrimEnd(QString text) {
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

}  // namespace

// Because the line is trimmed first, a bare "/f" or "/c" with nothing after it loses its blank,
// does not match a switch and is read as a plain path.
ParsedCommandLine ParseCommandLine(const QString& commandLine) {
    ParsedCommandLine parsed;
    const QString line = commandLine.trimmed();
    if (line.isEmpty())
        return parsed;
    const QString head = line.left(3);
    if (head == QLatin1String("/f ")) {
        parsed.kind = ParsedCommandLine::Kind::ShowResult;
        parsed.Path = DropEnclosingQuotes(line.mid(3));
        return parsed;
    }
    // The account id is taken as written: unlike "/f ", its quotes are kept.
    if (head == QLatin1String("/a ")) {
        parsed.kind = ParsedCommandLine::Kind::Account;
        parsed.AccountId = line.mid(3);
        return parsed;
    }
    if (head != QLatin1String("/c ")) {
        parsed.kind = ParsedCommandLine::Kind::Path;
        parsed.Path = DropEnclosingQuotes(line);
        return parsed;
    }

    // Example: "/c csv /in/r.xml /out" gives OutputKind 2, input "/in/r.xml" and folder "/out/".
    parsed.kind = ParsedCommandLine::Kind::SaveResult;
    QString rest = line.mid(3);
    const QString kind = rest.left(3);
    if (kind == QLatin1String("xls")) {
        parsed.OutputKind = 1;
    } else if (kind == QLatin1String("csv")) {
        parsed.OutputKind = 2;
    } else if (kind == QLatin1String("pdf")) {
        parsed.OutputKind = 3;
    } else {
        parsed.failure = ParsedCommandLine::Failure::C2_OutputKind;
        return parsed;
    }
    // mid(4) skips the three letters of the kind and the one blank after them.
    rest = rest.mid(4);
    if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
        if (close < 0) {
            parsed.failure = ParsedCommandLine::Failure::C1_InputFileName;
            return parsed;
        }
        parsed.BatchInputFile = rest.mid(1, close - 1);
        if (parsed.BatchInputFile.isEmpty()) {   // "" names no file
            parsed.failure = ParsedCommandLine::Failure::C1_InputFileName;
            return parsed;
        }
        // Example: for rest "\"in.xml\"" the closing quote is at 7, the file is "in.xml", and
        // mid(9) is empty, so the folder becomes "./".
        rest = TrimEnd(rest.mid(close + 2));   // the character after the quote is the separating blank
    } else {
        // An unquoted input file needs a blank after it: since the line was trimmed, "/c xls
        // a.xml" with no output folder fails as C1.
        const qsizetype blank = rest.indexOf(QLatin1Char(' '), 1);
        if (blank < 0) {
            parsed.failure = ParsedCommandLine::Failure::C1_InputFileName;
            return parsed;
        }
        parsed.BatchInputFile = rest.left(blank);
        rest = TrimEnd(rest.mid(blank + 1));
    }
    if (rest.startsWith(QLatin1Char('"')))
        rest = rest.mid(1, rest.size() - 2);
    // No output folder at all: the current folder.
    if (rest.isEmpty())
        rest = QStringLiteral("./");
    // A trailing backslash becomes the slash: "C:\out\" gives "C:\out/".
    if (rest.endsWith(QLatin1Char('\\')))
        rest.chop(1);
    if (!rest.endsWith(QLatin1Char('/')))
        rest += QLatin1Char('/');
    parsed.BatchOutputFolder = rest;
    return parsed;
}

// Example: ["/c csv", "/in/my r.xml", "/out"] gives "/c csv \"/in/my r.xml\" /out". The first
// argument is kept as written because it starts with a switch.
QString CommandLineText(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments) {
        // An argument that carries its own quotes, or the first one starting
        // with a switch ("/c csv /in/r.xml /out" from a launcher), is a piece
        // of command line already.
        const bool startsWithSwitch = parts.isEmpty() && (argument.startsWith(QLatin1String("/c ")) ||
                                                          argument.startsWith(QLatin1String("/f ")) ||
                                                          argument.startsWith(QLatin1String("/a ")));
        // An empty argument becomes "\"\"", so it still takes up a position in the joined text.
        if (argument.isEmpty() ||
            (argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('"')) && !startsWithSwitch))
            parts.append(QLatin1Char('"') + argument + QLatin1Char('"'));
        else
            parts.append(argument);
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace nv
