// The command line: the arguments (the input split at NUL bytes) joined as
// the program joins them, then parsed.
#include "FuzzSupport.h"

#include "app/shell/CommandLine.h"

using nv::ParsedCommandLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList arguments;
    for (const QByteArray& argument : fuzz::Bytes(data, size).split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));

    const QString line = nv::CommandLineText(arguments);
    const ParsedCommandLine parsed = nv::ParseCommandLine(line);
    // The raw input as one text, as a launcher may hand it over.
    nv::ParseCommandLine(fuzz::Utf8(data, size));

    if (parsed.kind == ParsedCommandLine::Kind::SaveResult && parsed.failure == ParsedCommandLine::Failure::None) {
        fuzz::Check(parsed.OutputKind >= 1 && parsed.OutputKind <= 3, "an accepted /c line without its kind");
        fuzz::Check(!parsed.BatchInputFile.isEmpty(), "an accepted /c line without its input file");
        fuzz::Check(parsed.BatchOutputFolder.endsWith(u'/'), "an output folder without its closing slash");
    }
    if (parsed.kind != ParsedCommandLine::Kind::SaveResult)
        fuzz::Check(parsed.failure == ParsedCommandLine::Failure::None, "a failure outside the /c form");
    return 0;
}
