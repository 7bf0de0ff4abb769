#pragma once
// Encoders from an ImageBuffer to the bytes of an image file (PNG, BMP, binary PPM), the CRC-32 that PNG
// uses, and byte-vector forms of the thumbnail format.
#include "core/ImageBuffer.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

using ByteVector = std::vector<unsigned char>;

// Truecolour, 8 bits per channel, every row filtered with the Up filter, one IDAT chunk.
// Throws std::invalid_argument for a picture without pixels or a side of 0 (a PNG cannot hold it) and
// std::runtime_error when compression fails.
ByteVector EncodePNG(const ImageBuffer &image);
// 24-bit, bottom row first, rows padded to 4 bytes.
ByteVector EncodeBMP(const ImageBuffer &image);
// "P6\n<width> <height>\n255\n", then red, green, blue per pixel, top row first.
ByteVector EncodePPM(const ImageBuffer &image);

// One PNG chunk: its data are zero-filled until the caller writes them.
struct PngChunk
{
    int32_t length;
    char name[4];
    std::vector<unsigned char> data;

    // std::runtime_error "Invalid chunk name" unless name has four bytes, "Invalid chunk length" for a
    // negative length.
    PngChunk(int length, const ByteString &name);
};

// The CRC of PNG and zlib: reflected, polynomial 0xEDB88320.
void BuildCrcTable();
// Continues crc over the bytes, without the initial and final inversion.
unsigned Crc32Update(unsigned crc, const unsigned char *data, int length);
// The complete CRC-32 of the bytes; 0 for a length of 0 or less.
unsigned Crc32(const unsigned char *data, int length);

// The thumbnail format as a byte vector; empty when the picture cannot be packed.
ByteVector PackImageBytes(const ImageBuffer &image);
// A new picture owned by the caller, or null (UnpackImage has logged why).
ImageBuffer *UnpackImageBytes(const ByteVector &data);
