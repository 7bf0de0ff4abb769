// Saves made to break the reader: each gives its result code and message (or a diagnostic and the member
// treated as absent), never a crash, an overlong read or a huge allocation.
#include <atomic>
#include <cstdlib>
#include <new>
#include <gtest/gtest.h>
#include "AllocatorReplacement.h"
#include "SaveTestSupport.h"

using namespace savetest;

// The largest single allocation of this test program, to see that a header cannot make the reader
// reserve what the data never delivers. Sanitizer builds keep their own allocator and skip that check.
#if defined(__SANITIZE_ADDRESS__) || !SABLIX_MAY_REPLACE_OPERATOR_NEW
#define SAVE_TEST_TRACKS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test needs its own nested #if: a preprocessor without __has_feature could not parse the call
// if it stood in one condition with the defined() check.
#define SAVE_TEST_TRACKS_ALLOCATIONS 0
#endif
#endif
#ifndef SAVE_TEST_TRACKS_ALLOCATIONS
// Reached when no branch above has decided, including the case of a compiler that has
// __has_feature but runs without the address sanitizer.
#define SAVE_TEST_TRACKS_ALLOCATIONS 1
#endif

namespace
{
// Atomic because any thread may allocate. Its initial value is a constant, so it is ready even for
// allocations made while other globals are being constructed.
std::atomic<size_t> largestAllocation{ 0 };
}

#if SAVE_TEST_TRACKS_ALLOCATIONS
// Replaces the allocation function for the whole program, so the reader and the containers it uses
// are measured without any change to them. Memory that a C library takes directly from malloc is
// not seen.
void *operator new(size_t size)
{
    size_t seen = largestAllocation.load(std::memory_order_relaxed);
    // Raises the maximum without a lock. A failed exchange reloads seen, and the loop ends once
    // the stored value is at least size, so a larger value from another thread is never
    // overwritten by a smaller one. Relaxed order is enough, as no other data depends on the
    // number.
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed))
    {
    }
    // malloc(0) may return null, which would look like a failure here, while operator new has to
    // return a real pointer even for size 0.
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void *operator new[](size_t size)
{
    // Forwards to the single-object form, so arrays are counted by the same code.
    return operator new(size);
}

// The operators above take memory from malloc, so every form of delete has to hand it to free.
// Replacing only some of them could mix two allocators.
void operator delete(void *memory) noexcept
{
    std::free(memory);
}

// The size the compiler passes is not needed, since free finds it by itself.
void operator delete(void *memory, size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, size_t) noexcept
{
    std::free(memory);
}
#endif

namespace
{
// Packs a document into a complete file and returns what the reader made of it. Code 0 with an
// empty message means that it was accepted.
Failure ReadDocument(const Bytes &document, const Header &header = {})
{
    return ReadFailure(MakeFile(document, header));
}

template<class Build>
Bytes Document(Build build)
{
    return BuildDocument(build);
}

// A nested document or array around what inner appends.
template<class Inner>
void SubDocument(bson_t *doc, const char *key, bool array, Inner inner)
{
    // libbson builds the child inside the parent's buffer. Between begin and end nothing may be
    // appended to doc, which is why inner receives only the child, and the end call must match the
    // kind of begin.
    bson_t child;
    if (array)
        bson_append_array_begin(doc, key, -1, &child);
    else
        bson_append_document_begin(doc, key, -1, &child);
    inner(&child);
    if (array)
        bson_append_array_end(doc, &child);
    else
        bson_append_document_end(doc, &child);
}

// Every field of a record present: 28 bytes.
Bytes FullRecord()
{
    // The record comes from the real writer, so the truncation test follows the layout in use. The
    // values are wide enough that each field takes its longest form.
    GameSave save(1, 1);
    Particle &part = save.particles[0];
    part.type = 300;
    part.temp = 1000.0f;
    part.life = 0x1234;
    part.tmp = 0x01020304;
    part.ctype = 0x05060708;
    part.dcolour = 0xFF102030;
    part.vx = 1.0f;
    part.vy = -1.0f;
    part.tmp2 = 0x1234;
    part.pavg[0] = 1.0f;
    part.pavg[1] = 2.0f;
    save.particleCount = 1;
    return BinaryMember(DocumentOf(save.WriteCurrentFormat()), "parts");
}

// Puts a particle block and its position counts together without checking that they agree, so
// tests can make them contradict each other.
Bytes ParticlesDocument(const Bytes &parts, const Bytes &partsPos)
{
    return Document([&](bson_t *doc) {
        AppendBlock(doc, "parts", parts);
        AppendBlock(doc, "partsPos", partsPos);
    });
}
}

