#pragma once
// Carrying a document's values from its report into the worksheets of the
// open working copy: setHeader writes the period heading into row 1 of every
// worksheet, setDatas the values its descriptor format lists in "value"
// elements (single values, sums, dynamic rows). Both write into the
// document's Column.
//
// setDatas shows its own descriptor problems (D1, F1) and its warning W1
// through CurrentUi() and returns; every other failure is passed on with the
// source "AtrevoXML:frmMain.setDatas" (setHeader: ".setHeader", a missing
// sheet with the extra text naming it).

#include "app/analysis/AnalysisState.h"
#include "app/descriptor/AnalysisDescriptor.h"
#include "app/intake/clsFileXML.h"

#include <QString>

namespace nv {

class ValueTransfer {
public:
    ValueTransfer(AnalysisState& state, const AnalysisDescriptor& descriptor, Workbook& workbook)
        : state_(state), descriptor_(descriptor), workbook_(workbook) {}

    void setHeader(const clsFileXML& document);
    void setDatas(const clsFileXML& document);

private:
    // The worksheet SheetNames[list - 1], kept as the current worksheet.
    Worksheet& SelectListSheet(int32_t list);

    AnalysisState& state_;
    const AnalysisDescriptor& descriptor_;
    Workbook& workbook_;
};

// Texts of the transfer's messages.
QString DescriptorRowMissingText();                                    // D1
QString TagNotFoundText(const QString& filePath, const QString& path);   // W1
QString BadFilterText();                                               // F1

}  // namespace nv
