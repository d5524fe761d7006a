#pragma once
// The printed form of a tax report, as HTML that QTextDocument lays out and
// prints (the preview of NV_Cooperation.NVPrinting shows it).
//
// The heading names the form (its КНД and, for the forms the program knows,
// its title), the taxpayer (name, INN, KPP), the year, the period code and
// the correction number. Accounting statements (КНД 0710099) follow as the
// balance sheet and the income statement: one row per line of the form with
// its line code, the balance with its three columns (the reporting date and
// the two year ends before it), the income statement with its two (the
// period and the same period a year before). Every other form is shown as its
// sections in document order: each element a heading, its values as rows of
// name and value.

#include "common/XmlDom.h"

#include <QString>

namespace nv::norvikw {

QString PrintedFormHtml(const XmlDocumentRef& report);

}  // namespace nv::norvikw
