// Exports Copy4BytesA and Copy4BytesV: 32-bit moves through pointers for
// callers that cannot dereference pointers themselves.
#include <cstring>

#include "NVQutils.h"

extern "C" NVQ_EXPORT void NVQ_CALL Copy4BytesA(void* destination, const void* source) {
    if (destination && source) std::memcpy(destination, source, 4);
}

extern "C" NVQ_EXPORT void* NVQ_CALL Copy4BytesV(void* destination, int32_t value) {
    if (destination) std::memcpy(destination, &value, 4);
    return destination;
}
