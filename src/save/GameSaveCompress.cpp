/*
 * Cuts the input into fixed-size pieces, compresses each into its own complete bzip2 stream on
 * several threads, then splices the blocks of those streams into one stream. The threads share an
 * atomic piece counter and otherwise write to separate slots, so no lock is needed, and they are
 * joined before any slot is read. Blocks end at arbitrary bit positions, so the splice goes
 * through a bit writer. An input of one piece, or a piece whose stream is not shaped as expected,
 * goes through a single library call over the whole input instead.
 */
#include "save/GameSaveCompress.h"
#include <algorithm>
#include <atomic>
#include <bzlib.h>
#include <climits>
#include <cstdint>
#include <system_error>
#include <thread>

namespace save_blocks
{
namespace
{
constexpr int BlockSizeLevel = 9;
// The 48-bit markers that open a block and close a stream. After the first block they can start at
// any bit, not just at a byte boundary.
constexpr uint64_t BlockMagic = 0x314159265359ULL;
constexpr uint64_t EndMagic = 0x177245385090ULL;
constexpr size_t HeaderBits = 32; // "BZh9"
// bzip2's largest block holds 899,981 bytes after its first run-length step, which makes five bytes of
// a run of four.
constexpr size_t LargestChunkBytes = 899981 * 4 / 5;

int CompressOne(const char *data, size_t size, std::vector<char> &output)
{
    // The library's stated worst case for incompressible data: 100,000 bytes get room for 101,600.
    size_t capacity = size + size / 100 + 600;
    // The library takes lengths as unsigned int. Capacity exceeds size, so this check covers the
    // cast of size below as well.
    if (capacity > UINT_MAX)
        return BZ_PARAM_ERROR;
    output.resize(capacity);
    unsigned int length = (unsigned int)capacity;
    char nothing = 0; // the library refuses a null source even for no bytes
    int result = BZ2_bzBuffToBuffCompress(output.data(), &length, size ? const_cast<char *>(data) : &nothing,
        (unsigned int)size, BlockSizeLevel, 0, 0);
    if (result == BZ_OK)
        output.resize(length);
    return result;
}

// Reads count bits, most significant first. The caller keeps the range inside bytes; a count of 0
// touches no byte and gives 0.
uint64_t ReadBits(const std::vector<char> &bytes, size_t bit, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; i++, bit++)
        value = (value << 1) | ((uint8_t(bytes[bit / 8]) >> (7 - bit % 8)) & 1);
    return value;
}

// Where the one block of a single-block stream ends: the end marker and the stream CRC (equal to the
// block's CRC) stand just before the zero padding of the last byte. Returns 0 when the stream is not
// shaped so.
size_t BlockEndBit(const std::vector<char> &stream, uint32_t &blockCrc)
{
    size_t total = stream.size() * 8;
    // At least 24 bytes are required, which also keeps the subtractions below from wrapping. An
    // empty stream, with no block, fails here.
    if (total < HeaderBits + 48 + 32 + 48 + 32 || ReadBits(stream, HeaderBits, 48) != BlockMagic)
        return 0;
    blockCrc = uint32_t(ReadBits(stream, HeaderBits + 48, 32));
    for (size_t padding = 0; padding < 8; padding++)
    {
        // 80 is the end marker plus the CRC. With 1000 bits in total and 3 of padding, the marker
        // starts at 917, the CRC at 965, and bits 997 to 999 must be zero.
        size_t end = total - padding - 80;
        if (ReadBits(stream, total - padding, int(padding)) == 0 && ReadBits(stream, end, 48) == EndMagic &&
            ReadBits(stream, end + 48, 32) == blockCrc)
            return end;
    }
    return 0;
}

// Appends bits, most significant first, to a vector it only refers to. Up to 7 bits wait in
// buffer, so the last byte appears only after Finish.
class BitWriter
{
public:
    explicit BitWriter(std::vector<char> &output_) : output(output_)
    {
    }

    // Cuts value into bytes from the top; a width that is no multiple of 8 ends with a short
    // piece. 12 bits go out as 8, then 4.
    void Put(uint64_t value, int bits)
    {
        for (int shift = bits - 8; shift > -8; shift -= 8)
        {
            int take = shift >= 0 ? 8 : 8 + shift;
            PutSmall(uint32_t(shift >= 0 ? value >> shift : value) & ((1u << take) - 1), take);
        }
    }

