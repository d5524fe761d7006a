#include "app/spreadsheet/memory/MemorySpreadsheet.h"
#include "common/ErrorInfo.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace nv;

TEST(MemorySpreadsheet, AssignmentsFollowTheCellFormatAndMissingSheetsRaise9) {
    MemorySpreadsheetApplication app;
    auto content = MemoryWorkbookContent::WithSheets({QStringLiteral("Форма1"), QStringLiteral("Форма2")});
    content.sheets[0].textFormatted.insert({4, 2});
    app.RegisterWorkbook(QStringLiteral("/w/book.fods"), content);
    app.RegisterMacro(QStringLiteral("Main"), [](MemoryWorkbook& book) { book.Content().activeSheet = 1; });

    WorkbookRef book = app.Workbooks().Open(QStringLiteral("/w/book.fods"));
    WorksheetRef sheet = book->Worksheets(QStringLiteral("Форма1"));
    sheet->Cells(4, 2) = QStringLiteral("054101001");
    sheet->Cells(5, 2) = QStringLiteral("054101001");
    const auto& cells = app.ActiveWorkbook()->Content().sheets[0].cells;
    EXPECT_EQ(cells.at({4, 2}).kind, CellInput::Kind::Text);
    EXPECT_EQ(cells.at({4, 2}).text, QStringLiteral("054101001"));
    EXPECT_EQ(cells.at({5, 2}).kind, CellInput::Kind::Number);
    // The leading apostrophe is dropped in a text cell too, as the office drops it.
    sheet->Cells(4, 2) = QStringLiteral("'=B2*2");
    EXPECT_EQ(cells.at({4, 2}).kind, CellInput::Kind::Text);
    EXPECT_EQ(cells.at({4, 2}).text, QStringLiteral("=B2*2"));
    EXPECT_FALSE(book->saved());

    try {
        book->Worksheets(QStringLiteral("Форма3"));
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), err::SubscriptOutOfRange);
    }
    app.Run(QStringLiteral("Main"));
    QTemporaryDir out;
    book->SaveAs(out.filePath(QStringLiteral("x_1.csv")), xl::xlCSV, false);
    ASSERT_EQ(app.Saves.size(), 1);
    EXPECT_EQ(app.Saves[0].ActiveSheet, QStringLiteral("Форма2"));
}
