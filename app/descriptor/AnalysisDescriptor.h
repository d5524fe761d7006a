#pragma once
// The loaded analysis descriptor and the state derived from it.
//
// The main window owns one AnalysisDescriptor (through IntakeState of the
// intake layer). LoadDescriptor(regimeSuffix) reads
// ProgramFolder() + "DescLoad" + regimeSuffix + ".xml" and fills the fields
// below; they are kept until the next load. It never shows a message and
// never throws: false means the descriptor is not usable (DescriptorDom may
// still be set, as the fields written before the failing check stay).
//
// Public state (read by intake, the analysis run and the shell):
//   DescriptorDom    the loaded descriptor (null when the file did not load)
//   TemplatePath     ProgramFolder() + file_xls (matched without regard to case)
//   ColumnBegin      worksheet column of the first document column (1 = A)
//   SheetNames       the template's worksheet names, 0-based ("lists" split at ";")
//   MacroName        macro to run after the transfer ("" = none)
//   DynamicRow       first row of row-less values (0 = none allowed)
//   DynamicStep      row step of row-less values; kept from the previous load
//                    when the descriptor does not name it
//   BatchTemplate    "" interactively; the shell sets "required" for "/f " and
//                    "/c " runs, and the first plain load replaces it by
//                    file_xls_new (or "не найдено")
//   AscendingColumns() program-wide column direction (SortDirection.h)
//
// Lookups on the loaded descriptor:
//   FindPeriod(code)                  desc_load/periods/item[@code="code"]
//   FindFormat(knd, version)          financial analysis: first format with knd and version
//   FindFormat(knd, periodCode, year) risk assessment: first format with knd,
//                                     periodCode in "periods" and year in "years"

#include "common/XmlDom.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace nv {

// One item of the descriptor's period table.
struct DescriptorPeriod {
    XmlNode Item;
    QString Name;      // "name", "" when absent
    QString KeyText;   // "key" as written, "" when absent
};

class AnalysisDescriptor {
public:
    bool LoadDescriptor(const QString& regimeSuffix);

    XmlDocumentRef DescriptorDom;
    QString TemplatePath;
    int32_t ColumnBegin = 0;
    QStringList SheetNames;
    QString MacroName;
    int16_t DynamicRow = 0;
    int16_t DynamicStep = 0;
    QString BatchTemplate;

    bool IsLoaded() const { return DescriptorDom != nullptr; }

    // The first period item whose code equals code; nothing when there is none
    // or no descriptor is loaded.
    std::optional<DescriptorPeriod> FindPeriod(const QString& code) const;

    // Financial-analysis format lookup; the null node when none matches.
    XmlNode FindFormat(const QString& knd, const QString& version) const;

    // Risk-assessment format lookup: "periods" (split at ",") contains
    // periodCode and "years" (split at ",") holds an index n with
    // YearOfIndex(n) == year. Empty lists match nothing.
    XmlNode FindFormat(const QString& knd, const QString& periodCode, int32_t year) const;

    // Every desc_load/format element, in document order.
    QList<XmlNode> Formats() const;
};

}  // namespace nv
