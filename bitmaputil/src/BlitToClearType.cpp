// Export BlitToClearType: validates a 24-bit source / 8-bit destination pair
// meant for sub-pixel output (three destination bytes per source pixel). The
// drawing itself is not part of this library; the call only validates.
#include "BitmapHeader.h"
#include "NVQutils.h"

extern "C" NVQ_EXPORT int32_t NVQ_CALL BlitToClearType(intptr_t /*unused1*/, const BITMAPINFOHEADER* sourceHeader,
                                                       intptr_t /*unused3*/,
                                                       const BITMAPINFOHEADER* destinationHeader,
                                                       intptr_t /*unused5*/) {
    // Reading through a null header would crash the caller; refuse it as the
    // other exports do.
    if (!sourceHeader || !destinationHeader) return NVQ_ERROR_INVALID_PARAMETER;
    const nvq::BitmapHeaderFields source = nvq::ReadBitmapHeader(sourceHeader);
    const nvq::BitmapHeaderFields destination = nvq::ReadBitmapHeader(destinationHeader);
    const bool valid = destination.bitCount == 8 && destination.width > 0 && destination.height != 0 &&
                       source.bitCount == 24 && source.width > 0 && source.height != 0 &&
                       static_cast<int64_t>(destination.width) == 3 * static_cast<int64_t>(source.width);
    return valid ? NVQ_ERROR_SUCCESS : NVQ_ERROR_INVALID_DATA;
}
