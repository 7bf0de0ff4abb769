#pragma once
// What the save fuzz targets share: the checks every read save must pass, one simulation to load into,
// and the mutation of saves whose body is one bzip2 stream after a 12-byte header that states the body's
// length in bytes 8-11 (little-endian).
#include <bzlib.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "save/GameSave.h"
#include "sim/Simulation.h"

inline void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The limits every save that was read keeps to.
inline void CheckSaveLimits(const GameSave &save)
{
    Check(save.blockWidth >= 0 && save.blockWidth <= GameSave::MaxBlockWidth);
    Check(save.blockHeight >= 0 && save.blockHeight <= GameSave::MaxBlockHeight);
    Check(save.particleCount >= 0 && save.particleCount <= GameSave::MaxParticles);
    Check(save.signs.size() <= size_t(GameSave::MaxSigns));
}

// Loads the save into an emptied field; one simulation serves all inputs, as building one per input would
// dominate the run.
inline void LoadIntoField(GameSave &save)
{
    static Simulation *simulation = new Simulation();
    simulation->Clear();
    simulation->LoadFromSave(0, 0, &save, true);
}

// libFuzzer's own mutator; the corpus runner has none, hence the weak declaration.
extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize) __attribute__((weak));

// Byte changes to the stream itself almost never get past its checksums, so the body is unpacked, mutated
// and packed again. The new size of the input, or 0 when its body cannot be unpacked (the caller then mutates the bytes).
// Usually the header states the new length; sometimes it keeps the old one.
inline size_t MutateCompressedBody(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    if (size < 16)
        return 0;
    uint32_t length = uint32_t(data[8]) | uint32_t(data[9]) << 8 | uint32_t(data[10]) << 16 | uint32_t(data[11]) << 24;
    if (length > (1u << 22))
        return 0;
    std::vector<char> body(size_t(length) + 4096);
    unsigned int produced = length;
    if (BZ2_bzBuffToBuffDecompress(body.data(), &produced, reinterpret_cast<char *>(data + 12), unsigned(size - 12),
            0, 0) != BZ_OK)
        return 0;
    size_t mutated = LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(body.data()), produced, body.size());
    std::vector<char> packed(mutated * 2 + 1024);
    unsigned int packedLength = unsigned(packed.size());
    if (BZ2_bzBuffToBuffCompress(packed.data(), &packedLength, body.data(), unsigned(mutated), 1, 0, 0) != BZ_OK ||
        12 + size_t(packedLength) > maxSize)
        return 0;
    if (seed % 5)
    {
        data[8] = uint8_t(mutated);
        data[9] = uint8_t(mutated >> 8);
        data[10] = uint8_t(mutated >> 16);
        data[11] = uint8_t(mutated >> 24);
    }
    std::memcpy(data + 12, packed.data(), packedLength);
    return 12 + size_t(packedLength);
}
