#pragma once
// A worker process of a folder run: keeps one office warm and analyses the
// reports it is sent, one after another, each exactly as a "/c " run of that
// report alone would (same start-up, intake, analysis and output files), and
// answers each with the run's exit status and messages (WorkerProtocol.h).
// It ends when its input ends.

#include <QString>
#include <cstdio>

namespace nv::batch {

// kind: "csv", "xls" or "pdf". Returns the process's exit status.
int RunBatchWorker(const QString& kind, std::FILE* requests, std::FILE* answers);

}  // namespace nv::batch