// Cuts a complete record at each length from 1 to 27 and expects the message of the field in which
// the cut falls. An empty block is not among them, as an empty block counts as an invalid member
// and not as a short record.
TEST(GameSaveHostile, EveryTruncationOfAParticleRecord)
{
    Bytes record = FullRecord();
    ASSERT_EQ(record.size(), 28u);
    struct Span
    {
        size_t upTo; // cuts below this length fail with the message
        const char *message;
    };
    // Each limit is the end of one field, so the differences are the field sizes: life 2 bytes,
    // tmp, ctype and deco 4 each, vx and vy 1 each, tmp2 2 and the pavg pair 4. Together with the
    // first 6 bytes that makes 28.
    const Span spans[] = {
        { 6, "Ran past particle data buffer" },
        { 8, "Ran past particle data buffer while loading life" },
        { 12, "Ran past particle data buffer while loading tmp" },
        { 16, "Ran past particle data buffer while loading ctype" },
        { 20, "Ran past particle data buffer while loading deco" },
        { 21, "Ran past particle data buffer while loading vx" },
        { 22, "Ran past particle data buffer while loading vy" },
        { 24, "Ran past particle data buffer while loading tmp2" },
        { 28, "Ran past particle data buffer while loading pavg" },
    };
    for (size_t cut = 1; cut < record.size(); cut++)
    {
        const Span *span = spans;
        // Finds the first span that ends beyond the cut. A cut of 7 passes the limit 6 and stops
        // at 8, so it is reported as life. The search always ends, because the last limit is 28
        // and the longest cut is 27.
        while (cut >= span->upTo)
            span++;
        Failure failure = ReadDocument(ParticlesDocument(Bytes(record.begin(), record.begin() + long(cut)), PartsPos(4, 4, 1)));
        EXPECT_EQ(failure.code, 1) << cut;
        EXPECT_EQ(failure.message, span->message) << cut;
    }
    // The uncut record is accepted, so the failures above come from the cuts and not from the
    // record itself.
    EXPECT_EQ(ReadDocument(ParticlesDocument(record, PartsPos(4, 4, 1))).code, 0);
}

TEST(GameSaveHostile, ParticleBlockSizes)
{
    // The shortest record used here: four bytes with no optional fields, so one byte more or less
    // matters at once.
    Bytes record = { 1, 0, 0, 0 };
    Bytes pos = PartsPos(4, 4, 1);
    Bytes shortPos(pos.begin(), pos.end() - 1);
    Bytes longPos = pos;
    longPos.push_back(0);
    Bytes longParts = record;
    longParts.push_back(0);
    struct Case
    {
        Bytes parts, pos;
        int code;
        const char *message;
    };
    // The two blocks have to agree. Too few position bytes fail, bytes left after the last counted
    // particle fail, and a count of 2 with one record runs past the end. Only surplus position
    // bytes are tolerated.
    const Case cases[] = {
        { record, shortPos, 1, "Not enough particle position data" },
        { record, longPos, 0, "" }, // at least the pixels' entries are needed; more is not an error
        { longParts, pos, 1, "Didn't reach end of particle data buffer" },
        { record, PartsPos(4, 4, 2), 1, "Ran past particle data buffer" },
    };
    for (const Case &c : cases)
    {
        Failure failure = ReadDocument(ParticlesDocument(c.parts, c.pos));
        EXPECT_EQ(failure.code, c.code) << c.message;
        EXPECT_EQ(failure.message, c.message);
    }

    // One particle more than the field holds, all counted at the first pixel.
    const uint32_t tooMany = uint32_t(GameSave::MaxParticles) + 1;
    Bytes many;
    many.reserve(tooMany * 4);
    for (uint32_t i = 0; i < tooMany; i++)
        many.insert(many.end(), record.begin(), record.end());
    Failure failure = ReadDocument(ParticlesDocument(many, PartsPos(4, 4, tooMany)));
    EXPECT_EQ(failure.code, 1);
    EXPECT_EQ(failure.message, "Too many particles");
}

