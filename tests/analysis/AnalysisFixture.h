/*
 * Helpers for analysis tests. ParseXml turns text into a DOM and records a failure with the
 * parser's reason. MakeDocument wraps a report body in a Файл/Документ envelope and the value
 * elements in a desc_load/format descriptor of KND 1151006, and sets the column, year, period and
 * file path. TransferFixture registers a two-sheet in-memory workbook, opens it, names the same
 * sheets in the descriptor and sets a C-locale state. Cell and Number read back what a test wrote
 * into the active workbook.
 */
#pragma once
// Builds documents, descriptors and an in-memory workbook for analysis tests.

#include "app/analysis/AnalysisState.h"
#include "app/descriptor/AnalysisDescriptor.h"
#include "app/intake/clsFileXML.h"
#include "app/spreadsheet/memory/MemorySpreadsheet.h"
#include "tests/support/ScriptedUi.h"
#include "common/XmlDom.h"

#include <gtest/gtest.h>

// Uses EXPECT, not ASSERT, so a parse failure is recorded and the caller still gets the empty
// reference.
inline nv::XmlDocumentRef ParseXml(const QString& text) {
    nv::XmlParseError error;
    auto doc = nv::XmlDocument::LoadBytes(text.toUtf8(), &error);
    EXPECT_TRUE(doc) << error.Reason.toStdString();
    return doc;
}

// A document of year/period whose descriptor format holds valueElements.
inline nv::clsFileXMLRef MakeDocument(const QString& reportBody, const QString& valueElements, int32_t column,
                                      int32_t year = 2021, const QString& periodName = QStringLiteral("9 месяцев")) {
    auto document = std::make_shared<nv::clsFileXML>();
    document->DataXML = ParseXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Файл><Документ>") +
                                 reportBody + QStringLiteral("</Документ></Файл>"));
    auto descriptor = ParseXml(QStringLiteral("<desc_load><format knd=\"1151006\">") + valueElements +
                               QStringLiteral("</format></desc_load>"));
    // nodeDesc is the format element itself, not the descriptor's root.
    document->nodeDesc = descriptor->SelectSingleNode(QStringLiteral("desc_load/format"));
    document->Column = column;
    document->theYear = year;
    document->PeriodName = periodName;
    document->FilePathAndName = QStringLiteral("/reports/NO_TEST.xml");
    return document;
}

class TransferFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The workbook is registered under the same path that Open uses on the next line.
        app.RegisterWorkbook(QStringLiteral("/w/copy.fods"),
                             nv::MemoryWorkbookContent::WithSheets({QStringLiteral("Форма1"), QStringLiteral("Форма2")}));
        book = app.Workbooks().Open(QStringLiteral("/w/copy.fods"));
        descriptor.SheetNames = {QStringLiteral("Форма1"), QStringLiteral("Форма2")};
        // A C locale with a dot decimal point, so a value such as "1.5" is read as one and a half.
        state.NumberLocale = QLocale::c();
        state.DecimalPointIsDot = true;
    }

    // sheet indexes the workbook's sheets from 0; a cell is looked up by its {row, column} key,
    // and one that was never written gives nullptr.
    const nv::MemoryCell* Cell(int sheet, int row, int column) const {
        const auto& cells = app.ActiveWorkbook()->Content().sheets[sheet].cells;
        auto it = cells.find({row, column});
        return it == cells.end() ? nullptr : &it->second;
    }
    // An absent cell reads as -1.
    double Number(int sheet, int row, int column) const {
        const nv::MemoryCell* cell = Cell(sheet, row, column);
        return cell ? cell->number : -1;
    }

    nv::ScriptedUi ui;
    nv::ScopedUi scope{ui};
    nv::MemorySpreadsheetApplication app;
    nv::WorkbookRef book;
    nv::AnalysisDescriptor descriptor;
    nv::AnalysisState state;
};
