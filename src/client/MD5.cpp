/*
 * Computes MD5 digests incrementally: Md5Init, any number of Md5Update calls, then one Md5Final.
 * The context carries the chaining state, the message length in bits and a partly filled block;
 * Md5Transform folds each full 64-byte block into the state. Md5Hex runs the whole sequence for
 * data already in memory.
 */
#include "client/MD5.h"

#include <cstring>

namespace
{
constexpr uint32_t additive[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee,
    0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
    0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa,
    0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
    0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05,
    0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039,
    0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
    0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation per step, four per round.
constexpr int rotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The count must lie between 1 and 31, since a shift by 32 is undefined; the table's counts run
// from 4 to 23.
inline uint32_t RotateLeft(uint32_t value, int count)
{
    return (value << count) | (value >> (32 - count));
}

// Assembling the word byte by byte makes the result independent of the host's byte order and
// alignment: 01 02 00 00 gives 513.
inline uint32_t LoadLittle(const unsigned char *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline void StoreLittle(unsigned char *bytes, uint32_t value)
{
    bytes[0] = (unsigned char)value;
    bytes[1] = (unsigned char)(value >> 8);
    bytes[2] = (unsigned char)(value >> 16);
    bytes[3] = (unsigned char)(value >> 24);
}
}

void Md5Init(Md5Context *context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->bitCount[0] = 0;
    context->bitCount[1] = 0;
}

void Md5Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = LoadLittle(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int step = 0; step < 64; ++step)
    {
        int round = step / 16;
        uint32_t mixed;
        int word;
        switch (round)
        {
        case 0:
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (d & b) | (~d & c);
            // Each round visits all sixteen words in its own order: step 16 reads word 1 and step
            // 17 reads word 6.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        // The sum uses the old a, so it must be formed before the registers shift; unsigned
        // overflow wraps as the algorithm requires.
        uint32_t sum = a + mixed + additive[step] + words[word];
        a = d;
        d = c;
        c = b;
        b = b + RotateLeft(sum, rotations[round][step % 4]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Md5Update(Md5Context *context, const unsigned char *bytes, uint32_t length)
{
    // The fill of the block comes from the bit count: after 70 bytes it is 560, and 560 / 8 modulo
    // 64 gives 6.
    uint32_t offset = (context->bitCount[0] >> 3) & 63;
    uint32_t low = context->bitCount[0] + (length << 3);
    // A sum smaller than its operand has wrapped, so one is carried into the high word. The three
    // bits lost by length << 3 are added separately as length >> 29.
    if (low < context->bitCount[0])
        context->bitCount[1]++;
    context->bitCount[0] = low;
    context->bitCount[1] += length >> 29;

    if (offset)
    {
        uint32_t room = 64 - offset;
        if (length < room)
        {
            std::memcpy(context->block + offset, bytes, length);
            return;
        }
        std::memcpy(context->block + offset, bytes, room);
        Md5Transform(context->state, context->block);
        bytes += room;
        length -= room;
    }
    for (; length >= 64; bytes += 64, length -= 64)
        Md5Transform(context->state, bytes);
    // The offset is zero by now, so the remainder starts the block afresh.
    if (length)
        std::memcpy(context->block, bytes, length);
}

void Md5Final(unsigned char digest[16], Md5Context *context)
{
    uint32_t offset = (context->bitCount[0] >> 3) & 63;
    context->block[offset++] = 0x80;
    // The bit length needs the last 8 bytes. After 60 message bytes and the 0x80 only 3 are left,
    // so this block is zero-filled and compressed, and the length goes into a second one. After 55
    // bytes exactly 8 are left and one block is enough.
    if (64 - offset < 8)
    {
        std::memset(context->block + offset, 0, 64 - offset);
        Md5Transform(context->state, context->block);
        offset = 0;
    }
    std::memset(context->block + offset, 0, 56 - offset);
    StoreLittle(context->block + 56, context->bitCount[0]);
    StoreLittle(context->block + 60, context->bitCount[1]);
    Md5Transform(context->state, context->block);
    for (int i = 0; i < 4; ++i)
        StoreLittle(digest + 4 * i, context->state[i]);
}

void Md5DigestToHex(char *text, const unsigned char digest[16])
{
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i)
    {
        // The high half comes first: 0x3f becomes "3f".
        text[2 * i] = digits[digest[i] >> 4];
        text[2 * i + 1] = digits[digest[i] & 15];
    }
    text[32] = 0;
}

void Md5Hex(char *text, const char *data, uint32_t length)
{
    if (!length)
        length = uint32_t(std::strlen(data));
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, reinterpret_cast<const unsigned char *>(data), length);
    unsigned char digest[16];
    Md5Final(digest, &context);
    Md5DigestToHex(text, digest);
}
