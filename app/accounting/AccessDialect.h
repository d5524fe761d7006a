#pragma once
// The accounting database's statements are written in Access SQL and kept so
// in the code; TranslateAccessSql rewrites the few Access-only forms they use
// into SQLite's, leaving everything else (and every string literal) as it is:
//
//   a & b                  a || b, each operand taken as '' when it is NULL
//                          (Access's & joins NULL as the empty text)
//   'x' + a + b            'x' || a || b: a chain of + whose operands include a
//                          string literal is a text join (NULL stays NULL, as
//                          Access's + leaves it); a chain of plain columns or
//                          numbers stays an addition
//   [Name]                 "Name" (a bracketed name)
//   s1 ORDER BY x UNION ALL s2 ORDER BY y
//                          s1 UNION ALL s2 ORDER BY y: SQLite orders only the
//                          whole compound; an ORDER BY before UNION [ALL] is
//                          dropped (the last one orders the whole result, as
//                          the accounting product's engine does)
//
// Keywords are matched without regard to case; text inside '...' literals
// (with '' for a quote) and "..." names is never touched.

#include <QString>

namespace nv {

QString TranslateAccessSql(const QString& accessSql);

}  // namespace nv
