#pragma once
// MD5 message digest (RFC 1321): the log-in digest and the X-Auth-Hash header.
#include <cstdint>

struct Md5Context
{
    uint32_t state[4];
    uint32_t bitCount[2]; // low word first
    unsigned char block[64];
};

void Md5Init(Md5Context *context);
void Md5Update(Md5Context *context, const unsigned char *bytes, uint32_t length);
// Pads, compresses the last block or two and writes the 16 digest bytes.
void Md5Final(unsigned char digest[16], Md5Context *context);
// The compression function on one 64-byte block of sixteen little-endian words.
void Md5Transform(uint32_t state[4], const unsigned char block[64]);
// 32 lower-case hexadecimal digits and a zero byte into text (at least 33 bytes). A length of 0 takes
// data as a zero-terminated text; data holding zero bytes must come with its length.
void Md5Hex(char *text, const char *data, uint32_t length);
// The 16 digest bytes as 32 lower-case hexadecimal digits and a zero byte.
void Md5DigestToHex(char *text, const unsigned char digest[16]);
