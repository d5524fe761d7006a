/*
 * Turns requests and answers into single LF-ended lines of two TAB-separated fields, and back.
 * Percent-encoding keeps TAB and LF out of the fields, so every well-formed line splits into
 * exactly two.
 */
#include "app/batch/WorkerProtocol.h"

#include <QList>

namespace nv::batch {

namespace {

QByteArray Field(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString Text(const QByteArray& field) { return QString::fromUtf8(QByteArray::fromPercentEncoding(field)); }

}  // namespace

QByteArray EncodeRequest(const WorkerRequest& request) {
    return Field(request.Input) + '\t' + Field(request.OutputFolder) + '\n';
}

bool DecodeRequest(const QByteArray& line, WorkerRequest& request) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 2)
        return false;
    request.Input = Text(fields[0]);
    request.OutputFolder = Text(fields[1]);
    // A request without a report file counts as malformed.
    return !request.Input.isEmpty();
}

QByteArray EncodeAnswer(const WorkerAnswer& answer) {
    return QByteArray::number(answer.Status) + '\t' + Field(answer.Reason) + '\n';
}

bool DecodeAnswer(const QByteArray& line, WorkerAnswer& answer) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 2)
        return false;
    bool ok = false;
    answer.Status = fields[0].toInt(&ok);
    answer.Reason = Text(fields[1]);
    // Accepted only when the status parses as an integer; the reason may be empty.
    return ok;
}

}  // namespace nv::batch
