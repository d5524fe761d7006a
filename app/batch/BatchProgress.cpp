/*
 * Writes a folder run's progress to the given stream, deciding once at construction whether that
 * stream is a terminal. Update builds the text with Line from the elapsed time, then either
 * rewrites one line in place or prints throttled plain lines. Finish ends a rewritten line.
 */
#include "app/batch/BatchProgress.h"

#include "app/batch/BatchLog.h"

#include <unistd.h>

namespace nv::batch {

namespace {
constexpr qint64 kPlainLineInterval = 5000;   // ms between plain lines
}

BatchProgress::BatchProgress(int total, std::FILE* out)
    : total_(total), out_(out), terminal_(isatty(fileno(out)) != 0) {
    clock_.start();
}

QString BatchProgress::Line(int done, int total, double seconds) {
    QString line = QStringLiteral("%1 из %2 отчётов").arg(done).arg(total);
    if (done > 0 && seconds > 0) {
        // For example, 12 done in 3.5 s gives a rate of about 3.43, then qRound64 of 12342.9 is
        // 12343 per hour, and (200 − 12) / 3.43, about 54.8 s, goes to ClockText.
        const double rate = done / seconds;
        line += QStringLiteral(", %1 в секунду (%2 в час), осталось %3")
                    .arg(rate, 0, 'f', 2)
                    .arg(qRound64(rate * 3600))
                    .arg(ClockText((total - done) / rate));
    }
    return line;
}

void BatchProgress::Update(int done) {
    const qint64 now = clock_.elapsed();
    const QByteArray line = Line(done, total_, now / 1000.0).toUtf8();
    if (terminal_) {
        // A carriage return, then the ANSI erase-to-end-of-line sequence, so a shorter line leaves
        // no tail of the longer one before it.
        std::fprintf(out_, "\r%s\033[K", line.constData());
    } else {
        // Plain lines: one every few seconds, and the last one once.
        if (done == lastDone_ && done == total_)
            return;
        // The first plain line always prints, because lastPrinted_ is still −1; after that, within
        // 5000 ms of the last printed line only the final count gets through.
        if (done < total_ && lastPrinted_ >= 0 && now - lastPrinted_ < kPlainLineInterval)
            return;
        std::fprintf(out_, "%s\n", line.constData());
    }
    lastPrinted_ = now;
    lastDone_ = done;
    std::fflush(out_);
}

void BatchProgress::Finish() {
    // Only when some line was written, so a run with no output gets no blank line.
    if (terminal_ && lastPrinted_ >= 0) {
        std::fputc('\n', out_);
        std::fflush(out_);
    }
}

}  // namespace nv::batch
