/*
 * Checks the steps between an offered update and an installable program, without a network:
 * forming the download address, computing the progress, verifying the signature and unpacking the
 * package. Most tests run a table of cases through one function and compare the exact result or
 * refusal text. Packages are built and signed in memory, then damaged in one place at a time, so
 * that each refusal can be tied to its cause. The key tests tie the public key compiled into the
 * build to the private key used for signing here.
 */
#include "client/UpdatePackage.h"
#include "screens/UpdateKey.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
using updatetest::Package;

std::string Narrow(const String &text)
{
    return text.ToUtf8();
}

struct UnpackCase
{
    const char *name;
    std::string package;
    bool ok;
    // The expected program when ok is true, otherwise the exact refusal text.
    std::string reasonOrProgram;
};

// 354 bytes long, so an honest package declares 354, stored lowest byte first as 62 01 00 00.
const std::string program = "#!/bin/true\nthe new program, long enough to compress: " + std::string(300, 'x');

TEST(UpdatePackage, UnpackChecksLengthMagicSizeAndStream)
{
    std::string good = Package(program);
    // Declares 454 bytes for a program of 354. The spare room matters once the stream is cut: with
    // an exact size the output would already be full and the result would be -8 instead of the -7
    // for an early end.
    std::string roomy = Package(program, uint32_t(program.size() + 100));
    std::string truncated = roomy.substr(0, roomy.size() - 5);
    std::string badMagic = good;
    // The stream begins at byte 8, after the tag and the size, so byte 10 is the "h" of its "BZh"
    // mark. Damage there gives -5, while damage further in, as in badData, gives -4.
    badMagic[10] ^= 0x55;
    std::string badData = good;
    badData[good.size() / 2] ^= 0x55;
    std::string huge = good;
    // The size is stored lowest byte first, so 01 00 00 10 reads as 0x10000001, which is
    // 268435457.
    huge[4] = char(0x01), huge[5] = 0, huge[6] = 0, huge[7] = char(0x10); // 256 MiB + 1
    std::string maximum = good;
    maximum[4] = maximum[5] = maximum[6] = maximum[7] = char(0xFF);
    // The 16-byte case has just enough data to pass the length check, so it is the tag, differing
    // in the case of one letter, that gets it refused. A declared size is an upper limit for the
    // output: too large is accepted and trimmed to the real length, too small fails with -8.
    const UnpackCase cases[] = {
        {"15 bytes", good.substr(0, 15), false, "Unsufficient data, got 15 bytes"},
        {"nothing", "", false, "Unsufficient data, got 0 bytes"},
        {"16 bytes, wrong magic", "DeVu" + good.substr(4, 12), false, "Invalid update format"},
        {"right", good, true, program},
        {"declared larger: the real length", Package(program, uint32_t(program.size() + 1000)), true, program},
        {"declared smaller: output full", Package(program, uint32_t(program.size() - 1)), false,
         "Unable to decompress update: -8"},
        {"declared zero", Package(program, 0), false, "Unable to decompress update: -8"},
        {"stream cut short", truncated, false, "Unable to decompress update: -7"},
        {"stream magic damaged", badMagic, false, "Unable to decompress update: -5"},
        {"stream data damaged", badData, false, "Unable to decompress update: -4"},
        {"not a stream", "DeVU" + std::string("\x10\0\0\0", 4) + "BZh9 but not really", false,
         "Unable to decompress update: -4"},
        {"above the cap", huge, false, "Unable to allocate 268435457 bytes of memory for decompression"},
        {"largest size", maximum, false, "Unable to allocate 4294967295 bytes of memory for decompression"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts with old content to show that a success replaces it and a failure empties it, so
        // a caller cannot take leftovers for a program.
        std::vector<char> unpacked{'s', 't', 'a', 'l', 'e'};
        String reason;
        bool ok = UpdatePackage::Unpack(c.package.data(), c.package.size(), unpacked, reason);
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
        {
            EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), c.reasonOrProgram);
        }
        else
        {
            EXPECT_EQ(Narrow(reason), c.reasonOrProgram);
            EXPECT_TRUE(unpacked.empty());
        }
    }
}

