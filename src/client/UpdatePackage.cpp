/*
 * Checks and unpacks a downloaded update, and supplies the progress figure and download address
 * that go with it. The functions share no state: the three checks return false and put a text for
 * the user in reason. Unpack runs CheckHeader itself, but Unpack and Verify do not call each
 * other, so their order is up to the caller.
 */
#include "client/UpdatePackage.h"

#include "core/StringBuilder.h"

#include <bzlib.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <new>

namespace UpdatePackage
{
bool CheckHeader(const char *data, size_t length, String &reason)
{
    // The minimum of 16 covers the four magic bytes and the four size bytes, so after this check
    // Unpack can read up to byte 7 and subtract 8 from the length without wrapping.
    if (!data || length < HeaderMinimum)
    {
        reason = String::FromParts("Unsufficient data, got ", (unsigned long long)(data ? length : 0), " bytes");
        return false;
    }
    if (std::memcmp(data, "DeVU", 4) != 0)
    {
        reason = "Invalid update format";
        return false;
    }
    return true;
}

bool Unpack(const char *data, size_t length, std::vector<char> &program, String &reason)
{
    program.clear();
    if (!CheckHeader(data, length, reason))
        return false;
    // Read as unsigned, because a plain char above 0x7F may be negative and would spread its sign
    // over the higher bytes. The size bytes 00 00 10 00 give 0x00100000, which is 1048576.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const uint32_t declared = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 |
                              uint32_t(bytes[7]) << 24;
    const String noMemory = String::FromParts("Unable to allocate ", declared, " bytes of memory for decompression");
    if (declared > UnpackedLimit)
    {
        reason = noMemory;
        return false;
    }
    try
    {
        // One byte more than declared, so that a size of 0 still has a buffer to point at.
        program.resize(size_t(declared) + 1);
    }
    catch (const std::bad_alloc &)
    {
        reason = noMemory;
        return false;
    }
    // Goes in as the room available and comes back as the length written. The spare byte is not
    // offered, so a stream longer than declared ends in an error instead of filling it.
    unsigned int produced = declared;
    const size_t streamLength = length - 8;
    // bzip2 takes the length as an unsigned int; a longer one would be cut by the cast below and
    // only part of the stream read.
    if (streamLength > 0xFFFFFFFFu)
    {
        program.clear();
        reason = String::FromParts("Unable to decompress update: ", BZ_DATA_ERROR);
        return false;
    }
    int result = BZ2_bzBuffToBuffDecompress(program.data(), &produced, const_cast<char *>(data + 8),
                                            (unsigned int)streamLength, 0, 0);
    if (result != BZ_OK)
    {
        program.clear();
        // clear() alone keeps the capacity, which can be as much as the unpacked limit.
        program.shrink_to_fit();
        reason = String::FromParts("Unable to decompress update: ", result);
        return false;
    }
    // Drops the spare byte and any shortfall: 1000 bytes declared and 900 produced leave a program
    // of 900.
    program.resize(produced);
    return true;
}

bool Verify(const unsigned char *publicKey, const char *data, size_t length, const char *signature,
            size_t signatureLength, int offeredBuild, int runningBuild, String &reason)
{
    if (!publicKey)
    {
        reason = "this build has no update key";
        return false;
    }
    // An equal build is refused too, so the running version is not installed again.
    if (offeredBuild <= runningBuild)
    {
        reason = String::FromParts("The offered build ", offeredBuild, " is not newer than this build (",
                                   runningBuild, ")");
        return false;
    }
    if (!signature || signatureLength != SignatureSize)
    {
        reason = "The update has no signature";
        return false;
    }
    const ByteString build = ByteString::FromParts(offeredBuild);
    std::vector<unsigned char> message;
    try
    {
        // Reserving the full size up front makes a failed allocation surface here, where it is
        // caught, and not in the inserts below.
        message.reserve(length + build.size());
    }
    catch (const std::bad_alloc &)
    {
        reason = "The update is too large to be checked";
        return false;
    }
    message.insert(message.end(), data, data + length);
    // The digits follow the package directly, with no separator or terminator: for build 98 the
    // message ends in the characters 9 and 8.
    message.insert(message.end(), build.begin(), build.end());

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey, PublicKeySize), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The chain stops at the first failure, so a null key or context is never used. Ed25519 does
    // its own hashing, hence the null digest and the single call over the whole message. Only a
    // result of 1 counts as a match, since OpenSSL may also report errors as negative values.
    bool valid = key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
                 EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature), signatureLength,
                                  message.data(), message.size()) == 1;
    if (!valid)
    {
        reason = "The update's signature does not match it";
        return false;
    }
    return true;
}

int ProgressPercent(int received, int total)
{
    if (total <= 0)
        return -1;
    float percent = float(received) / float(total) * 100.0f;
    // A negative received count ends here as 0, which keeps -1 reserved for an unknown total.
    if (!(percent > 0.0f))
        return 0;
    if (percent >= 100.0f)
        return 100;
    // Truncated, not rounded: 199 of 200 bytes show 99.
    return int(percent);
}

ByteString DownloadAddress(const ByteString &hostAndFolder, const ByteString &file)
{
    // Two dots in a row are refused anywhere, even inside a file name such as "/a..b".
    if (file.empty() || file[0] != '/' || file.find("..") != ByteString::npos)
        return ByteString();
    ByteString address = ByteString("http://") + hostAndFolder;
    static const char hex[] = "0123456789ABCDEF";
    for (char c : file)
    {
        // Unsigned, so that the high half used as an index into hex stays within 0 to 15. A plus
        // sign, 0x2B, becomes "%2B".
        const auto u = (unsigned char)c;
        if (u == '\r' || u == '\n' || u == '\0' || u == ' ')
            return ByteString();
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                           u == '.' || u == '_' || u == '~' || u == '/';
        if (plain)
            address.push_back(c);
        else
        {
            address.push_back('%');
            address.push_back(hex[u >> 4]);
            address.push_back(hex[u & 15]);
        }
    }
    return address;
}
}
