// Thumbnail files come from the online service (thumbnails, avatars) and must never crash the reader.
// What it accepts must also pack again and read back as the same picture.
#include "core/ImageBuffer.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(INT_MAX))
        return 0;
    int width = -1, height = -1;
    std::unique_ptr<uint32_t[]> pixels = UnpackImage(data, int(size), width, height);
    if (!pixels)
        return 0;
    if (width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF)
        std::abort();
    size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        if (pixels[i] >> 24)
            std::abort();

    unsigned length = 0;
    std::unique_ptr<unsigned char[]> packed = PackImage(pixels.get(), width, height, length);
    if (!packed)
        std::abort();
    int againWidth = -1, againHeight = -1;
    std::unique_ptr<uint32_t[]> again = UnpackImage(packed.get(), int(length), againWidth, againHeight);
    if (!again || againWidth != width || againHeight != height ||
        (count && std::memcmp(again.get(), pixels.get(), count * sizeof(uint32_t)) != 0))
        std::abort();
    return 0;
}
