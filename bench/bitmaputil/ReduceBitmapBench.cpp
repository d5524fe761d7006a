// Throughput of ReduceBitmap on a generated text page against the
// pixel-by-pixel reference, OpenCV's area resize, and one read of the packed
// source (the memory floor).
//
//   bitmaputil_bench [--quick] [--runs N]
//
// Prints median and best wall times, source megapixels per second, and the
// ratios against the targets (factors 4 and 8: at least 10x OpenCV with
// unpacking and within 2x of the memory floor; factor 2: at least 3x OpenCV;
// fractional: at least 5x the per-pixel reference).
//
// --quick uses a 2000 x 1400 page so the whole program runs in a second or two.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "KernelDispatch.h"
#include "NVQutils.h"
#include "ReferenceReduceBitmap.h"
#include "TextPage.h"

namespace {

// The default is a 20000 x 14000 page. The slow per-pixel reference gets fewer runs, and the short
// NVQutils and floor timings get more.
struct Options {
    int32_t width = 20000;
    int32_t height = 14000;
    int runs = 5;
    int referenceRuns = 3;
    int fastRuns = 15;  // NVQutils and the memory floor: short and noisy
};

// "--runs N" sets runs to at least 1, lowers referenceRuns to min(current, N) and raises fastRuns
// to max(current, N). "--runs 2" gives 2, 2, 15; "--runs 30" gives 30, 3, 30. An earlier "--runs
// 1" leaves referenceRuns at 1 for later ones. Any other argument prints usage and exits: 0 for
// --help, 2 otherwise.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            options.width = 2000;
            options.height = 1400;
        } else if (argument == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
            options.referenceRuns = std::min(options.referenceRuns, options.runs);
            options.fastRuns = std::max(options.fastRuns, options.runs);
        } else {
            std::fprintf(argument == "--help" ? stdout : stderr, "usage: %s [--quick] [--runs N]\n", argv[0]);
            std::exit(argument == "--help" ? 0 : 2);
        }
    }
    return options;
}

struct Timing {
    double median = 0;  // wall time, milliseconds
    double best = 0;
};

// Wall times of `runs` calls, after one untimed call.
Timing Measure(int runs, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// A zeroed 8-bit, 256-colour header and pixel buffer. Rows are padded to a multiple of 4 bytes, so
// width 1001 gives stride 1004.
struct Destination {
    Destination(int32_t width, int32_t height) {
        std::memset(&header, 0, sizeof header);
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biClrUsed = 256;
        stride = (int64_t(width) + 3) / 4 * 4;
        // The buffer holds stride times the absolute height, so a negative height still gets its
        // rows.
        bits.assign(size_t(stride * std::abs(height)), 0);
    }
    BITMAPINFOHEADER header;
    int64_t stride;
    std::vector<uint8_t> bits;
};

// 1-bit rows to 0/255 bytes, the form OpenCV works on.
void Unpack(const TextPage& page, cv::Mat& out) {
    // Maps each byte to eight bytes of 0 or 0xFF, most significant bit first into the lowest byte
    // on a little-endian machine: 0x80 gives 255 followed by seven zeros.
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> t{};
        for (unsigned v = 0; v < 256; ++v)
            for (unsigned p = 0; p < 8; ++p)
                if (v & (0x80u >> p)) t[v] |= uint64_t(0xFF) << (8 * p);
        return t;
    }();
    const int32_t width = page.header.biWidth;
    for (int y = 0; y < out.rows; ++y) {
        const uint8_t* source = page.bits.data() + int64_t(y) * page.stride;
        uint8_t* target = out.ptr<uint8_t>(y);
        // Whole source bytes are expanded eight pixels at a time through the table. For width
        // 2003, 250 bytes cover 2000 pixels and the last 3 are done bit by bit.
        const int32_t wholeBytes = width / 8;
        for (int32_t i = 0; i < wholeBytes; ++i) std::memcpy(target + 8 * i, &table[source[i]], 8);
        for (int32_t x = wholeBytes * 8; x < width; ++x) target[x] = (source[x / 8] & (0x80u >> (x % 8))) ? 255 : 0;
    }
}

