#pragma once
// One analysed document: where it came from, which form, year and period it
// is, the loaded report and the descriptor format element that says how to
// read it. A plain record; intake fills it, the analysis run reads it and
// colFilesXML::Sort assigns Column.
//
// Identity: UniqueKey = KND + "#" + year as written + "#" + period code as
// written ("1151006#2020#34"). The correction number (Utoch) is shown but is
// not part of it.

#include "common/XmlDom.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace nv {

class clsFileXML {
public:
    QString FilePathAndName;   // the file read; for a merged 2-НДФЛ document the working copy
    QString KND;               // form code, e.g. "1151006"
    QString DocName;           // "note" of the descriptor format
    int32_t theYear = 0;       // reporting year
    int32_t PeriodCode = 0;    // period code as a number (34 where intake supplies it)
    QString PeriodName;        // "name" of the descriptor period item, e.g. "I кв"
    QString FormatMNS;         // format version (ВерсФорм, "4.00001" where supplied)
    XmlDocumentRef DataXML;    // the loaded report
    XmlNode nodeDesc;          // the descriptor's format element for this report
    int32_t Column = 0;        // worksheet column from colFilesXML::Sort; 0 = none
    int32_t PeriodKey = 0;     // "key" of the period item; orders periods within a year
    QString UniqueKey;         // identity, see above
    QString Utoch;             // correction number; "" for a primary report
};

using clsFileXMLRef = std::shared_ptr<clsFileXML>;

}  // namespace nv