TEST(GameSaveHostile, HeaderAndCompression)
{
    Bytes document = Document([](bson_t *doc) { bson_append_int32(doc, "gravityMode", -1, 1); });
    std::vector<char> good = MakeFile(document);
    // If the untouched file did not read, each failure below could have the wrong cause.
    ASSERT_EQ(ReadFailure(good).code, 0);

    auto withHeader = [&](const Header &header) { return MakeFile(document, header); };
    // Keeps the 12 header bytes and overwrites the whole stream. Its first byte becomes 12 * 37 =
    // 444, cut to 188, which is not the "B" that a bzip2 stream starts with, hence the magic
    // error.
    std::vector<char> garbage = good;
    for (size_t i = 12; i < garbage.size(); i++)
        garbage[i] = char(i * 37);
    std::vector<char> truncated(good.begin(), good.begin() + long(12 + (good.size() - 12) / 2));
    std::vector<char> damaged = good;
    // size / 2 + 6 is the middle of the stream, halfway between byte 12 and the end. XOR with a
    // nonzero value is certain to change the byte.
    damaged[good.size() / 2 + 6] ^= 0x55;
    // 16 bytes are the header and the stream's own four-byte mark, with no compressed block after
    // it.
    std::vector<char> nothing(good.begin(), good.begin() + 16);
    struct Case
    {
        const char *what;
        std::vector<char> file;
        int code;
        std::string message;
    };
    // Code 3 is for a header refused by its numbers alone, code 1 for data that fails to
    // decompress. The limits are met exactly: 153 by 96 cells is the largest size, and 0xC800000,
    // which is 200 * 1024 * 1024, is the first length refused. A stated length of zero gets no
    // special treatment and simply leaves no room for output.
    const Case cases[] = {
        { "cell size 5", withHeader(Header().CellSize(5)), 3, "Incorrect CELL size" },
        { "width 154", withHeader(Header().Cells(154, 4)), 3, "Save too large" },
        { "height 97", withHeader(Header().Cells(4, 97)), 3, "Save too large" },
        { "length above the limit", withHeader(Header().Declared(0xC800000)), 3, "Save data too large, refusing" },
        { "garbage stream", garbage, 1, "Unable to decompress (ret " + std::to_string(BZ_DATA_ERROR_MAGIC) + ")" },
        { "truncated stream", truncated, 1, "Unable to decompress (ret " + std::to_string(BZ_UNEXPECTED_EOF) + ")" },
        { "four bytes of stream", nothing, 1, "Unable to decompress (ret " + std::to_string(BZ_UNEXPECTED_EOF) + ")" },
        { "damaged stream", damaged, 1, "Unable to decompress (ret " + std::to_string(BZ_DATA_ERROR) + ")" },
        { "length too small", withHeader(Header().Declared(uint32_t(document.size() - 1))), 1,
            "Unable to decompress (ret " + std::to_string(BZ_OUTBUFF_FULL) + ")" },
        { "length zero", withHeader(Header().Declared(0)), 1,
            "Unable to decompress (ret " + std::to_string(BZ_OUTBUFF_FULL) + ")" },
    };
    for (const Case &c : cases)
    {
        Failure failure = ReadFailure(c.file);
        EXPECT_EQ(failure.code, c.code) << c.what;
        EXPECT_EQ(failure.message, c.message) << c.what;
    }

    // Accepted: a smaller cell size, the largest size, a longer stated length, a newer header version.
    EXPECT_EQ(ReadFailure(withHeader(Header().CellSize(3))).code, 0);
    // The accepted side of the same limits: the largest width and height, and on the next line a
    // length one byte below the refused one.
    EXPECT_EQ(ReadFailure(withHeader(Header().Cells(153, 96))).code, 0);
    EXPECT_EQ(ReadFailure(withHeader(Header().Declared(0xC7FFFFF))).code, 0);
    // A newer version byte in the header only sets a flag. The content is still read, as
    // gravityMode shows; what refuses a save is the minimumVersion in the document.
    std::vector<char> newer = withHeader(Header().Version(94));
    GameSave fromNewer(newer.data(), newer.size());
    EXPECT_TRUE(fromNewer.fromNewerVersion);
    EXPECT_EQ(fromNewer.saveMajorVersion, 94);
    EXPECT_EQ(fromNewer.gravityMode, 1);
}

