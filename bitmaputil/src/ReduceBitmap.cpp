// Export ReduceBitmap: argument checks, then the band reduction.
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "BitmapHeader.h"
#include "KernelDispatch.h"
#include "MonochromeReduction.h"
#include "NVQutils.h"

namespace {

// Height may be either sign, since its sign only gives the row order; the 256 palette entries are
// required on top of the 8-bit depth.
bool IsCoverageDestination(const nvq::BitmapHeaderFields& header) {
    return header.compression == 0 && header.bitCount == 8 && header.colorsUsed == 256 && header.width > 0 &&
           header.height != 0;
}

bool IsMonochromeSource(const nvq::BitmapHeaderFields& header) {
    return header.compression == 0 && header.bitCount == 1 && header.width > 0 && header.height != 0;
}

// Negative heights mark top-down rows. Widening before llabs keeps INT32_MIN from overflowing.
int64_t RowCount(int32_t height) { return std::llabs(static_cast<int64_t>(height)); }

}  // namespace

extern "C" NVQ_EXPORT int32_t NVQ_CALL ReduceBitmap(const BITMAPINFOHEADER* destinationHeader,
                                                    void* destinationPixels,
                                                    const BITMAPINFOHEADER* sourceHeader,
                                                    const void* sourcePixels) {
    if (!destinationHeader || !destinationPixels || !sourceHeader || !sourcePixels)
        return NVQ_ERROR_INVALID_PARAMETER;
    const nvq::BitmapHeaderFields destination = nvq::ReadBitmapHeader(destinationHeader);
    const nvq::BitmapHeaderFields source = nvq::ReadBitmapHeader(sourceHeader);
    // Rejects unsupported formats before any pixel is touched.
    if (!IsCoverageDestination(destination) || !IsMonochromeSource(source)) return NVQ_ERROR_INVALID_DATA;

    nvq::ReductionRequest request;
    request.sourceWidth = source.width;
    request.sourceHeight = RowCount(source.height);
    request.destinationWidth = destination.width;
    request.destinationHeight = RowCount(destination.height);
    // Rows are flipped only when exactly one bitmap is top-down. For example, a source height of
    // -10 and a destination height of 5 flip, while -10 and -5 do not.
    request.flipRows = (source.height < 0) != (destination.height < 0);
    request.source = static_cast<const uint8_t*>(sourcePixels);
    request.sourceStride = nvq::DibStride(source.width, 1);
    request.destination = static_cast<uint8_t*>(destinationPixels);
    request.destinationStride = nvq::DibStride(destination.width, 8);
    // Allocation failures become an error code so that no exception leaves the extern "C" entry
    // point. PlanColumns throws length_error when there are too many width classes.
    try {
        nvq::ReduceMonochrome(request, nvq::ActiveKernels());
    } catch (const std::bad_alloc&) {
        return NVQ_ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::length_error&) {
        // A table too large to describe is as unobtainable as one the system
        // refuses.
        return NVQ_ERROR_NOT_ENOUGH_MEMORY;
    }
    return NVQ_ERROR_SUCCESS;
}
