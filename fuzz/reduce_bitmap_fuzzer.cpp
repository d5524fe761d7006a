// ReduceBitmap on arbitrary headers and pixels: the first 40 bytes are the
// destination header, the next 40 the source header, the rest the source
// pixels (repeated to fill the bitmap). The buffers are exactly as large as
// the headers say, so a read or write past them is a finding; every kernel
// set the CPU runs must give the same bytes: those of the reference
// implementation within its range (fewer than 65,536 source pixels per
// destination pixel), those of the portable kernels beyond it.
#include "FuzzCheck.h"

#include "KernelDispatch.h"
#include "NVQutils.h"
#include "ReferenceReduceBitmap.h"

#include <cstring>
#include <vector>

namespace {

// Larger bitmaps only slow the search down; the row arithmetic they would
// reach is the same.
constexpr int64_t kMaxBytes = 1 << 18;

int64_t Stride(int64_t width, int bitCount) { return ((width * bitCount + 7) / 8 + 3) / 4 * 4; }
int64_t Rows(int32_t height) { return height < 0 ? -int64_t(height) : int64_t(height); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 * sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER destinationHeader, sourceHeader;
    std::memcpy(&destinationHeader, data, sizeof destinationHeader);
    std::memcpy(&sourceHeader, data + sizeof destinationHeader, sizeof sourceHeader);
    const uint8_t* pixels = data + 2 * sizeof(BITMAPINFOHEADER);
    const size_t pixelBytes = size - 2 * sizeof(BITMAPINFOHEADER);

    // Buffers as large as a valid header of each kind asks for (one byte for
    // the headers the library must refuse without touching any pixel).
    const auto bufferBytes = [](const BITMAPINFOHEADER& header, int bitCount) -> int64_t {
        if (header.biWidth <= 0 || header.biHeight == 0)
            return 1;
        return Stride(header.biWidth, bitCount) * Rows(header.biHeight);
    };
    const int64_t sourceBytes = bufferBytes(sourceHeader, 1);
    const int64_t destinationBytes = bufferBytes(destinationHeader, 8);
    if (sourceBytes > kMaxBytes || destinationBytes > kMaxBytes)
        return 0;

    std::vector<uint8_t> source(static_cast<size_t>(sourceBytes));
    for (size_t i = 0; i < source.size() && pixelBytes > 0; ++i)
        source[i] = pixels[i % pixelBytes];

    // Source pixels one destination pixel may collect: a box and the extra half
    // step of the first column and row.
    const auto perPixel = [](int32_t source, int32_t destination) -> int64_t {
        return destination == 0 ? 0 : Rows(source) / Rows(destination) * 3 / 2 + 2;
    };
    const bool referenceHolds = perPixel(sourceHeader.biWidth, destinationHeader.biWidth) *
                                    perPixel(sourceHeader.biHeight, destinationHeader.biHeight) < 65536;

    std::vector<uint8_t> expected(static_cast<size_t>(destinationBytes), 0xA5);
    int32_t expectedCode = 0;
    if (referenceHolds) {
        expectedCode = ReferenceReduceBitmap(&destinationHeader, expected.data(), &sourceHeader, source.data());
    } else {
        nvq::UseKernelLevel(nvq::KernelLevel::Portable);
        expectedCode = ReduceBitmap(&destinationHeader, expected.data(), &sourceHeader, source.data());
    }

    for (nvq::KernelLevel level : nvq::SupportedKernelLevels()) {
        nvq::UseKernelLevel(level);
        std::vector<uint8_t> destination(static_cast<size_t>(destinationBytes), 0xA5);
        const int32_t code = ReduceBitmap(&destinationHeader, destination.data(), &sourceHeader, source.data());
        if (code != expectedCode) {
            fprintf(stderr, "%s: result %d, expected %d\n", nvq::KernelLevelName(level), code, expectedCode);
            fuzz::Fail("kernel sets disagree on the result code");
        }
        if (destination != expected) {
            fprintf(stderr, "%s: pixels differ from the expected ones\n", nvq::KernelLevelName(level));
            fuzz::Fail("kernel sets disagree on the pixels");
        }
    }
    return 0;
}
