// Saves in the two old formats come from disk and from the online service like any other: whatever they
// hold must never crash the reader or the loader, and what the reader accepts must be writable and read
// back in the current format.
#include <cstdint>
#include <cstring>
#include <vector>
#include "SaveFuzzSupport.h"

namespace
{
bool IsLegacy(const uint8_t *data, size_t size)
{
    return size >= 16 && (!std::memcmp(data, "XQd", 3) || !std::memcmp(data, "duV", 3));
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    try
    {
        GameSave save(bytes);
        save.Expand();
        CheckSaveLimits(save);
        if (IsLegacy(data, size))
        {
            Check(save.particleCount <= save.blockWidth * 4 * save.blockHeight * 4);
            for (int i = 0; i < save.particleCount; i++)
            {
                const Particle &part = save.particles[size_t(i)];
                Check(part.x >= 0 && part.x < float(save.blockWidth * 4));
                Check(part.y >= 0 && part.y < float(save.blockHeight * 4));
            }
            for (const Sign &sign : save.signs)
                Check(sign.text.size() <= 45);
            for (int y = 0; y < save.blockHeight; y++)
                for (int x = 0; x < save.blockWidth; x++)
                    Check(save.wallMap[y][x] <= 18);
        }

        std::vector<char> written = save.WriteCurrentFormat();
        GameSave again(written.data(), written.size());
        Check(again.blockWidth == save.blockWidth && again.blockHeight == save.blockHeight);
        Check(again.wallMap == save.wallMap);

        // Turning and moving what was read keeps every particle inside the save.
        save.TransformByMatrix(Matrix2(0.0f, -1.0f, 1.0f, 0.0f), Vector2(0.0f, 0.0f));
        save.Translate(Vector2(-3.0f, 5.0f));
        for (int i = 0; i < save.particleCount; i++)
        {
            const Particle &part = save.particles[size_t(i)];
            if (part.type)
                Check(part.x >= 0 && part.x < float(save.blockWidth * 4) && part.y >= 0 &&
                    part.y < float(save.blockHeight * 4));
        }

        LoadIntoField(save);
    }
    catch (const ParseException &)
    {
    }
    return 0;
}

// Mutations inside the compressed body, sometimes under another version or flags byte so that one body
// is read under several layouts; other inputs, and some legacy ones, are mutated as bytes.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    if (!LLVMFuzzerMutate)
        return size;
    if (!IsLegacy(data, size) || seed % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    size_t mutated = MutateCompressedBody(data, size, maxSize, seed);
    if (!mutated)
        return LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 7 == 1)
        data[4] = uint8_t(seed / 7 % 94);
    if (seed % 11 == 1)
        data[3] = uint8_t(seed / 11);
    return mutated;
}
