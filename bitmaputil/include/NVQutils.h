/*
 * NVQutils — bitmap routines for outside callers.
 *
 * The library exports four functions with C linkage, meant to be looked up by
 * name (dlsym) or linked directly:
 *
 *   ReduceBitmap     shrinks a 1-bit bitmap into an 8-bit coverage bitmap
 *   BlitToClearType  validates a 24-bit source / 8-bit destination pair
 *   Copy4BytesA      copies a 32-bit value between two pointers
 *   Copy4BytesV      stores a 32-bit value through a pointer
 *
 * On 32-bit x86 the exports use the stdcall convention (the callee pops its
 * arguments); on x86-64 and other targets there is only the platform's one
 * convention.
 *
 * Bitmap header
 * -------------
 * Bitmaps are described by the 40-byte BITMAPINFOHEADER below, always in
 * little-endian byte order whatever the host (the library decodes the bytes
 * itself). Only biWidth, biHeight, biBitCount, biCompression and biClrUsed are
 * read. The pixel data is passed separately as a pointer to the first stored
 * row.
 *
 * Row order: the sign of biHeight gives the order in which rows are stored.
 * Positive = bottom-up (the first stored row is the bottom of the image),
 * negative = top-down. ReduceBitmap keeps the stored order when source and
 * destination heights have the same sign and turns the image upside down
 * (relative to stored order) when the signs differ, so top-down and bottom-up
 * bitmaps can be mixed and still show the same picture.
 *
 * Stride: every stored row occupies a whole number of 32-bit words,
 *   bytes before padding = ceil(width * bitCount / 8)   (1, 2, 4, 8, 16, 24, 32 bits)
 *   stride               = that number rounded up to a multiple of 4.
 * A 1-bit row stores its leftmost pixel in the most significant bit of its
 * first byte.
 *
 * Result codes (Windows error numbers):
 *   0  NVQ_ERROR_SUCCESS
 *   87 NVQ_ERROR_INVALID_PARAMETER  a null pointer argument
 *   13 NVQ_ERROR_INVALID_DATA       a bitmap header of the wrong kind
 *   14 NVQ_ERROR_NOT_ENOUGH_MEMORY  working memory could not be allocated
 *
 * All exports are reentrant: several threads may call them at once.
 *
 * Environment: NVQUTILS_KERNELS=portable|avx2|avx512, read once at the first
 * call, forces a code path of ReduceBitmap (for diagnosis and benchmarking; a
 * path the CPU lacks is ignored). All paths give identical results.
 */
#ifndef NVQUTILS_H
#define NVQUTILS_H

#include <stddef.h>
#include <stdint.h>

#if defined(__i386__) || defined(_M_IX86)
#  if defined(_MSC_VER)
#    define NVQ_CALL __stdcall
#  else
#    define NVQ_CALL __attribute__((stdcall))
#  endif
#else
#  define NVQ_CALL
#endif

#if defined(_WIN32)
#  define NVQ_EXPORT __declspec(dllexport)
#else
#  define NVQ_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define NVQ_ERROR_SUCCESS 0
#define NVQ_ERROR_INVALID_DATA 13
#define NVQ_ERROR_NOT_ENOUGH_MEMORY 14
#define NVQ_ERROR_INVALID_PARAMETER 87

#ifndef NVQ_NO_BITMAPINFOHEADER
/* The published 40-byte layout; offsets in bytes, all fields little-endian. */
typedef struct BITMAPINFOHEADER {
    uint32_t biSize;          /*  0: 40 */
    int32_t biWidth;          /*  4: pixels per row, > 0 */
    int32_t biHeight;         /*  8: rows; sign = row order (see above), != 0 */
    uint16_t biPlanes;        /* 12: 1 (not read) */
    uint16_t biBitCount;      /* 14: bits per pixel */
    uint32_t biCompression;   /* 16: 0 = uncompressed */
    uint32_t biSizeImage;     /* 20: not read */
    int32_t biXPelsPerMeter;  /* 24: not read */
    int32_t biYPelsPerMeter;  /* 28: not read */
    uint32_t biClrUsed;       /* 32: palette entries */
    uint32_t biClrImportant;  /* 36: not read */
} BITMAPINFOHEADER;

#  ifdef __cplusplus
#    define NVQ_STATIC_ASSERT static_assert
#  else
#    define NVQ_STATIC_ASSERT _Static_assert
#  endif
NVQ_STATIC_ASSERT(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER must be 40 bytes");
NVQ_STATIC_ASSERT(offsetof(BITMAPINFOHEADER, biBitCount) == 14, "biBitCount at byte 14");
NVQ_STATIC_ASSERT(offsetof(BITMAPINFOHEADER, biClrUsed) == 32, "biClrUsed at byte 32");
#  undef NVQ_STATIC_ASSERT
#endif

/*
 * Reduces (or enlarges) a monochrome bitmap into an 8-bit one whose values are
 * coverage levels: 255 * (set source pixels) / (source pixels), truncated, of
 * the source pixels that fall on each destination pixel; 255 where none fall.
 *
 * destinationHeader: biBitCount 8, biClrUsed 256, biCompression 0,
 *                    biWidth > 0, biHeight != 0.
 * sourceHeader:      biBitCount 1, biCompression 0, biWidth > 0, biHeight != 0.
 *
 * Source column x goes to destination column
 *     (x*dw - dw*floor(sw/(2*dw))) / sw      (truncated, at least 0)
 * and rows alike, so every box is shifted back by half a reduction step and
 * the first destination column and row collect the extra half step.
 *
 * Only the first biWidth bytes of every destination row are written; the
 * row padding and the palette are left as they are. The palette is the
 * caller's: entry v is the colour for coverage v (for black text on white a
 * ramp from black at 0 to white at 255, as a set source bit is palette
 * entry 1 of the monochrome bitmap).
 *
 * Caller's duty: keep fewer than 65,536 source pixels per destination pixel
 * (for instance at most 255 x 255 per pixel). This library counts in wider
 * integers and stays exact beyond that limit, but callers must not depend on
 * it.
 */
NVQ_EXPORT int32_t NVQ_CALL ReduceBitmap(const BITMAPINFOHEADER* destinationHeader,
                                         void* destinationPixels,
                                         const BITMAPINFOHEADER* sourceHeader,
                                         const void* sourcePixels);

/*
 * Checks a 24-bit source and an 8-bit destination meant for sub-pixel output:
 * returns 13 unless the destination has biBitCount 8, the source biBitCount
 * 24, both widths > 0 and heights != 0, and the destination is exactly three
 * times as wide as the source; 87 for a null header; otherwise 0. No pixel is
 * read or written. The 1st, 3rd and 5th arguments are not read.
 */
NVQ_EXPORT int32_t NVQ_CALL BlitToClearType(intptr_t unused1,
                                            const BITMAPINFOHEADER* sourceHeader,
                                            intptr_t unused3,
                                            const BITMAPINFOHEADER* destinationHeader,
                                            intptr_t unused5);

/* Copies the 32-bit value at source to destination when both are non-null.
   Neither pointer needs to be aligned. */
NVQ_EXPORT void NVQ_CALL Copy4BytesA(void* destination, const void* source);

/* Stores value at destination when it is non-null; returns destination. */
NVQ_EXPORT void* NVQ_CALL Copy4BytesV(void* destination, int32_t value);

#ifdef __cplusplus
}
#endif

#endif /* NVQUTILS_H */
