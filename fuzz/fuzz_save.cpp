// Save files come from disk, stamps and the online service: whatever they hold must never crash the
// reader or the loader. What the reader accepts must also be writable, and what is written must read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "CompressedBodyMutator.h"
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

// Mutations inside the compressed document; other inputs are mutated as bytes.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    if (!LLVMFuzzerMutate)
        return size;
    if (size < 16 || std::memcmp(data, "ZRF1", 4) || seed % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    size_t mutated = MutateCompressedBody(data, size, maxSize, seed);
    return mutated ? mutated : LLVMFuzzerMutate(data, size, maxSize);
}
