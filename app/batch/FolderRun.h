#pragma once
// A "/c " run over a folder or a list of reports: every report gives the
// same output files as its own "/c " run would. The reports are spread over
// worker processes of this program (BatchWorker.h), each with one office kept
// warm from report to report; a report's failure (refused, office crash,
// macro error, time-out, even a worker that dies) fails only that report, and
// the rest go on. Progress goes to standard error, then a summary; the log
// "<output>/batch-log.csv" lists every report (BatchLog.h).
//
// Exit status: 0 every report done; 1 at least one report failed; 3 none
// failed but at least one was refused, or no report was found; 5 the output
// folder or its log could not be written, or no worker could start.

#include "app/batch/ReportCollection.h"

#include <QString>

namespace nv::batch {

struct FolderRunOptions {
    QString Kind;            // "csv", "xls" or "pdf"
    QString Input;           // folder or list file
    QString OutputFolder;    // ends with "/"
    int Jobs = 0;            // worker processes; 0: one per processor core
    bool Recursive = false;
    QString WorkerProgram;   // the executable started as worker; empty: this program
};

int RunFolder(const FolderRunOptions& options);

}  // namespace nv::batch
