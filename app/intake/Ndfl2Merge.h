#pragma once
// Merging several 2-НДФЛ files of one year into one working copy (risk mode).
//
// Ndfl2SourcePrefix(fileName): the file name up to and including the first
// "_" at or after its 20th character ("" when there is none) - for standard
// names everything up to the underscore after the INN/KPP group, i.e. the
// branch that sent the file.
//
// MergeNdfl2File(mergeFile, copyEncoding, path, furtherEncoding): appends
// the documents of the further file path (from its first "<Документ КНД="
// up to its last "</Файл>") to the
// working copy mergeFile, before the copy's last "</Файл>". The bytes of both
// files are kept as they are (windows-1251), whatever their line ends. The
// new copy is written to a temporary file beside mergeFile and renamed over
// it, so a failure leaves the old copy untouched. Raises an error (and
// changes nothing) when the two files are in different encodings (as the XML
// parser reports them for the loaded documents: copyEncoding and
// furtherEncoding; two names of one encoding are one encoding), when either
// file cannot be read, the further file has no
// "<Документ КНД=" or no "</Файл>" after it, or the copy has no "</Файл>".
// Returns the copy's bytes as they were before the merge, so that a caller
// that cannot use the merged copy can put them back without reading the
// file a second time.

#include <QByteArray>
#include <QString>

namespace nv {

QString Ndfl2SourcePrefix(const QString& fileName);
QByteArray MergeNdfl2File(const QString& mergeFile, const QString& copyEncoding, const QString& path,
                          const QString& furtherEncoding);

}  // namespace nv
