// Reports per hour of the shipped financial analysis ("/c csv"):
//   (a) one process per report, as a plain "/c " run does it;
//   (b) the folder run with one job (one warm office);
//   (c) the folder run with one job per core;
//   floor: a minimal UNO client in one resident office that loads a fresh
//          template copy, writes the same cells and stores the two CSV files
//          (no macro), with its time split into load, cell writes, export
//          and close.
//
//   throughput_bench [--reports N] [--single N] [--jobs N] [--quick]
//
// The N reports (default 200) are made from the shipped sample statements
// with varied amounts. (a) runs only the first --single reports (default 10)
// and is scaled to an hour. --quick: 6 reports, 2 single runs (a smoke run).
// No time is asserted; the ratios (b)/floor and (c)/(b) are printed.
#include "CellRecorder.h"
#include "OfficeFloor.h"

#include "common/TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

struct Options {
    int reports = 200;
    int single = 10;
    int jobs = QThread::idealThreadCount();
};

// The shipped statements (form 0710099) with every amount ("Сум..." attributes)
// scaled by a factor of its own per copy, named NO_BUHOTCH_..._vNNN.xml.
QStringList MakeReports(const QString& folder, int count) {
    QStringList samples;
    QDirIterator it(QStringLiteral(BENCH_SAMPLES), {QStringLiteral("NO_BUHOTCH_*.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        samples.append(it.next());
    samples.sort();
    QDir().mkpath(folder);
    static const QRegularExpression amount(QStringLiteral("(Сум[^\\s=]*)=\"(-?\\d+)\""));
    QStringList made;
    for (int i = 0; i < count && !samples.isEmpty(); ++i) {
        const QString& sample = samples[i % samples.size()];
        QFile file(sample);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = nv::FromAnsi(file.readAll());
        const double factor = 0.5 + (i * 37 % 101) / 100.0;
        QString varied;
        qsizetype last = 0;
        for (auto match = amount.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            varied += text.mid(last, m.capturedStart() - last) + m.captured(1) + QStringLiteral("=\"") +
                      QString::number(qRound64(m.captured(2).toDouble() * factor)) + QLatin1Char('"');
            last = m.capturedEnd();
        }
        varied += text.mid(last);
        const QString name = QFileInfo(sample).completeBaseName() + QStringLiteral("_v%1.xml").arg(i, 3, 10, QLatin1Char('0'));
        QFile out(folder + QLatin1Char('/') + name);
        if (out.open(QIODevice::WriteOnly) && out.write(nv::ToAnsi(varied)) > 0)
            made.append(out.fileName());
    }
    return made;
}

double Run(const QStringList& arguments, const QString& temp) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(QStringLiteral(BENCH_PROGRAM), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "failed (%d): NV_Atrevo %s\n", process.exitCode(), qPrintable(arguments.join(QLatin1Char(' '))));
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

void Line(const char* what, int reports, double seconds) {
    if (seconds <= 0) {
        std::printf("%-44s failed\n", what);
        return;
    }
    std::printf("%-44s %4d reports %8.1f s %7.3f s/report %8.0f reports/hour\n", what, reports, seconds, seconds / reports,
                reports / seconds * 3600);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--quick")) {
            options.reports = 6;
            options.single = 2;
        } else if (!std::strcmp(argv[i], "--reports") && hasValue) {
            options.reports = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--single") && hasValue) {
            options.single = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--jobs") && hasValue) {
            options.jobs = std::atoi(argv[++i]);
        } else {
            std::printf("Usage: throughput_bench [--reports N] [--single N] [--jobs N] [--quick]\n"
                        "  Reports per hour of \"/c csv\": one process per report, the folder run with one job and\n"
                        "  with N jobs (default: the cores), and the warm-office floor (load, write, export).\n");
            return std::strcmp(argv[i], "--help") ? 2 : 0;
        }
    }
    options.single = std::min(options.single, options.reports);
    QTemporaryDir temp;
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toUtf8());
    qputenv("ATREVO_PROGRAM_DIR", BENCH_PROGRAM_DIR);
    const QString in = temp.filePath(QStringLiteral("in"));
    const QStringList reports = MakeReports(in, options.reports);
    if (reports.size() != options.reports) {
        std::fprintf(stderr, "could not make %d reports\n", options.reports);
        return 1;
    }
    std::printf("%d reports of the financial analysis, %d cores, %d jobs\n", options.reports, QThread::idealThreadCount(),
                options.jobs);

    // The floor: one resident office, the cells the analysis writes.
    bench::FloorTimes floor;
    double withoutOffice = 0;   // the program's own part: start-up, descriptor, intake, value transfer
    {
        bench::OfficeFloor office;
        const QString templateFile = QStringLiteral(BENCH_PROGRAM_DIR "/FinAnalysis.fods");
        const QString floorOut = temp.filePath(QStringLiteral("floor"));
        QDir().mkpath(floorOut);
        std::vector<std::vector<bench::RecordedCell>> cells;
        QElapsedTimer clock;
        clock.start();
        for (const QString& report : reports)
            cells.push_back(bench::RecordCells(report, temp.filePath(QStringLiteral("recorded"))));
        withoutOffice = clock.nsecsElapsed() / 1e9;
        bench::FloorTimes warmUp;
        office.Run(templateFile, temp.filePath(QStringLiteral("floor.fods")), cells.front(), floorOut, warmUp);
        for (const auto& reportCells : cells)
            office.Run(templateFile, temp.filePath(QStringLiteral("floor.fods")), reportCells, floorOut, floor);
        std::printf("cells written per report: %zu\n", cells.front().size());
    }

    // (a) one process per report.
    double single = 0;
    for (int i = 0; i < options.single && single >= 0; ++i) {
        const double seconds = Run({QStringLiteral("/c"), QStringLiteral("csv"), reports[i], temp.filePath(QStringLiteral("a"))}, tmp);
        single = seconds < 0 ? -1 : single + seconds;
    }
    const double b = Run({QStringLiteral("/c"), QStringLiteral("csv"), in, temp.filePath(QStringLiteral("b")), QStringLiteral("--jobs"),
                          QStringLiteral("1")}, tmp);
    const double c = Run({QStringLiteral("/c"), QStringLiteral("csv"), in, temp.filePath(QStringLiteral("c")), QStringLiteral("--jobs"),
                          QString::number(options.jobs)}, tmp);

    Line("(a) one process per report", options.single, single);
    Line("(b) folder run, 1 job", options.reports, b);
    Line(qPrintable(QStringLiteral("(c) folder run, %1 jobs").arg(options.jobs)), options.reports, c);
    Line("floor: resident office, load+write+export", floor.Reports, floor.Total());
    std::printf("floor per report: load %.3f s, cell writes %.3f s, export %.3f s, close %.3f s\n", floor.Load / floor.Reports,
                floor.Write / floor.Reports, floor.Export / floor.Reports, floor.Close / floor.Reports);
    std::printf("the program's own part without any office (descriptor, intake, transfer): %.3f s/report\n",
                withoutOffice / options.reports);
    if (b > 0 && c > 0 && floor.Total() > 0)
        std::printf("(b) per report / floor per report: %.2f   (c) rate / (b) rate: %.2f\n",
                    (b / options.reports) / (floor.Total() / floor.Reports), b / c);
    return single < 0 || b < 0 || c < 0 ? 1 : 0;
}