    void Copy(const std::vector<char> &source, size_t bit, size_t count)
    {
        // Brings the source to a byte boundary so that the middle part can move whole bytes.
        for (; count > 0 && bit % 8; bit++, count--)
            PutSmall((uint8_t(source[bit / 8]) >> (7 - bit % 8)) & 1, 1);
        const auto *bytes = reinterpret_cast<const uint8_t *>(source.data()) + bit / 8;
        size_t whole = count / 8;
        if (pending == 0)
        {
            output.insert(output.end(), reinterpret_cast<const char *>(bytes),
                reinterpret_cast<const char *>(bytes + whole));
        }
        else
        {
            // Every output byte takes the pending bits and the top of the next source byte.
            size_t start = output.size();
            output.resize(start + whole);
            char *out = output.data() + start;
            int keep = pending;
            uint32_t carry = buffer;
            for (size_t i = 0; i < whole; i++)
            {
                // With 3 pending bits 101 and the next byte 11110000, this writes 10111110 and
                // carries 000. As many bits leave as enter, so pending stays the same.
                out[i] = char(uint8_t((carry << (8 - keep)) | (bytes[i] >> keep)));
                carry = bytes[i] & ((1u << keep) - 1);
            }
            buffer = carry;
        }
        bit += whole * 8;
        count -= whole * 8;
        for (; count > 0; bit++, count--)
            PutSmall((uint8_t(source[bit / 8]) >> (7 - bit % 8)) & 1, 1);
    }

    void Finish()
    {
        if (pending)
            output.push_back(char(uint8_t(buffer << (8 - pending))));
        pending = 0;
        buffer = 0;
    }

private:
    // bits <= 8; buffer holds the pending (< 8) bits, right-aligned.
    void PutSmall(uint32_t value, int bits)
    {
        buffer = (buffer << bits) | value;
        pending += bits;
        if (pending >= 8)
        {
            pending -= 8;
            output.push_back(char(uint8_t(buffer >> pending)));
            buffer &= (1u << pending) - 1;
        }
    }

    std::vector<char> &output;
    uint32_t buffer = 0;
    int pending = 0;
};
}

int CompressSaveBody(const char *data, size_t size, std::vector<char> &output, unsigned threads, size_t chunkBytes)
{
    chunkBytes = std::clamp<size_t>(chunkBytes, 1, LargestChunkBytes);
    size_t chunks = size <= chunkBytes ? 1 : (size + chunkBytes - 1) / chunkBytes;
    if (chunks == 1)
        return CompressOne(data, size, output);

    std::vector<std::vector<char>> streams(chunks);
    std::vector<int> results(chunks, BZ_OK);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < chunks;)
        {
            size_t begin = i * chunkBytes;
            results[i] = CompressOne(data + begin, std::min(chunkBytes, size - begin), streams[i]);
        }
    };
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, hence one less. Both operands are at least 1 here, so this
    // cannot wrap.
    size_t helpers = std::min<size_t>(threads, chunks) - 1;
    std::vector<std::thread> workers;
    workers.reserve(helpers);
    try
    {
        for (size_t i = 0; i < helpers; i++)
            workers.emplace_back(work);
    }
    catch (const std::system_error &)
    {
        // Fewer threads only make it slower; the calling thread does the rest.
    }
    work();
    // The workers hold references to this function's locals, and the results are complete only
    // after the join.
    for (auto &worker : workers)
        worker.join();

    size_t total = 0;
    for (size_t i = 0; i < chunks; i++)
    {
        if (results[i] != BZ_OK)
            return results[i];
        total += streams[i].size();
    }
    output.clear();
    output.reserve(total);
    BitWriter writer(output);
    writer.Put('B', 8);
    writer.Put('Z', 8);
    writer.Put('h', 8);
    writer.Put('0' + BlockSizeLevel, 8);
    uint32_t combinedCrc = 0;
    for (auto &stream : streams)
    {
        uint32_t blockCrc = 0;
        size_t end = BlockEndBit(stream, blockCrc);
        if (!end)
            return CompressOne(data, size, output); // not a shape this joiner knows: one thread after all
        // Rotate left by one, then XOR, is how bzip2 chains block CRCs. For the first block this
        // gives the block's own CRC.
        combinedCrc = ((combinedCrc << 1) | (combinedCrc >> 31)) ^ blockCrc;
        writer.Copy(stream, HeaderBits, end - HeaderBits);
        // Swapping with an empty vector frees the piece's memory at once, which clear would not
        // do.
        std::vector<char>().swap(stream);
    }
    writer.Put(EndMagic, 48);
    writer.Put(combinedCrc, 32);
    writer.Finish();
    return BZ_OK;
}
}
