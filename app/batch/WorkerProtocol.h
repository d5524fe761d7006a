#pragma once
// The lines a folder run and its worker processes exchange over the
// worker's standard input and output, one line per report:
//
//   to the worker:   <report file> TAB <output folder> LF
//   from the worker: <exit status of the report's run> TAB <reason> LF
//
// Each field is percent-encoded (UTF-8 of the text; a file name read from a
// folder stays what it is, whatever characters it holds).

#include <QByteArray>
#include <QString>

namespace nv::batch {

struct WorkerRequest {
    QString Input;
    QString OutputFolder;
};

struct WorkerAnswer {
    int Status = -1;   // the exit status a single "/c " run of the report would have had
    QString Reason;    // the messages of the run, empty when it succeeded quietly
};

QByteArray EncodeRequest(const WorkerRequest& request);
bool DecodeRequest(const QByteArray& line, WorkerRequest& request);   // line without its LF
QByteArray EncodeAnswer(const WorkerAnswer& answer);
bool DecodeAnswer(const QByteArray& line, WorkerAnswer& answer);

}  // namespace nv::batch
