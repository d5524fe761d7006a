/*
 * Checks the in-memory backend. A MemorySpreadsheetApplication is given workbook content under a
 * path and macros by name, Open hands out that content, and each assignment lands in the sheet's
 * cells map, keyed by row and column. The first test shows that a text-formatted cell keeps
 * leading zeros while a general one turns them into a number, that a missing sheet raises
 * SubscriptOutOfRange, and that a macro's change of active sheet is recorded by SaveAs in Saves.
 * The second runs the table shared with the office backend, with column B of every row formatted
 * as text.
 */
#include "app/spreadsheet/memory/MemorySpreadsheet.h"
#include "common/ErrorInfo.h"

#include "CellAssignmentCases.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <iterator>

using namespace nv;

TEST(MemorySpreadsheet, AssignmentsFollowTheCellFormatAndMissingSheetsRaise9) {
    MemorySpreadsheetApplication app;
    auto content = MemoryWorkbookContent::WithSheets({QStringLiteral("Форма1"), QStringLiteral("Форма2")});
    // Only B4 is text-formatted, so the same digits written to B4 and B5 are stored as text and as
    // a number.
    content.sheets[0].textFormatted.insert({4, 2});
    app.RegisterWorkbook(QStringLiteral("/w/book.fods"), content);
    // Index 1 is the second sheet, Форма2, which the save below must report as active.
    app.RegisterMacro(QStringLiteral("Main"), [](MemoryWorkbook& book) { book.Content().activeSheet = 1; });

    WorkbookRef book = app.Workbooks().Open(QStringLiteral("/w/book.fods"));
    WorksheetRef sheet = book->Worksheets(QStringLiteral("Форма1"));
    sheet->Cells(4, 2) = QStringLiteral("054101001");
    sheet->Cells(5, 2) = QStringLiteral("054101001");
    // This is a reference into the content, so it shows every later assignment without a fresh
    // lookup.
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

// The assignment rule, against the one table all backends share
// (CellAssignmentCases.h).
TEST(MemorySpreadsheet, AssignmentsStoreWhatTheSharedTableSays) {
    MemorySpreadsheetApplication app;
    auto content = MemoryWorkbookContent::WithSheets({QStringLiteral("Правило")});
    // One row per case, from 1 to the table's size, with column B formatted as text as in the
    // office template.
    for (int row = 1; row <= int(std::size(cell_rule::kCases)); ++row)
        content.sheets[0].textFormatted.insert({row, 2});
    app.RegisterWorkbook(QStringLiteral("/w/rule.fods"), content);
    WorkbookRef book = app.Workbooks().Open(QStringLiteral("/w/rule.fods"));
    WorksheetRef sheet = book->Worksheets(QStringLiteral("Правило"));
    const auto& cells = app.ActiveWorkbook()->Content().sheets[0].cells;
    int row = 1;
    for (const cell_rule::Case& c : cell_rule::kCases) {
        sheet->Cells(row, 1) = QString::fromUtf8(c.input);
        sheet->Cells(row, 2) = QString::fromUtf8(c.input);
        const auto general = cells.find({row, 1});
        const auto text = cells.find({row, 2});
        // An empty input leaves no entry at all rather than an empty one; likewise an empty
        // shownAsText below means the text cell must be absent.
        if (c.kind == CellInput::Kind::Empty) {
            EXPECT_EQ(general, cells.end()) << c.input;
        } else {
            ASSERT_NE(general, cells.end()) << c.input;
            EXPECT_EQ(general->second.kind, c.kind) << c.input;
            if (c.kind == CellInput::Kind::Text)
                EXPECT_EQ(general->second.text, QString::fromUtf8(c.shown)) << c.input;
        }
        if (*c.shownAsText == '\0') {
            EXPECT_EQ(text, cells.end()) << c.input;
        } else {
            ASSERT_NE(text, cells.end()) << c.input;
            EXPECT_EQ(text->second.kind, CellInput::Kind::Text) << c.input;
            EXPECT_EQ(text->second.text, QString::fromUtf8(c.shownAsText)) << c.input;
        }
        ++row;
    }
}