TEST(GameSaveHostile, StatedLengthCostsNoMemoryBeforeTheDataArrives)
{
    // The macro is a constant, so builds without tracking always leave here. Without the replaced
    // operators the maximum would stay 0 and the check would pass without testing anything.
    if (!SAVE_TEST_TRACKS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not tracked under the address sanitizer";
    Bytes document = Document([](bson_t *doc) { bson_append_int32(doc, "airMode", -1, 2); });
    // States one byte less than the limit, the largest claim that gets past the header check, for
    // a document of a few bytes.
    std::vector<char> claimsMuch = MakeFile(document, Header().Declared(0xC7FFFFF));
    // 12 header bytes and 8 of the stream, so the data ends long before the claim could be met.
    std::vector<char> truncated(claimsMuch.begin(), claimsMuch.begin() + 20);
    for (const std::vector<char> &file : { claimsMuch, truncated })
    {
        // Reset right before the read, so the allocations for building the files don't count. The
        // bound of 20 MB lies above the particle array and far below the nearly 200 MB claimed.
        largestAllocation = 0;
        ReadFailure(file);
        // The particle array (13 MB) is the largest thing a save of any size needs.
        EXPECT_LT(largestAllocation.load(), size_t(20) << 20);
    }
}

// Changes one byte at a time in a valid document, then adds inputs that are not documents at all.
// Each has to give code 1 and a message with the common prefix.
TEST(GameSaveHostile, CorruptDocuments)
{
    Bytes valid = Document([](bson_t *doc) {
        bson_append_utf8(doc, "key", -1, "value", -1);
        bson_t child;
        bson_append_document_begin(doc, "authors", -1, &child);
        bson_append_int32(&child, "id", -1, 1);
        bson_append_document_end(doc, &child);
    });
    ASSERT_EQ(ReadDocument(valid).code, 0);

    Bytes lengthTooBig = valid;
    // The document's own length is now one more than the bytes present.
    lengthTooBig[0] += 1;
    Bytes stringTooLong = valid;
    // Offset 9: 4 bytes of document length, 1 of type, 4 for "key" with its zero. The string then
    // claims 64 bytes in a document of 42.
    stringTooLong[4 + 1 + 4] = 0x40; // the string's length prefix
    Bytes innerLength = valid;
    // Offset 28: on from the string's length prefix come 6 bytes of "value", 1 of type and 8 for
    // "authors", each text with its zero. The claimed 127 bytes exceed the whole document.
    innerLength[4 + 1 + 4 + 4 + 6 + 1 + 8] = 0x7F; // the embedded document's length prefix
    Bytes unterminated = valid;
    // The last byte of a BSON document has to be zero.
    unterminated.back() = 1;
    // Nesting far deeper than any writer makes.
    Bytes deep;
    {
        const int levels = 100000;
        std::vector<uint32_t> lengths(levels + 1);
        lengths[levels] = 5;
        // Lengths stand before the content, so they are worked out from the innermost document
        // outwards. A level adds 4 bytes of length, 2 for the type and an empty key, and 1
        // terminator: 5 inside, then 12, then 19, and 700005 for the outermost. The lengths are
        // all correct, so the depth is what the reader has to cope with.
        for (int i = levels - 1; i >= 0; i--)
            lengths[size_t(i)] = 4 + 2 + lengths[size_t(i) + 1] + 1;
        for (int i = 0; i < levels; i++)
        {
            uint32_t length = lengths[size_t(i)];
            // The length in little-endian order, as BSON stores it, then type 3 for an embedded
            // document and the zero that ends an empty key.
            deep.insert(deep.end(), { (unsigned char)length, (unsigned char)(length >> 8), (unsigned char)(length >> 16),
                                         (unsigned char)(length >> 24), 0x03, 0x00 });
        }
        deep.insert(deep.end(), { 5, 0, 0, 0, 0 });
        // One closing zero for each level, after the innermost empty document.
        deep.insert(deep.end(), size_t(levels), 0);
    }
    const Bytes cases[] = { lengthTooBig, stringTooLong, innerLength, unterminated, deep, Bytes{ 1, 2, 3 },
        Bytes(40, 0xFF) };
    for (const Bytes &document : cases)
    {
        Failure failure = ReadDocument(document);
        EXPECT_EQ(failure.code, 1);
        // rfind from position 0 is a test for the prefix. The text after it is left open, as it
        // differs from case to case.
        EXPECT_EQ(failure.message.rfind("BSON error when parsing save: ", 0), 0u) << failure.message;
    }
}

TEST(GameSaveHostile, MinimumVersion)
{
    auto withMinimum = [](std::initializer_list<std::pair<const char *, int>> members) {
        return Document([&](bson_t *doc) {
            bson_t child;
            bson_append_document_begin(doc, "minimumVersion", -1, &child);
            for (auto [key, value] : members)
                bson_append_int32(&child, key, -1, value);
            bson_append_document_end(doc, &child);
        });
    };
    // Equal to the current version is accepted. 92.9 is accepted too, although 9 is above 3: the
    // minor number counts only when the major numbers are equal.
    EXPECT_EQ(ReadDocument(withMinimum({ { "major", 93 }, { "minor", 3 } })).code, 0);
    EXPECT_EQ(ReadDocument(withMinimum({ { "major", 92 }, { "minor", 9 } })).code, 0);
    Failure newer = ReadDocument(withMinimum({ { "major", 93 }, { "minor", 4 } }));
    EXPECT_EQ(newer.code, 2);
    EXPECT_EQ(newer.message, "Save from a newer version: Requires version 93.4");
    // A missing number counts as 2147483647, the largest int, so an incomplete minimumVersion
    // refuses the save and does not let it through.
    Failure noMajor = ReadDocument(withMinimum({ { "minor", 0 } }));
    EXPECT_EQ(noMajor.code, 2);
    EXPECT_EQ(noMajor.message, "Save from a newer version: Requires version 2147483647.0");
    Failure nothing = ReadDocument(withMinimum({}));
    EXPECT_EQ(nothing.message, "Save from a newer version: Requires version 2147483647.2147483647");
}

TEST(GameSaveHostile, WrongMemberTypesAreDiagnosedAndIgnored)
{
    struct Case
    {
        const char *what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*build)(bson_t *);
        const char *diagnostic;
    };
    // The block diagnostics list type, subtype and length, each followed by 1 if it was
    // acceptable. "5[1] 0[0] 4[1]" is a binary with the wrong subtype and a good length; "5[1]
    // 128[1] 0[0]" has the right subtype but is empty. In signs and stkm lists, a known key with
    // the wrong type is reported as an unknown property.
    const Case cases[] = {
        { "parts as an integer", [](bson_t *d) { bson_append_int32(d, "parts", -1, 1); }, "Invalid datatype for parts: 16[0] 0[0] 0[0]" },
        { "parts of another subtype",
            [](bson_t *d) {
                const uint8_t data[4] = { 1, 0, 0, 0 };
                bson_append_binary(d, "parts", -1, BSON_SUBTYPE_BINARY, data, 4);
            },
            "Invalid datatype for parts: 5[1] 0[0] 4[1]" },
        { "empty wallMap", [](bson_t *d) { AppendBlock(d, "wallMap", {}); }, "Invalid datatype for wallMap: 5[1] 128[1] 0[0]" },
        { "flag as an integer", [](bson_t *d) { bson_append_int32(d, "legacyEnable", -1, 1); }, "Wrong type for legacyEnable" },
        { "mode as a flag", [](bson_t *d) { bson_append_bool(d, "gravityMode", -1, true); }, "Wrong type for gravityMode" },
        { "pmapbits as text", [](bson_t *d) { bson_append_utf8(d, "pmapbits", -1, "9", -1); }, "Wrong type for pmapbits" },
        { "signs as a document", [](bson_t *d) { SubDocument(d, "signs", false, [](bson_t *) {}); }, "Wrong type for signs" },
        { "sign as an integer",
            [](bson_t *d) { SubDocument(d, "signs", true, [](bson_t *a) { bson_append_int32(a, "sign", -1, 3); }); },
            "Wrong type for sign" },
        { "unknown sign property",
            [](bson_t *d) {
                SubDocument(d, "signs", true, [](bson_t *a) {
                    SubDocument(a, "sign", false, [](bson_t *s) {
                        bson_append_utf8(s, "text", -1, "hi", -1);
                        bson_append_utf8(s, "x", -1, "4", -1);
                    });
                });
            },
            "Unknown sign property x" },
        { "stkm flag as an integer",
            [](bson_t *d) { SubDocument(d, "stkm", false, [](bson_t *s) { bson_append_int32(s, "rocketBoots1", -1, 1); }); },
            "Wrong type for rocketBoots1" },
        { "stkm list as an integer",
            [](bson_t *d) { SubDocument(d, "stkm", false, [](bson_t *s) { bson_append_int32(s, "fanFigh", -1, 1); }); },
            "Unknown stkm property fanFigh" },
        { "stkm unknown key",
            [](bson_t *d) { SubDocument(d, "stkm", false, [](bson_t *s) { bson_append_bool(s, "jetpack", -1, true); }); },
            "Unknown stkm property jetpack" },
        { "stkm as an array", [](bson_t *d) { SubDocument(d, "stkm", true, [](bson_t *) {}); }, "Wrong type for stkm" },
        { "minimumVersion as text", [](bson_t *d) { bson_append_utf8(d, "minimumVersion", -1, "93.3", -1); }, "Wrong type for minimumVersion" },
        { "authors as an array", [](bson_t *d) { SubDocument(d, "authors", true, [](bson_t *) {}); }, "Wrong type for authors" },
    };
    for (const Case &c : cases)
    {
        // The diagnostics go to stderr, so it is captured around a single read. The capture has to
        // be ended before the next case can start one.
        testing::internal::CaptureStderr();
        std::vector<char> file = MakeFile(Document(c.build));
        Failure failure = ReadFailure(file);
        std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(failure.code, 0) << c.what << ": " << failure.message;
        EXPECT_NE(diagnostics.find(c.diagnostic), std::string::npos) << c.what << ": " << diagnostics;
        // Read a second time to look at the members. Whatever the case was about must be at its
        // default, as if the member had not been there, with 8 as the default for pmapbits.
        GameSave save(file.data(), file.size());
        EXPECT_FALSE(save.legacyEnable);
        EXPECT_EQ(save.gravityMode, 0);
        EXPECT_EQ(save.pmapbits, 8);
        EXPECT_FALSE(save.stkm.rocketBoots1);
        EXPECT_TRUE(save.stkm.fanFigh.empty());
        EXPECT_EQ(save.particleCount, 0);
    }

    // A palette that is not an array empties the palette and adds nothing.
    std::vector<char> file = MakeFile(Document([](bson_t *d) {
        SubDocument(d, "palette", false, [](bson_t *p) { bson_append_int32(p, "DEFAULT_PT_DUST", -1, 1); });
    }));
    EXPECT_TRUE(GameSave(file.data(), file.size()).palette.empty());

    // Only the flag that is present is set.
    file = MakeFile(Document([](bson_t *d) {
        SubDocument(d, "stkm", false, [](bson_t *s) { bson_append_bool(s, "rocketBoots2", -1, true); });
    }));
    GameSave stkm(file.data(), file.size());
    // Compares the whole structure, so a flag set by mistake fails as well as one that is missing.
    StkmSaveData expected;
    expected.rocketBoots2 = true;
    EXPECT_EQ(stkm.stkm, expected);

    // A pmapbits that cannot split a packed value keeps the default.
    file = MakeFile(Document([](bson_t *d) { bson_append_int32(d, "pmapbits", -1, 40); }));
    EXPECT_EQ(GameSave(file.data(), file.size()).pmapbits, 8);
}

