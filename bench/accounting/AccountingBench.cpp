// accounting_bench [--quick] [--taxpayers N] [--keep <folder>]
//
// On a demo database of N taxpayers (default 100,000, ten documents each):
//   - start-up of the database block (components, periods, all taxpayers
//     into the list model);
//   - the time from a search text to the filled taxpayer list, for an INN,
//     a name fragment and all taxpayers, against the plain sqlite3 shell
//     running the same statement (its ".timer" figure: the statement alone);
//   - Jet import: converting nwind.mdb at each opening (an in-memory copy)
//     against opening the converted cache file.
// Medians of five runs are printed with their ratio to the floor; nothing is
// judged.

#include "app/accounting/AccessDialect.h"
#include "app/accounting/DatabaseSource.h"
#include "app/accounting/JetImport.h"
#include "app/accounting/TaxpayerSearch.h"
#include "app/intake/IntakeState.h"
#include "common/Components.h"
#include "common/NVRegistryParams.h"
#include "common/Registry.h"
#include "common/RegistryValue.h"
#include "norvikw/AccountingDatabaseFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

using namespace nv;

namespace {

// Host for DatabaseSource with fixed answers: tab 0, regime 1, fill always off. Status text, busy
// panel and period-control calls do nothing, so only the database work is timed.
class BenchHost : public AccountingHost {
public:
    // The intake state that WindowIntake hands out; it lives as long as the host.
    IntakeState State;
    IntakeState& WindowIntake() override { return State; }
    int SelectedTab() const override { return 0; }
    int SelectedRegime() const override { return 1; }
    void SetStatusText(const QString&) override {}
    void SetFillEnabled(bool) override {}
    bool FillEnabled() const override { return false; }
    void SetPeriodControlsEnabled(bool) override {}
    void ShowBusy(const QString&, int, int) override {}
    void SetBusyProgress(int) override {}
    void HideBusy() override {}
};

// Sorts a copy and takes the element at size/2, the upper middle when the count is even. For five
// runs that is index 2. It needs at least one value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median wall time of runs calls; cpuMs (when given) gets the median
// processor time of this process for them (the machine may be shared).
template <typename F>
double TimeMs(F f, int runs = 5, double* cpuMs = nullptr) {
    // Runs f the given number of times, recording each run's wall time and process processor time
    // in milliseconds.
    std::vector<double> times, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        // std::clock counts processor time of this process, not wall time, so it stays low when
        // the machine is busy with other work.
        const std::clock_t c0 = std::clock();
        t.start();
        f();
        // Nanoseconds to milliseconds.
        times.push_back(t.nsecsElapsed() / 1e6);
        // Clock ticks to milliseconds: ticks divided by CLOCKS_PER_SEC gives seconds, times 1000.
        cpu.push_back(1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC);
    }
    if (cpuMs)
        *cpuMs = Median(cpu);
    return Median(times);
}

// The sqlite3 shell's own time for the statement (".timer on"), and the rows it printed.
std::pair<double, int> ShellTime(const QString& dbFile, const QString& sql) {
    std::vector<double> times;
    int rows = 0;
    // Five separate shell processes, each opening the file anew; the median of their timer figures
    // is the floor.
    for (int i = 0; i < 5; ++i) {
        QProcess shell;
        // The read-only flag keeps the shell from changing the database the benchmark is using.
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), dbFile});
        shell.write(QStringLiteral(".timer on\n%1;\n").arg(sql).toUtf8());
        // Closing stdin lets the shell reach end of input and exit, so waitForFinished can return.
        shell.closeWriteChannel();
        // A shell that runs past two minutes, or is missing, gives -1, which Line prints without a
        // floor column.
        if (!shell.waitForFinished(120000))
            return {-1, 0};
        const QString out = QString::fromUtf8(shell.readAllStandardOutput());
        // The timer prints real time in seconds; it is turned into milliseconds below.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)")).match(out);
        if (!m.hasMatch())
            return {-1, 0};
        times.push_back(m.captured(1).toDouble() * 1000);
        // Newlines in the output minus the timer's own line, taken as one line per result row; the
        // last run's count is kept.
        rows = static_cast<int>(out.count(u'\n')) - 1;
    }
    return {Median(times), rows};
}

