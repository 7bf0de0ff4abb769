#pragma once
// The picture record (defined in the core library, see "core/ImageBuffer.h") with the image helpers
// that belong to it: resampling, nearest-neighbour scaling, block shrinking, raw RGB unpacking and
// colour ramps. ImageBuffer::Resize is defined here too.
#include "core/ImageBuffer.h"

#include <cstdint>

// Resizes pixels (0x00RRGGBB words) from sourceWidth x sourceHeight to destinationWidth x
// destinationHeight with the Lanczos resampler, each channel on its own. Returns a new[] array (release
// with delete[]), or null when a size is below 1, the result would exceed ImageBuffer::MaxPixels, or
// memory runs out (then "Out of memory!" is printed).
uint32_t *ResampleImage(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight);

// Nearest-neighbour scaling: destination (x, y) takes source ((x * sw) / dw, (y * sh) / dh). Returns a
// new[] array of dw x dh pixels; a side of 0 gives an empty array, an empty source a black one, and a
// negative side or more than ImageBuffer::MaxPixels pixels throws std::bad_array_new_length.
uint32_t *ScaleImageNearest(const uint32_t *source, int sourceWidth, int sourceHeight, int destinationWidth,
    int destinationHeight);

// Averages factor x factor blocks (cut at the edges) into one pixel each, counting only non-zero pixels,
// so black counts as empty. Sets resultWidth and resultHeight to the sides divided by factor, rounded up,
// and returns a new[] array; null (sizes 0) for a factor below 1 or a negative side.
uint32_t *ShrinkImage(const uint32_t *source, int width, int height, int &resultWidth, int &resultHeight,
    int factor);

// Decompresses a bzip2 stream of interleaved red, green, blue bytes into width x height pixels (pixels the
// stream does not reach stay black). Returns a new[] array, or null when the size is not valid, memory
// runs out or decompression fails.
uint32_t *UnpackRGBImage(const unsigned char *data, int width, int height, int length);

// A colour ramp of size entries of red, green and blue bytes from count >= 2 stops (0xRRGGBB colours at
// positions in 0..1, sorted here in place, both arrays together). Entry i stands for position i / size.
// Returns a calloc'd block (release with free), or null for fewer than 2 stops or a negative size.
unsigned char *MakeGradient(uint32_t *colours, float *positions, int count, int size);
