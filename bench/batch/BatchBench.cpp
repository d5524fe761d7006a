// Whole-process time of a batch analysis ("/c csv" on one report) against
// the floor any use of the spreadsheet engine pays: the office converting the
// same template to CSV by itself (soffice --headless --convert-to csv).
//
//   batch_bench [--runs N] [--quick] [--program-dir DIR] [--report FILE]
//
// Each side runs N times (default 7) after one warm-up run; the medians and
// their ratio are printed. --quick makes one timed run of each (smoke runs).
// The floor uses a private office profile that the warm-up has set up; the
// program starts its own office on every run, as it always does, with a
// private profile copied from the seed profile its warm-up run left in the
// benchmark's temporary folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Options {
    int runs = 7;
    bool quick = false;
    QString programDir = QStringLiteral(BENCH_PROGRAM_DIR);
    QString report = QStringLiteral(BENCH_REPORT);
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the command and returns its wall time in seconds; a negative value when it failed.
double TimedRun(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "failed: %s %s\n%s\n", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
                     process.readAll().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e9;
}

QString TemplateOf(const QString& programDir) {
    // The batch template the descriptor names, else the ordinary one.
    QFile descriptor(programDir + QStringLiteral("/DescLoad.xml"));
    if (descriptor.open(QIODevice::ReadOnly)) {
        const QByteArray text = descriptor.readAll();
        for (const char* attribute : {"file_xls_new=\"", "file_xls=\""}) {
            const qsizetype at = text.indexOf(attribute);
            if (at >= 0) {
                const qsizetype start = at + qstrlen(attribute);
                const QString name = QString::fromLatin1(text.mid(start, text.indexOf('"', start) - start));
                if (QFileInfo::exists(programDir + QLatin1Char('/') + name))
                    return programDir + QLatin1Char('/') + name;
            }
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    Options options;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--quick"))
            options.quick = true;
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            options.runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--program-dir") && i + 1 < args.size())
            options.programDir = args[++i];
        else if (args[i] == QLatin1String("--report") && i + 1 < args.size())
            options.report = args[++i];
        else {
            std::printf("Usage: batch_bench [--runs N] [--quick] [--program-dir DIR] [--report FILE]\n"
                        "  Whole-process time of \"/c csv\" on one report against the office's own CSV conversion\n"
                        "  of the template (medians of N runs, default 7; --quick: one run each).\n");
            return args[i] == QLatin1String("--help") ? 0 : 2;
        }
    }
    if (options.quick)
        options.runs = 1;
    const QString templatePath = TemplateOf(options.programDir);
    if (templatePath.isEmpty()) {
        std::fprintf(stderr, "no template found in %s\n", qPrintable(options.programDir));
        return 2;
    }

    QTemporaryDir work;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("TMPDIR"), work.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("NV_REGISTRY_DIR"), work.filePath(QStringLiteral("registry")));
    env.insert(QStringLiteral("ATREVO_PROGRAM_DIR"), options.programDir);
    QDir().mkpath(work.filePath(QStringLiteral("tmp")));

    const QString office = QStringLiteral(BENCH_OFFICE_PROGRAM_DIR "/soffice");
    const QStringList floorArgs = {QStringLiteral("--headless"),
                                   QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("floor-profile")),
                                   QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--outdir"),
                                   work.filePath(QStringLiteral("floor-out")), templatePath};
    const QStringList programArgs = {QStringLiteral("/c"), QStringLiteral("csv"), options.report,
                                     work.filePath(QStringLiteral("out"))};

    // Warm-up: sets up the floor's profile and brings both sides into the page cache.
    if (TimedRun(office, floorArgs, env) < 0 || TimedRun(QStringLiteral(BENCH_PROGRAM), programArgs, env) < 0)
        return 1;
    std::vector<double> floorTimes, programTimes;
    for (int i = 0; i < options.runs; ++i) {
        const double floor = TimedRun(office, floorArgs, env);
        const double program = TimedRun(QStringLiteral(BENCH_PROGRAM), programArgs, env);
        if (floor < 0 || program < 0)
            return 1;
        floorTimes.push_back(floor);
        programTimes.push_back(program);
    }
    const double floorMedian = Median(floorTimes);
    const double programMedian = Median(programTimes);
    std::printf("template:               %s\n", qPrintable(templatePath));
    std::printf("runs:                   %d\n", options.runs);
    std::printf("soffice --convert-to:   median %.3f s\n", floorMedian);
    std::printf("NV_Atrevo /c csv:       median %.3f s\n", programMedian);
    std::printf("ratio:                  %.2f (aim: at most 1.50)\n", programMedian / floorMedian);
    return 0;
}