TEST(GameSaveHostile, SignsAreLimitedAndFiltered)
{
    // Builds a file with one sign per text. Position and justification are deliberately out of
    // range, and y is missing.
    auto withSigns = [](const std::vector<std::string> &texts) {
        return MakeFile(Document([&](bson_t *doc) {
            bson_t array;
            bson_append_array_begin(doc, "signs", -1, &array);
            for (const std::string &text : texts)
            {
                bson_t sign;
                bson_append_document_begin(&array, "sign", -1, &sign);
                // The length is passed explicitly and libbson does not check the bytes here, so
                // text that is not valid UTF-8 gets into the document.
                bson_append_utf8(&sign, "text", -1, text.data(), int(text.size()));
                bson_append_int32(&sign, "x", -1, -50); // positions are not checked on reading
                bson_append_int32(&sign, "justification", -1, 7);
                bson_append_document_end(&array, &sign);
            }
            bson_append_array_end(doc, &array);
        }));
    };
    std::vector<std::string> twenty;
    for (int k = 0; k < 20; k++)
        twenty.push_back("sign " + std::to_string(k));
    std::vector<char> file = withSigns(twenty);
    GameSave many(file.data(), file.size());
    // Twenty signs are sent and the first 16 are kept in order, so index 15 holds "sign 15". The
    // size is asserted because that index is used next.
    ASSERT_EQ(many.signs.size(), 16u);
    EXPECT_EQ(many.signs[15].text, String("sign 15"));
    EXPECT_EQ(many.signs[0].x, -50);
    EXPECT_EQ(many.signs[0].justification, 7);

    // The texts show three filters: 60 characters are cut to 45; byte 0x0F disappears with the
    // three bytes after it, and the line break turns into a space; bytes outside ASCII are
    // dropped, including the valid three-byte character at the end.
    file = withSigns({ std::string(60, 'a'), "red \x0Fxyzword\nnext", "bad \xFF\xC3(utf8 \xE2\x82\xAC" });
    GameSave filtered(file.data(), file.size());
    ASSERT_EQ(filtered.signs.size(), 3u);
    EXPECT_EQ(filtered.signs[0].text, String(std::string(45, 'a').c_str()));
    EXPECT_EQ(filtered.signs[1].text, String("red word next"));
    EXPECT_EQ(filtered.signs[2].text, String("bad (utf8 "));
}

TEST(GameSaveHostile, AuthorsWithAMemberInTheWayOfTheLinks)
{
    // A text member called "links" before an array: the links list replaces it instead of failing.
    std::vector<char> file = MakeFile(Document([](bson_t *doc) {
        SubDocument(doc, "authors", false, [](bson_t *authors) {
            bson_append_utf8(authors, "links", -1, "not a list", -1);
            // The array is called "ids", yet its numbers end up under "links": the reader uses
            // that name for the list whatever the array's key is.
            SubDocument(authors, "ids", true, [](bson_t *ids) { bson_append_int32(ids, "saveID", -1, 5); });
        });
    }));
    GameSave save(file.data(), file.size());
    // Starts as an array, so the comparison fails if the text was left in place or wrapped in some
    // other value.
    Json::Value expected(Json::arrayValue);
    expected.append(5);
    EXPECT_EQ(save.authors["links"], expected);
}
