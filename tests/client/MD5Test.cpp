/*
 * Checks the MD5 code against fixed digests, around the 64-byte block boundary, and with input cut
 * into pieces. One helper hashes in a single call, the other through init, repeated updates and
 * final, so the tests can hold the two routes against each other.
 */
#include <cstring>
#include <string>
#include <gtest/gtest.h>
#include "client/MD5.h"

namespace
{
std::string Hex(const std::string &data)
{
    char text[33];
    // An empty string passes length 0, so Md5Hex measures it by its terminating zero and still
    // gets 0.
    Md5Hex(text, data.data(), uint32_t(data.size()));
    return text;
}

std::string Pieces(const std::string &data, size_t piece)
{
    Md5Context context;
    Md5Init(&context);
    // The last piece is cut to what is left: 1280 bytes in pieces of 65 give 19 full ones and one
    // of 45. A piece of 0 would never advance.
    for (size_t at = 0; at < data.size(); at += piece)
        Md5Update(&context, reinterpret_cast<const unsigned char *>(data.data()) + at,
                  uint32_t(std::min(piece, data.size() - at)));
    unsigned char digest[16];
    Md5Final(digest, &context);
    char text[33];
    Md5DigestToHex(text, digest);
    return text;
}
}

TEST(MD5, RfcExampleDigests)
{
    const struct
    {
        const char *text, *digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto &c : cases)
    {
        char text[33];
        Md5Hex(text, c.text, 0); // length 0: measured as a zero-terminated text
        EXPECT_STREQ(text, c.digest) << '"' << c.text << '"';
    }
}

TEST(MD5, PaddingAroundTheBlockEnd)
{
    // From 56 bytes on, the length no longer fits behind the 0x80 byte and spills into a second block.
    EXPECT_EQ(Hex(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(Hex(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(Hex(std::string(63, 'a')), "b06521f39153d618550606be297466d5");
    EXPECT_EQ(Hex(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(MD5, PiecesGiveTheSameDigestAsOneCall)
{
    std::string data;
    for (int i = 0; i < 1280; ++i)
        data.push_back(char(i & 255));
    ASSERT_EQ(Hex(data), "82829f1f3f2bb0f18b25f278e5bba8bd");
    // Pieces of 63 and 65 drift against the 64-byte block, so they straddle its boundary at
    // changing offsets.
    for (size_t piece : {1, 63, 65})
        EXPECT_EQ(Pieces(data, piece), Hex(data)) << "pieces of " << piece;
}

TEST(MD5, ZeroBytesNeedTheLength)
{
    const char data[] = {'a', 'b', 0, 'c', 'd'};
    char text[33];
    Md5Hex(text, data, sizeof(data));
    EXPECT_STREQ(text, "5d622b3d4d8cc07754fd386e7f29326e");
    // Length 0 stops at the embedded zero, leaving "ab".
    Md5Hex(text, data, 0);
    EXPECT_EQ(std::string(text), Hex("ab"));
}
