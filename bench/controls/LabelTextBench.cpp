// Time of one paint of DEllipsisLabel (end and path ellipsis) and DLabel, and
// of DLabel's GetTextHeightEx, for captions of 3,000 and 16,000 characters:
// a path of folders, and prose of words. Prints the median and best of the
// runs in milliseconds and the time per 1,000 characters, whose staying flat
// from 3,000 to 16,000 characters shows linear cost.
//
//   controls_bench [--quick] [--runs N]

#include "controls/DEllipsisLabel.h"
#include "controls/DLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Repeats folder names, with years cycling 2000–2024, until at least length characters. It then
// cuts to length − 11 and appends the 11-character file name, so the result is exactly length
// long.
QString Path(int length) {
    QString path;
    for (int i = 0; path.size() < length; ++i)
        path += QStringLiteral("/Отчёты за %1 год").arg(2000 + i % 25);
    return path.left(length - 11) + QStringLiteral("/NO_NDS.xml");
}

// Cycles the twelve words, each followed by a space, then cuts to exactly length characters,
// possibly mid-word.
QString Prose(int length) {
    static const char* const words[] = {"налог", "на", "добавленную", "стоимость", "декларация", "за", "квартал",
                                        "сумма", "к", "уплате", "в", "бюджет"};
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += QString::fromUtf8(words[i % 12]) + QLatin1Char(' ');
    return text.left(length);
}

struct Timing {
    double median = 0;
    double best = 0;
};

// Times each run separately in milliseconds. After sorting, the median is the element at size/2
// (the upper middle for an even count) and best is the smallest. It needs runs ≥ 1, which main
// ensures.
Timing Measure(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// The per-1000 figure is median × 1000 / length; 6 ms at 3000 characters prints 2 ms.
void Report(const char* what, int length, const Timing& t) {
    std::printf("%-34s %6d chars  median %9.3f ms  best %9.3f ms  %7.3f ms per 1000 chars\n", what, length, t.median,
                t.best, t.median * 1000.0 / length);
}

// Renders into an offscreen image of the widget's size, so the paint path is timed without showing
// a window.
void Paint(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    int runs = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // A non-numeric or zero value from atoi is raised to 1, so Measure always has a
            // sample.
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    // --quick wins over --runs whatever their order.
    if (quick)
        runs = 1;
    // The application object must exist before any widget is constructed below.
    QApplication app(argc, argv);

    for (int length : {3000, 16000}) {
        vx::DEllipsisLabel ellipsis;
        // A 21-pixel-high strip holds one line, so the long caption has to be elided.
        ellipsis.resize(400, 21);
        ellipsis.SetCaption(Path(length));
        ellipsis.SetEllipsis(vx::eltEndEllipsis);
        Report("DEllipsisLabel paint, end", length, Measure(runs, [&] { Paint(ellipsis); }));
        ellipsis.SetEllipsis(vx::eltPathEllipsis);
        Report("DEllipsisLabel paint, path", length, Measure(runs, [&] { Paint(ellipsis); }));

        vx::DLabel label;
        label.resize(400, 300);
        label.SetCaption(Prose(length));
        Report("DLabel paint, 400 px wide", length, Measure(runs, [&] { Paint(label); }));
        // The text is built once outside the timed lambda, so only GetTextHeightEx is measured.
        const QString prose = Prose(length);
        Report("DLabel GetTextHeightEx, one line", length,
               Measure(runs, [&] { label.GetTextHeightEx(prose, 1'000'000'000); }));
    }
    return 0;
}