// One read of every byte of the packed source.
uint64_t ReadOnce(const std::vector<uint8_t>& bytes) {
    // Four separate sums let the additions proceed without waiting on each other; words are read
    // with memcpy, so no alignment is assumed.
    const size_t words = bytes.size() / 8;
    uint64_t sums[4] = {0, 0, 0, 0};
    const uint8_t* p = bytes.data();
    size_t i = 0;
    for (; i + 4 <= words; i += 4)
        for (int k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, p + 8 * (i + k), 8);
            sums[k] += word;
        }
    for (; i < words; ++i) {
        uint64_t word;
        std::memcpy(&word, p + 8 * i, 8);
        sums[0] += word;
    }
    // XOR ties the result to all four sums, so none of the reads can be dropped.
    return sums[0] ^ sums[1] ^ sums[2] ^ sums[3];
}

struct Case {
    const char* name;
    int32_t destinationWidth, destinationHeight;
    // Which target applies: 10x OpenCV and 2x floor (factor 4 and 8), 3x
    // OpenCV (factor 2), 5x reference (fractional).
    enum Goal { kHalving, kIntegerLarge, kFractional } goal;
};

// Pixels over milliseconds times 1e6 is gigapixels per second: 280 million pixels in 28 ms gives
// 10.
double Gpx(double sourcePixels, double ms) { return sourcePixels / (ms * 1e6); }

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    const TextPage page = MakeTextPage(options.width, options.height);
    const double pixels = double(options.width) * double(options.height);
    std::printf("source: %d x %d, 1 bit, %.1f MB packed, %.1f%% set\n", options.width, options.height,
                double(page.bits.size()) / 1e6, 100 * page.setFraction);
    std::printf("OpenCV %s, %d thread(s); NVQutils single-threaded; median of %d runs (reference %d, "
                "NVQutils and memory floor %d)\n",
                CV_VERSION, cv::getNumThreads(), options.runs, options.referenceRuns, options.fastRuns);
    // Linux only; where the file is missing the line is skipped.
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        char text[64] = {};
        if (std::fgets(text, sizeof text, load)) std::printf("load average at start: %s", text);
        std::fclose(load);
    }

    // Results go into a volatile sink so the compiler cannot drop the timed reads.
    volatile uint64_t sink = 0;
    const Timing floor = Measure(options.fastRuns, [&] { sink = sink + ReadOnce(page.bits); });
    std::printf("memory floor (one read of the packed source): %.2f ms, %.1f GB/s (best %.2f ms)\n\n",
                floor.median, double(page.bits.size()) / (floor.median * 1e6), floor.best);

    // Unpacked once and reused by every case; its time is added to each OpenCV resize to get the
    // OpenCV figure.
    cv::Mat unpacked(options.height, options.width, CV_8UC1);
    const Timing unpack = Measure(options.runs, [&] { Unpack(page, unpacked); });
    const double unpackMs = unpack.median;

    // Scales the fractional targets with the page: 1 by default, 0.1 with --quick, so 3000 x 2100
    // becomes 300 x 210.
    const double fx = options.width / 20000.0, fy = options.height / 14000.0;
    const std::vector<Case> cases = {
        {"factor 2", options.width / 2, options.height / 2, Case::kHalving},
        {"factor 4", options.width / 4, options.height / 4, Case::kIntegerLarge},
        {"factor 8", options.width / 8, options.height / 8, Case::kIntegerLarge},
        {"20000x14000->3000x2100", int32_t(3000 * fx), int32_t(2100 * fy), Case::kFractional},
        // 1200 dpi to 96 dpi, a common use.
        {"20000x14000->1600x1120", int32_t(1600 * fx), int32_t(1120 * fy), Case::kFractional},
    };
    const std::vector<nvq::KernelLevel> levels = nvq::SupportedKernelLevels();

    std::printf("%-24s %-22s %10s %9s %9s\n", "case", "implementation", "median ms", "Gpx/s", "best ms");
    bool allMet = true;
    for (const Case& c : cases) {
        // The reference output is also the picture each NVQutils level must match byte for byte.
        Destination reference(c.destinationWidth, c.destinationHeight);
        const Timing referenceTime = Measure(options.referenceRuns, [&] {
            ReferenceReduceBitmap(&reference.header, reference.bits.data(), &page.header, page.bits.data());
        });
        const double referenceMs = referenceTime.median;
        cv::Mat resized;
        const cv::Size size(c.destinationWidth, c.destinationHeight);
        const Timing resize =
            Measure(options.runs, [&] { cv::resize(unpacked, resized, size, 0, 0, cv::INTER_AREA); });
        const double resizeMs = resize.median;
        const double openCvMs = resizeMs + unpackMs;

        auto line = [&](const std::string& what, double ms, double best) {
            std::printf("%-24s %-22s %10.2f %9.2f %9.2f\n", c.name, what.c_str(), ms, Gpx(pixels, ms), best);
        };
        line("reference per-pixel", referenceMs, referenceTime.best);
        line("OpenCV unpack+resize", openCvMs, resize.best + unpack.best);
        line("OpenCV resize only", resizeMs, resize.best);
        // Measured again next to the NVQutils runs, so that both see the same
        // machine load; the second figure also writes the destination once
        // (for information).
        const Timing caseFloor = Measure(options.fastRuns, [&] { sink = sink + ReadOnce(page.bits); });
        const double floorMs = caseFloor.median;
        line("memory floor", floorMs, caseFloor.best);
        // A buffer of destination size that the read-and-write floor fills from the sink's low
        // byte, so the write depends on the read.
        Destination scratch(c.destinationWidth, c.destinationHeight);
        const Timing readWrite = Measure(options.fastRuns, [&] {
            sink = sink + ReadOnce(page.bits);
            std::memset(scratch.bits.data(), int(sink & 0xFF), scratch.bits.size());
        });
        line("floor + write output", readWrite.median, readWrite.best);

        // Levels run from the last in SupportedKernelLevels' list to the first. Only the first
        // run, the last level in the list, counts toward allMet, which the final line reports as
        // the best kernels.
        for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
            nvq::UseKernelLevel(*level);
            // A fresh zeroed destination per level, so output left by an earlier level cannot make
            // this one look identical.
            Destination ours(c.destinationWidth, c.destinationHeight);
            const Timing time = Measure(options.fastRuns, [&] {
                ReduceBitmap(&ours.header, ours.bits.data(), &page.header, page.bits.data());
            });
            const double ms = time.median;
            const bool identical = ours.bits == reference.bits;
            line(std::string("NVQutils ") + nvq::KernelLevelName(*level), ms, time.best);
            // The OpenCV and reference ratios are other time over ours, higher is better; the
            // floor ratio is ours over the floor, lower is better.
            const double vsOpenCv = openCvMs / ms, vsReference = referenceMs / ms, vsFloor = ms / floorMs;
            // A target counts as met only when the output equals the reference.
            bool met = identical;
            std::string goal;
            switch (c.goal) {
                case Case::kHalving:
                    met = met && vsOpenCv >= 3;
                    goal = ">= 3x OpenCV";
                    break;
                case Case::kIntegerLarge:
                    met = met && vsOpenCv >= 10 && vsFloor <= 2;
                    goal = ">= 10x OpenCV, <= 2x floor";
                    break;
                case Case::kFractional:
                    met = met && vsReference >= 5;
                    goal = ">= 5x reference";
                    break;
            }
            std::printf("%-24s   ratios: %.1fx OpenCV+unpack, %.1fx OpenCV resize only, %.1fx reference, "
                        "%.2fx floor; output %s reference; target %s: %s\n",
                        "", vsOpenCv, resizeMs / ms, vsReference, vsFloor, identical ? "==" : "!=", goal.c_str(),
                        met ? "met" : "MISSED");
            if (level == levels.rbegin()) allMet = allMet && met;
        }
        std::printf("\n");
    }
    std::printf("unpacking 1-bit to 8-bit alone: %.2f ms (best %.2f)\n", unpackMs, unpack.best);
    std::printf("ratios use medians; 'best' is the fastest run, for machines shared with other work\n");
    std::printf("targets with the best kernels on this CPU: %s\n", allMet ? "all met" : "some MISSED");
    // The exit status is 0 whether or not the targets were met; the result is only printed.
    return 0;
}