std::array<unsigned char, 32> RawPublicKey(EVP_PKEY *key)
{
    std::array<unsigned char, 32> raw{};
    // In and out: the room available before the call, the bytes written after it. An Ed25519
    // public key takes exactly 32.
    size_t length = raw.size();
    EXPECT_EQ(EVP_PKEY_get_raw_public_key(key, raw.data(), &length), 1);
    return raw;
}

TEST(UpdatePackage, TheTestBuildTrustsTheTestKey)
{
    auto trusted = updatetest::TrustedKey();
    // TrustedKey throws when the file is missing, but returns null when the file holds no readable
    // key. Both asserts stop the test before a null pointer is used.
    ASSERT_TRUE(trusted);
    ASSERT_NE(UpdatePublicKey(), nullptr);
    auto raw = RawPublicKey(trusted.get());
    EXPECT_EQ(std::memcmp(UpdatePublicKey(), raw.data(), raw.size()), 0);
}

TEST(UpdatePackage, VerifyTakesOnlyAGenuineSignatureOverTheOfferedNewerBuild)
{
    auto trusted = updatetest::TrustedKey();
    auto stranger = updatetest::StrangerKey();
    auto key = RawPublicKey(trusted.get());
    const std::string package = Package(program);
    const std::string good = updatetest::Sign(package, 341, trusted.get());
    std::string flipped = good;
    flipped[20] ^= 1;
    std::string changedPackage = package;
    changedPackage.back() ^= 1;

    struct Case
    {
        const char *name;
        const unsigned char *key;
        std::string package;
        std::string signature;
        // When false, Verify gets a null pointer, which is how a missing signature is told from
        // one of a wrong length.
        bool signaturePresent;
        int offered, running;
        const char *reason; // null: accepted
    };
    // The signed message is the package followed by the build in decimal, so a signature made for
    // 34 covers a text ending in "34" and does not fit one ending in "341". The cases for builds
    // 340 and 300 carry signatures valid for those builds, so the comparison with the running
    // build is what refuses them. Lengths of 63 and 65 sit on either side of the required 64.
    const Case cases[] = {
        {"genuine", key.data(), package, good, true, 341, 340, nullptr},
        {"no key in this build", nullptr, package, good, true, 341, 340, "this build has no update key"},
        {"no signature", key.data(), package, "", false, 341, 340, "The update has no signature"},
        {"short signature", key.data(), package, good.substr(0, 63), true, 341, 340, "The update has no signature"},
        {"long signature", key.data(), package, good + "x", true, 341, 340, "The update has no signature"},
        {"signature changed", key.data(), package, flipped, true, 341, 340, "The update's signature does not match it"},
        {"package changed", key.data(), changedPackage, good, true, 341, 340, "The update's signature does not match it"},
        {"another build number", key.data(), package, updatetest::Sign(package, 342, trusted.get()), true, 341, 340,
         "The update's signature does not match it"},
        {"build number as a prefix", key.data(), package, updatetest::Sign(package, 34, trusted.get()), true, 341, 340,
         "The update's signature does not match it"},
        {"another key", key.data(), package, updatetest::Sign(package, 341, stranger.get()), true, 341, 340,
         "The update's signature does not match it"},
        {"the running build again", key.data(), package, updatetest::Sign(package, 340, trusted.get()), true, 340, 340,
         "The offered build 340 is not newer than this build (340)"},
        {"an older build", key.data(), package, updatetest::Sign(package, 300, trusted.get()), true, 300, 340,
         "The offered build 300 is not newer than this build (340)"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        String reason;
        bool ok = UpdatePackage::Verify(c.key, c.package.data(), c.package.size(),
                                        c.signaturePresent ? c.signature.data() : nullptr, c.signature.size(),
                                        c.offered, c.running, reason);
        EXPECT_EQ(ok, c.reason == nullptr);
        if (c.reason)
        {
            EXPECT_EQ(Narrow(reason), c.reason);
        }
    }
}

// The signing recipe of the README, with the command-line tool: what it makes is what the check takes.
TEST(UpdatePackage, TheCommandLineToolsSignatureIsAccepted)
{
    auto folder = updatetest::MakeTemporaryFolder("sablix-sign");
    const std::string package = Package(program);
    // The same bytes that Sign puts together in memory: the package, then the build number, with
    // no separator or line end.
    updatetest::WriteAll(folder / "message", package + "341");
    const std::string command = std::string("openssl pkeyutl -sign -rawin -inkey '") + SABLIX_UPDATE_TEST_KEY +
                                "' -in '" + (folder / "message").string() + "' -out '" + (folder / "sig").string() + "'";
    // Stops here on failure, since without the tool's output there would be no signature to check.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string signature = updatetest::ReadAll(folder / "sig");
    std::filesystem::remove_all(folder);
    String reason;
    // Uses the key compiled into the build, so this covers the whole chain from the private key
    // file to the built-in public key.
    EXPECT_TRUE(UpdatePackage::Verify(UpdatePublicKey(), package.data(), package.size(), signature.data(),
                                      signature.size(), 341, 340, reason))
        << Narrow(reason);
}

TEST(UpdatePackage, ProgressIsBusyUntilTheTotalIsKnownAndStaysWithinTheBar)
{
    struct Case
    {
        int received, total, percent;
    };
    // Percentages round down: 3 of 200 is 1.5 and gives 1, and 199 of 200 gives 99, so 100 is not
    // shown before the last byte is in. The last case would overflow a 32-bit int if received were
    // multiplied by 100 in that type.
    const Case cases[] = {
        {0, 0, -1},     {500, 0, -1},   {5, -3, -1},     {0, 200, 0},          {1, 200, 0},
        {3, 200, 1},    {199, 200, 99}, {200, 200, 100}, {900, 200, 100},      {-5, 200, 0},
        {1, 3, 33},     {2, 3, 66},     {2147483647, 2147483647, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdatePackage::ProgressPercent(c.received, c.total), c.percent) << c.received << " of " << c.total;
}

TEST(UpdatePackage, DownloadAddressRefusesOddPathsAndEncodesTheRest)
{
    const char *host = "updates.example/sbx";
    struct Case
    {
        ByteString file;
        const char *address; // empty: refused
    };
    // A character with a meaning in addresses is encoded so that it stays part of the path: "?"
    // becomes %3F and cannot start a query. Text beyond ASCII is encoded byte by byte. A path must
    // begin with "/", or "@evil.example/x" would run on from the host text, and ".." is refused
    // even inside a name, as in "/a..b". The zero byte case gives its length, 10, because the
    // literal alone would end after "/zero".
    const Case cases[] = {
        {"/Download/Builds/341.devu", "http://updates.example/sbx/Download/Builds/341.devu"},
        {"/a-b_c~d.e/F9", "http://updates.example/sbx/a-b_c~d.e/F9"},
        {"/a?b=c&d#e%f", "http://updates.example/sbx/a%3Fb%3Dc%26d%23e%25f"},
        {"/caf\xc3\xa9", "http://updates.example/sbx/caf%C3%A9"},
        {"/x@evil.example:80", "http://updates.example/sbx/x%40evil.example%3A80"},
        {"/tab\there", "http://updates.example/sbx/tab%09here"},
        {"", ""},
        {"Download/341.devu", ""},
        {"@evil.example/x", ""},
        {"/a/../../etc/passwd", ""},
        {"/a..b", ""},
        {"/with space", ""},
        {"/line\r\nHost: evil", ""},
        {"/line\nbreak", ""},
        {ByteString("/zero\0byte", 10), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdatePackage::DownloadAddress(host, c.file), ByteString(c.address)) << c.file;
}
}
