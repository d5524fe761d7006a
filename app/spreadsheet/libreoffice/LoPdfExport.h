#pragma once
// The printable report of a workbook: its printed pages as one PDF file,
// through the office's PDF export. What is printed, and how, is the
// workbook's own page setup: the sheets it prints (a sheet marked as not
// printed is left out), their print ranges, repeated heading rows, page
// size, orientation and scaling, and manual page breaks.

#include <com/sun/star/lang/XComponent.hpp>

#include <QString>

namespace nv {

// Writes the pages of document (a spreadsheet) into target and returns
// target. Raises a VbError (1004) when the office writes no file.
QString ExportPrintedPagesAsPdf(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
                                const QString& target);

}  // namespace nv
