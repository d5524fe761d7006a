#pragma once
// The reports of one folder run and where each one's output goes.
//
// A folder gives every NO_*.xml directly in it (letter case ignored), or, with
// recursion, also those of its subfolders; the output of a report found in a
// subfolder goes into the same subfolder below the output folder, so reports
// of the same name in different folders do not overwrite each other. A list
// file names one report per line (blank lines and lines starting with "#" are
// skipped; a relative path is taken from the list file's folder); every
// report's output goes directly into the output folder. A report whose output
// name another report of the run already takes is refused (nothing is
// overwritten). Reports keep the order of the list, or of their names.

#include <QString>
#include <QStringList>
#include <vector>

namespace nv::batch {

struct ReportJob {
    QString Input;          // the report file
    QString OutputFolder;   // ends with "/"
    QString Refusal;        // not empty: the report is not run, for this reason
};

struct CollectOptions {
    bool Recursive = false;
};

// The reports of input (a folder or a list file); outputFolder ends with "/".
// Raises nothing: an unreadable list gives no reports and error is set.
std::vector<ReportJob> CollectReports(const QString& input, const QString& outputFolder, const CollectOptions& options,
                                      QString& error);

}  // namespace nv::batch