// A positive floor prints the ratio ms/floorMs. Zero means the shell timer showed under a
// millisecond. A negative floor, from a failed shell or from start-up, prints no floor.
void Line(const char* what, double ms, double floorMs, int rows) {
    if (floorMs > 0)
        std::printf("%-34s %9.1f ms   sqlite3 %8.1f ms   ratio %5.2f   rows %d\n", what, ms, floorMs, ms / floorMs, rows);
    else if (floorMs == 0)   // below the shell timer's millisecond
        std::printf("%-34s %9.1f ms   sqlite3   < 1 ms              rows %d\n", what, ms, rows);
    else
        std::printf("%-34s %9.1f ms   rows %d\n", what, ms, rows);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int taxpayers = 100000;
    QString keep;
    // Unknown arguments are ignored, and later ones override earlier ones: "--quick --taxpayers
    // 500" gives 500 taxpayers.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--quick"))
            taxpayers = 2000;
        else if (args[i] == QStringLiteral("--taxpayers") && i + 1 < args.size())
            taxpayers = args[++i].toInt();
        else if (args[i] == QStringLiteral("--keep") && i + 1 < args.size())
            keep = args[++i];
    }
    // The temporary folder is removed on exit. With --keep only the database lives elsewhere; the
    // registry and cache stay temporary.
    QTemporaryDir temp;
    const QString folder = keep.isEmpty() ? temp.filePath(QStringLiteral("db")) : keep;
    // Set before any registry or cache use below, so the benchmark writes none of the user's
    // settings.
    qputenv("NV_REGISTRY_DIR", temp.filePath(QStringLiteral("registry")).toUtf8());
    qputenv("XDG_CACHE_HOME", temp.filePath(QStringLiteral("cache")).toUtf8());
    for (const QString& progId : {QStringLiteral("NV_Records.NVDocument"), QStringLiteral("NV_Export.NVExportEngine"),
                                  QStringLiteral("NV_Cooperation.NVCoopKeeper")})
        RegisterComponentClass(progId, QStringLiteral(NORVIKW_LIBRARY), false);
    // Points the product's General DataBasePath value at the benchmark's database folder.
    RegSetValue(HKEY_LOCAL_MACHINE, mNVRegistryParams::kProductBranch + QStringLiteral("\\General"),
                QStringLiteral("DataBasePath"), RegistryValue::FromString(folder));

    try {
        const QString dbFile = QDir(folder).filePath(QStringLiteral("norvik.db"));
        // The demo database is built only when norvik.db is missing, so a reused --keep folder
        // keeps its old size. The counts printed later come from the loaded list, not from
        // --taxpayers.
        if (!QFile::exists(dbFile)) {
            QElapsedTimer t;
            t.start();
            norvikw::AccountingDatabaseFile::Create(folder);
            QStringList samples;
            const QDir plant(QStringLiteral(SAMPLES_DIR "/plant"));
            for (const QString& name : plant.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
                samples << plant.filePath(name);
            // At most the first ten sample XML files, in name order, are used as documents.
            norvikw::AccountingDatabaseFile(folder).AddDemoTaxpayers(taxpayers, samples.mid(0, 10));
            std::printf("demo database: %d taxpayers, made in %.1f s (%s)\n", taxpayers, t.elapsed() / 1000.0,
                        qPrintable(dbFile));
        }

        BenchHost host;
        DatabaseSource source;
        QElapsedTimer t;
        t.start();
        // Any start result other than Ready ends the benchmark with status 1.
        if (source.Start(host) != AccountingStart::Ready) {
            std::fprintf(stderr, "the database block did not start\n");
            return 1;
        }
        // The start-up has no sqlite3 floor, hence -1.
        Line("start-up of the database block", t.nsecsElapsed() / 1e6, -1, source.TaxpayerRows().Count());

        // An INN from the middle of the list, a fragment of one name, everything.
        const TaxpayerRow middle = source.TaxpayerRows().Row(source.TaxpayerRows().Count() / 2);
        // The part of the middle row's text between its first '№' and the next '»', trimmed; the
        // search below puts "№ " back in front.
        const QString fragment = middle.Text.section(u'№', 1).section(u'»', 0, 0).trimmed();
        const struct {
            const char* what;
            QString text;
        } searches[] = {{"search by INN", middle.Inn},
                        {"search by name fragment", QStringLiteral("№ ") + fragment},
                        {"search: all taxpayers", QString()}};
        // Each search is timed in process and then as the same statement, translated to the SQLite
        // dialect, in the shell.
        for (const auto& s : searches) {
            int rows = 0;
            double cpu = 0;
            const double ms = TimeMs(
                [&] {
                    source.SearchTaxpayers(s.text);
                    // Only the row count of the last timed run is reported.
                    rows = source.TaxpayerRows().Count();
                },
                5, &cpu);
            const auto [floorMs, shellRows] = ShellTime(dbFile, TranslateAccessSql(TaxpayerSearchStatement(s.text)));
            (void)shellRows;
            Line(s.what, ms, floorMs, rows);
            std::printf("%-34s %9.1f ms processor time\n", "", cpu);
        }

        const QString jet = QStringLiteral(JET_TEST_DATA "/nwind.mdb");
        if (QFile::exists(jet)) {
            // Each timed run converts the whole file into a fresh in-memory database and drops it.
            const double convert = TimeMs([&] {
                sqlite3* db = nullptr;
                sqlite3_open(":memory:", &db);
                ImportJetFile(jet, db, QStringLiteral("CP1252"));
                sqlite3_close(db);
            });
            // Path of the converted cache that the opening runs read.
            const QString cache = AccountingDb::JetCacheFileFor(jet);
            // Each run configures an AccountingDb for the mdb's folder, then opens the cache
            // read-only and counts the Customers rows.
            const double open = TimeMs([&] {
                AccountingDb db;
                db.SetConnectionString(AccountingDb::ConnectionStringFor(QFileInfo(jet).absolutePath() + u'/'));
                sqlite3* raw = nullptr;
                sqlite3_open_v2(cache.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_exec(raw, "SELECT count(*) FROM Customers", nullptr, nullptr, nullptr);
                sqlite3_close(raw);
            });
            // The divisor is at least 0.001 ms, so an opening time of zero cannot divide by zero.
            std::printf("Jet nwind.mdb (%lld bytes): converting into memory %.1f ms, opening the converted copy %.2f ms, "
                        "ratio %.0f\n",
                        static_cast<long long>(QFileInfo(jet).size()), convert, open, convert / std::max(open, 0.001));
        }
    } catch (const std::exception& e) {
        // Any standard exception from building, starting or searching ends the run with status 1.
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
