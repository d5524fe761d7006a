#pragma once
// Progress of a folder run on standard error: reports done of total, the
// rate and the time left. On a terminal one line is rewritten in place; when
// standard error is not a terminal, plain lines are written, at most one
// every few seconds (and the last one).

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

namespace nv::batch {

class BatchProgress {
public:
    BatchProgress(int total, std::FILE* out);
    void Update(int done);
    void Finish();   // ends the rewritten line on a terminal
    double Seconds() const { return clock_.elapsed() / 1000.0; }

    // "12 из 200 отчётов, 3.4 в секунду (12240 в час), осталось 0:00:55"
    static QString Line(int done, int total, double seconds);

private:
    int total_;
    std::FILE* out_;
    bool terminal_;
    QElapsedTimer clock_;
    qint64 lastPrinted_ = -1;
    int lastDone_ = -1;
};

}  // namespace nv::batch
