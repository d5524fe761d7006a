/* An outside program in C: loads the library named on the command line with
   dlopen and calls its exports by name. Exit status 0 when every call gives
   the expected result. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "NVQutils.h"

/* Pointer types matching the four exports, called with the NVQ_CALL convention from NVQutils.h. */
typedef int32_t(NVQ_CALL* ReduceBitmapFn)(const BITMAPINFOHEADER*, void*, const BITMAPINFOHEADER*, const void*);
typedef int32_t(NVQ_CALL* BlitToClearTypeFn)(intptr_t, const BITMAPINFOHEADER*, intptr_t, const BITMAPINFOHEADER*,
                                             intptr_t);
typedef void(NVQ_CALL* Copy4BytesAFn)(void*, const void*);
typedef void*(NVQ_CALL* Copy4BytesVFn)(void*, int32_t);

/* Counts failed checks; any failure makes the exit status 1. */
static int failures = 0;

static void Check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* Builds a zeroed header with the given size fields; the C++ fixtures header cannot be included
   from C. */
static BITMAPINFOHEADER Header(int32_t width, int32_t height, uint16_t bitCount, uint32_t colorsUsed) {
    BITMAPINFOHEADER header;
    memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biClrUsed = colorsUsed;
    return header;
}

int main(int argc, char** argv) {
    /* A wrong argument count exits with 2, a load or check failure with 1. */
    if (argc != 2) {
        fprintf(stderr, "usage: %s <path of libNVQutils.so>\n", argv[0]);
        return 2;
    }
    /* RTLD_NOW resolves every symbol at load time, so an unresolved dependency fails here and not
       at the first call. */
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    ReduceBitmapFn reduce = (ReduceBitmapFn)dlsym(library, "ReduceBitmap");
    BlitToClearTypeFn blit = (BlitToClearTypeFn)dlsym(library, "BlitToClearType");
    Copy4BytesAFn copyA = (Copy4BytesAFn)dlsym(library, "Copy4BytesA");
    Copy4BytesVFn copyV = (Copy4BytesVFn)dlsym(library, "Copy4BytesV");
    Check(reduce && blit && copyA && copyV, "all four exports found by name");
    /* Stops before calling through a missing export. */
    if (failures) return 1;

    /* 16 x 2 bottom-up source, left half set, into 4 x 1 top-down. */
    BITMAPINFOHEADER sourceHeader = Header(16, 2, 1, 2);
    BITMAPINFOHEADER destinationHeader = Header(4, -1, 8, 256);
    /* 16 one-bit pixels take 2 bytes, padded to 4 per row; two rows give 8 bytes, each with its
       first 8 pixels set. */
    unsigned char source[8] = {0xFF, 0x00, 0, 0, 0xFF, 0x00, 0, 0};
    unsigned char destination[4] = {1, 1, 1, 1};
    Check(reduce(&destinationHeader, destination, &sourceHeader, source) == 0, "ReduceBitmap returns 0");
    /* Columns take 6, 4, 4 and 2 source columns: 6/6, 2/4, 0, 0 set. */
    Check(destination[0] == 255 && destination[1] == 127 && destination[2] == 0 && destination[3] == 0,
          "ReduceBitmap coverage");
    /* A null destination header must give 87. */
    Check(reduce(NULL, destination, &sourceHeader, source) == 87, "ReduceBitmap null header gives 87");
    /* With the source changed to 4 bits per pixel, the call must be refused with 13. */
    sourceHeader.biBitCount = 4;
    Check(reduce(&destinationHeader, destination, &sourceHeader, source) == 13, "ReduceBitmap 4-bit source gives 13");

    BITMAPINFOHEADER rgb = Header(5, 3, 24, 0);
    BITMAPINFOHEADER gray = Header(15, 3, 8, 256);
    /* 15 = 3 × 5: the gray destination is three times as wide as the RGB source, the only width
       these checks accept. */
    Check(blit(0, &rgb, 0, &gray, 0) == 0, "BlitToClearType matching widths give 0");
    gray.biWidth = 14;
    Check(blit(0, &rgb, 0, &gray, 0) == 13, "BlitToClearType other width gives 13");

    int32_t from = 0x01020304, to = 0;
    copyA(&to, &from);
    Check(to == 0x01020304, "Copy4BytesA copies");
    Check(copyV(&to, 77) == &to && to == 77, "Copy4BytesV stores and returns the pointer");
    /* A null target makes Copy4BytesV store nothing and return null. */
    Check(copyV(NULL, 77) == NULL, "Copy4BytesV null");

    dlclose(library);
    if (failures == 0) printf("all exports behave\n");
    return failures ? 1 : 0;
}
