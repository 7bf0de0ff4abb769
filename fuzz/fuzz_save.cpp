// Save files come from disk, stamps and the online service: whatever they hold must never crash the
// reader or the loader. What the reader accepts must also be writable, and what is written must read.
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

// One simulation for all inputs: building one per input would dominate the run.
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
        Check(save.pmapbits >= 1 && save.pmapbits <= 16);

        std::vector<char> written = save.WriteCurrentFormat();
        GameSave again(written.data(), written.size());
        Check(again.blockWidth == save.blockWidth && again.blockHeight == save.blockHeight);
        // Signs with no text or outside the save are not written.
        size_t writable = 0;
        for (const Sign &sign : save.signs)
            writable += !sign.text.empty() && sign.x >= 0 && sign.x <= save.blockWidth * 4 && sign.y >= 0 &&
                sign.y <= save.blockHeight * 4;
        Check(again.signs.size() == writable);
        Check(again.stkm == save.stkm);

        Simulation &field = Field();
        field.Clear();
        field.LoadFromSave(0, 0, &save, true);
    }
    catch (const ParseException &)
    {
    }
    return 0;
}

// Mutations inside the compressed document: byte changes to the bzip2 stream itself almost never get past
// its checksums, so the document is unpacked, mutated and packed again. Other inputs are mutated as bytes.
// (The corpus runner has no mutator: the declaration is weak.)
extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize) __attribute__((weak));

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    if (!LLVMFuzzerMutate)
        return size;
    if (size < 16 || std::memcmp(data, "ZRF1", 4) || seed % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    uint32_t length = uint32_t(data[8]) | uint32_t(data[9]) << 8 | uint32_t(data[10]) << 16 | uint32_t(data[11]) << 24;
    if (length > (1u << 22))
        return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<char> document(size_t(length) + 4096);
    unsigned int produced = length;
    if (BZ2_bzBuffToBuffDecompress(document.data(), &produced, reinterpret_cast<char *>(data + 12),
            unsigned(size - 12), 0, 0) != BZ_OK)
        return LLVMFuzzerMutate(data, size, maxSize);
    size_t mutated = LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(document.data()), produced, document.size());
    std::vector<char> packed(mutated * 2 + 1024);
    unsigned int packedLength = unsigned(packed.size());
    if (BZ2_bzBuffToBuffCompress(packed.data(), &packedLength, document.data(), unsigned(mutated), 1, 0, 0) != BZ_OK ||
        12 + size_t(packedLength) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    // Usually the header states the new length; sometimes it keeps the old one.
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
