/*
 * Hands bzip2 the whole input at once and lets it fill an output buffer that doubles whenever it
 * runs full, up to the declared length.
 */
#include "save/GameSaveDecompress.h"

#include <algorithm>
#include <bzlib.h>
#include <climits>
#include <cstring>
#include <new>
#include "save/GameSave.h"

namespace save_blocks
{
namespace
{
// Turns a failed allocation into the reader's own exception type.
void Grow(std::vector<unsigned char> &output, size_t size)
{
    try
    {
        output.resize(size);
    }
    catch (const std::bad_alloc &)
    {
        throw ParseException(ParseException::InternalError, "Unable to allocate memory");
    }
}
}

int DecompressSaveBody(const unsigned char *input, size_t inputSize, uint32_t declaredLength,
    std::vector<unsigned char> &output)
{
    output.clear();
    bz_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    int result = BZ2_bzDecompressInit(&stream, 0, 0);
    if (result != BZ_OK)
        return result;
    // Ends the bzip2 stream on every way out, including an exception from Grow.
    struct StreamEnd
    {
        bz_stream &stream;
        ~StreamEnd() { BZ2_bzDecompressEnd(&stream); }
    } streamEnd{ stream };

    size_t produced = 0;
    // With 1000 input bytes and a declared length of 1,000,000, the buffer starts at 65,536 and
    // then doubles to 131,072 and so on, stopping at 1,000,000.
    size_t capacity = std::min<size_t>(declaredLength, std::max<size_t>(inputSize * 8, 1 << 16));
    Grow(output, capacity);
    stream.next_in = const_cast<char *>(reinterpret_cast<const char *>(input));
    stream.avail_in = (unsigned int)std::min<size_t>(inputSize, UINT_MAX);
    while (true)
    {
        stream.next_out = reinterpret_cast<char *>(output.data() + produced);
        stream.avail_out = (unsigned int)(capacity - produced);
        result = BZ2_bzDecompress(&stream);
        produced = capacity - stream.avail_out;
        if (result == BZ_STREAM_END)
            break;
        if (result != BZ_OK)
            return result;
        // Room left over without a stream end means that the input ran out first.
        if (stream.avail_out > 0)
            return BZ_UNEXPECTED_EOF;
        // The buffer already has the declared size and the stream has not ended.
        if (capacity == declaredLength)
            return BZ_OUTBUFF_FULL;
        capacity = std::min<size_t>(declaredLength, capacity * 2);
        Grow(output, capacity);
    }
    output.resize(produced);
    return BZ_OK;
}
}
