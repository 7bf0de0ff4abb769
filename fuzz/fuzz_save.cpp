// Save files come from disk, stamps and the online service: whatever they hold must never crash the
// reader or the loader. What the reader accepts must also be writable, and what is written must read.
#include <cstdint>
#include <cstring>
#include <vector>
#include "SaveFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    try
    {
        GameSave save(bytes);
        save.Expand();
        CheckSaveLimits(save);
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

        LoadIntoField(save);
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
