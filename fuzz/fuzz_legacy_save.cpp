// Saves in the two old formats come from disk and from the online service like any other: whatever they
// hold must never crash the reader or the loader, and what the reader accepts must be writable and read
// back in the current format.
#include <bzlib.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "client/GameSave.h"
#include "sim/Simulation.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsLegacy(const uint8_t *data, size_t size)
{
    return size >= 16 && (!std::memcmp(data, "XQd", 3) || !std::memcmp(data, "duV", 3));
}

Simulation &Field()
{
    static Simulation *simulation = new Simulation();
    return *simulation;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    try
    {
        GameSave save(bytes);
        save.Expand();
        Check(save.blockWidth >= 0 && save.blockWidth <= GameSave::MaxBlockWidth);
        Check(save.blockHeight >= 0 && save.blockHeight <= GameSave::MaxBlockHeight);
        Check(save.particleCount >= 0 && save.particleCount <= GameSave::MaxParticles);
        Check(save.signs.size() <= size_t(GameSave::MaxSigns));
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

        Simulation &field = Field();
        field.Clear();
        field.LoadFromSave(0, 0, &save, true);
    }
    catch (const ParseException &)
    {
    }
    return 0;
}

// The body is a bzip2 stream whose checksums byte changes almost never get past, so it is unpacked,
// mutated and packed again; other inputs, and some legacy ones, are mutated as bytes.
// (The corpus runner has no mutator: the declaration is weak.)
extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize) __attribute__((weak));

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    if (!LLVMFuzzerMutate)
        return size;
    if (!IsLegacy(data, size) || seed % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    // Bodies worth mutating are small: the largest fixture is a whole field of cells.
    std::vector<char> body(size_t(1) << 20);
    unsigned int produced = unsigned(body.size());
    if (BZ2_bzBuffToBuffDecompress(body.data(), &produced, reinterpret_cast<char *>(data + 12), unsigned(size - 12),
            0, 0) != BZ_OK)
        return LLVMFuzzerMutate(data, size, maxSize);
    size_t mutated = LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(body.data()), produced, body.size());
    std::vector<char> packed(mutated + mutated / 100 + 1024);
    unsigned int packedLength = unsigned(packed.size());
    if (BZ2_bzBuffToBuffCompress(packed.data(), &packedLength, body.data(), unsigned(mutated), 1, 0, 0) != BZ_OK ||
        12 + size_t(packedLength) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    // The header mostly states the new length, sometimes keeps the old one; now and then the version or
    // the flags change too, so that one body is read under several layouts.
    if (seed % 5)
    {
        data[8] = uint8_t(mutated);
        data[9] = uint8_t(mutated >> 8);
        data[10] = uint8_t(mutated >> 16);
        data[11] = uint8_t(mutated >> 24);
    }
    if (seed % 7 == 1)
        data[4] = uint8_t(seed / 7 % 94);
    if (seed % 11 == 1)
        data[3] = uint8_t(seed / 11);
    std::memcpy(data + 12, packed.data(), packedLength);
    return 12 + size_t(packedLength);
}
