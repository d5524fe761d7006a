// The cost of filling cells through the LibreOffice backend (one office for
// the whole benchmark): 200 assignments, half numbers in text, a quarter
// plain text, a quarter numbers, then the workbook's saved state is read
// (which writes what waits). Batched: the product's way, one call into the
// office; Direct: every cell by its own calls.
#include "app/spreadsheet/libreoffice/LoSpreadsheetApplication.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Office {
    QTemporaryDir folder;
    nv::SpreadsheetApplicationRef app;
    nv::WorkbookRef book;
    nv::WorksheetRef sheet;

    explicit Office(bool batched) {
        const QString copy = folder.filePath(QStringLiteral("book.fods"));
        QFile::copy(QStringLiteral(BENCH_TEMPLATE), copy);
        nv::LibreOfficeOptions options;
        options.BatchCellWrites = batched;
        app = nv::StartLibreOfficeCalc(options);
        book = app->Workbooks().Open(copy);
        sheet = book->Worksheets(QStringLiteral("Форма1"));
    }
    ~Office() {
        book->Close();
    }
};

void Fill200Cells(benchmark::State& state) {
    Office office(state.range(0) != 0);
    for (auto _ : state) {
        for (int row = 10; row < 60; ++row) {
            office.sheet->Cells(row, 5) = QStringLiteral("1200000.50");
            office.sheet->Cells(row, 6) = QStringLiteral("054101001");
            office.sheet->Cells(row, 7) = QStringLiteral("ООО \"Ромашка\"");
            office.sheet->Cells(row, 8) = 300.5;
        }
        benchmark::DoNotOptimize(office.book->saved());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(Fill200Cells)->Arg(1)->Arg(0)->ArgName("batched")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
