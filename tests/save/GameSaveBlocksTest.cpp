// The binary blocks: how each particle field and cell value is stored, and how the reader converts
// particles of older versions.
#include <climits>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "SaveTestSupport.h"

using namespace savetest;

namespace
{
// Builds on a zeroed particle, so fields a test does not set add no bytes to the record. 294.15 is
// the reference temperature of the format: its stored offset is 0, which makes the smallest record
// four bytes: type, two descriptor bytes and one temperature byte.
Particle At(int type, float x = 0, float y = 0)
{
    Particle part{};
    part.type = type;
    part.x = x;
    part.y = y;
    part.temp = 294.15f;
    return part;
}

// The width and height count cells of 4 x 4 pixels, so the default save holds pixels 0 to 3 in
// each direction. The vector's order becomes the particle index, which the tests of positions and
// soap links rely on.
GameSave SaveWith(const std::vector<Particle> &parts, int width = 1, int height = 1)
{
    GameSave save(width, height);
    for (size_t i = 0; i < parts.size(); i++)
        save.particles[i] = parts[i];
    // Set by hand because filling the array does not change the count.
    save.particleCount = int(parts.size());
    return save;
}

// The "parts" block the writer makes for one particle at pixel (0, 0).
Bytes RecordOf(const Particle &part)
{
    return BinaryMember(DocumentOf(SaveWith({ part }).WriteCurrentFormat()), "parts");
}

// Writes the particles and reads them back as if the file came from the given version.
GameSave ReadAsVersion(const std::vector<Particle> &parts, int version, int width = 1, int height = 1)
{
    // Written in the current format, then relabelled: byte 4 of the header is the version. The
    // blocks stay the same, so any difference in the result comes from the reader's handling of
    // that version.
    std::vector<char> file = SaveWith(parts, width, height).WriteCurrentFormat();
    file[4] = char(version);
    return GameSave(file.data(), file.size());
}

// Version 93 keeps the conversions meant for older files out of the way. Particles must lie inside
// the one-cell save, or index 0 holds nothing that was read.
Particle RoundTrip(const Particle &part)
{
    return ReadAsVersion({ part }, 93).particles[0];
}
}

// A temperature within 127 of 294.15 is stored as one signed byte, the rounded offset; anything
// further away takes two bytes, low byte first, holding the absolute value. 421.0 is 126.85 above,
// rounds to 127 and reads back as 421.15.
TEST(GameSaveBlocks, TemperatureEncoding)
{
    struct Case
    {
        float written;
        Bytes stored; // the bytes after the type and the descriptor
        // Bit 0 marks the two-byte temperature.
        unsigned int descriptor;
        float read;
    };
    // The limit applies to the offset before rounding: 421.2 is 127.05 above, which would round to
    // 127, yet it takes the wide form as 421, or 0x01A5. NaN also takes the wide form and is
    // stored as 0.
    const Case cases[] = {
        { 294.15f, { 0x00 }, 0, 294.15f },
        { 421.0f, { 0x7F }, 0, 127 + 294.15f },
        { 167.5f, { 0x81 }, 0, -127 + 294.15f },
        { 421.2f, { 0xA5, 0x01 }, 1, 421.0f },
        { 0.0f, { 0x00, 0x00 }, 1, 0.0f },
        { 70000.4f, { 0x70, 0x11 }, 1, 4464.0f }, // the low 16 bits of 70000
        { std::numeric_limits<float>::quiet_NaN(), { 0x00, 0x00 }, 1, 0.0f },
    };
    for (const Case &c : cases)
    {
        Particle part = At(1);
        part.temp = c.written;
        Bytes record = RecordOf(part);
        // Stops the test on a wrong size, since the lines below index the record and step three
        // bytes into it.
        ASSERT_EQ(record.size(), 3 + c.stored.size()) << c.written;
        EXPECT_EQ(record[1] | record[2] << 8, int(c.descriptor)) << c.written;
        EXPECT_EQ(Bytes(record.begin() + 3, record.end()), c.stored) << c.written;
        EXPECT_EQ(RoundTrip(part).temp, c.read) << c.written;
    }
}

// A zero field costs no byte and sets no descriptor bit. Otherwise one bit announces the low byte
// and further bits the higher ones: 0x2 and 0x4 for life, 0x8, 0x10 and 0x1000 for tmp, 0x20 and
// 0x200 for ctype, 0x400 and 0x800 for tmp2.
TEST(GameSaveBlocks, IntegerFieldEncodings)
{
    struct Case
    {
        const char *name;
        // A pointer to member lets one loop set and read back whichever field the row names.
        int Particle::*field;
        int written;
        unsigned int descriptor;
        Bytes stored; // after the one temperature byte
        int read;
    };
    // The bytes are not in plain little-endian order. After its low two bytes, tmp stores bits 24
    // to 31 before bits 16 to 23, so 0x01020304 becomes 04 03 01 02. A wide ctype stores its low
    // byte, then the other three from the highest down. Life is clamped to 0 to 65535, and -5
    // still costs a byte because the written value was not zero.
    const Case cases[] = {
        { "life", &Particle::life, 0, 0, {}, 0 },
        { "life", &Particle::life, 200, 0x0002, { 200 }, 200 },
        { "life", &Particle::life, 0x1234, 0x0006, { 0x34, 0x12 }, 0x1234 },
        { "life", &Particle::life, -5, 0x0002, { 0 }, 0 },
        { "life", &Particle::life, 70000, 0x0006, { 255, 255 }, 65535 },
        { "tmp", &Particle::tmp, 7, 0x0008, { 7 }, 7 },
        { "tmp", &Particle::tmp, 0x1234, 0x0018, { 0x34, 0x12 }, 0x1234 },
        { "tmp", &Particle::tmp, 0x01020304, 0x1018, { 0x04, 0x03, 0x01, 0x02 }, 0x01020304 },
        { "tmp", &Particle::tmp, -2, 0x1018, { 0xFE, 0xFF, 0xFF, 0xFF }, -2 },
        { "ctype", &Particle::ctype, 0x7F, 0x0020, { 0x7F }, 0x7F },
        { "ctype", &Particle::ctype, 0x1FF, 0x0220, { 0xFF, 0x00, 0x00, 0x01 }, 0x1FF },
        { "ctype", &Particle::ctype, INT_MIN, 0x0220, { 0x00, 0x80, 0x00, 0x00 }, INT_MIN },
        { "tmp2", &Particle::tmp2, 9, 0x0400, { 9 }, 9 },
        { "tmp2", &Particle::tmp2, 0x1234, 0x0C00, { 0x34, 0x12 }, 0x1234 },
        { "tmp2", &Particle::tmp2, 0x12345, 0x0C00, { 0x45, 0x23 }, 0x2345 }, // only 16 bits are kept
    };
    for (const Case &c : cases)
    {
        Particle part = At(1);
        part.*(c.field) = c.written;
        Bytes record = RecordOf(part);
        // Type 1, the descriptor with its low byte first, then the zero temperature offset.
        // Comparing the whole record also shows that no other field slipped in.
        Bytes expected = { 1, (unsigned char)c.descriptor, (unsigned char)(c.descriptor >> 8), 0 };
        expected.insert(expected.end(), c.stored.begin(), c.stored.end());
        EXPECT_EQ(record, expected) << c.name << " " << c.written;
        EXPECT_EQ(RoundTrip(part).*(c.field), c.read) << c.name << " " << c.written;
    }
}

TEST(GameSaveBlocks, TypeDecorationVelocityAndPavgEncodings)
{
    Particle wide = At(0x1C2); // the high byte of the type follows the descriptor
    EXPECT_EQ(RecordOf(wide), (Bytes{ 0xC2, 0x00, 0x40, 0x01, 0x00 }));

    // Descriptor bit 0x40 announces four colour bytes, highest first, unlike the low-first order
    // of the two-byte fields. A zero top byte counts as undecorated, whatever the lower 24 bits
    // hold.
    Particle deco = At(1);
    deco.dcolour = 0x11223344;
    EXPECT_EQ(RecordOf(deco), (Bytes{ 1, 0x40, 0, 0, 0x11, 0x22, 0x33, 0x44 }));
    EXPECT_EQ(RoundTrip(deco).dcolour, 0x11223344u);
    deco.dcolour = 0x00FFFFFF; // undecorated: the colour bits are not stored
    EXPECT_EQ(RecordOf(deco).size(), 4u);
    EXPECT_EQ(RoundTrip(deco).dcolour, 0u);

    // A velocity is stored as v x 16 + 127 in one byte, clamped to 0 to 255, and read as (byte -
    // 127) / 16. So 1.0 becomes 143, and the limits are lopsided: 255 reads as 8, but 0 reads as
    // -7.9375.
    struct Velocity
    {
        float written;
        bool stored;
        unsigned char byte;
        float read;
    };
    const Velocity velocities[] = {
        { 0.0005f, false, 0, 0.0f },
        { -0.0005f, false, 0, 0.0f },
        { 100.0f, true, 255, 8.0f },
        { -100.0f, true, 0, -127.0f / 16.0f },
        { 1.0f, true, 143, 1.0f },
        { -0.5f, true, 119, -0.5f },
    };
    for (const Velocity &v : velocities)
    {
        Particle part = At(1);
        // Both components get the same value, so the record has descriptor bits 0x80 and 0x100
        // together, followed by two equal bytes.
        part.vx = v.written;
        part.vy = v.written;
        Bytes record = RecordOf(part);
        if (v.stored)
            EXPECT_EQ(record, (Bytes{ 1, 0x80, 0x01, 0, v.byte, v.byte })) << v.written;
        else
            EXPECT_EQ(record.size(), 4u) << v.written;
        Particle read = RoundTrip(part);
        EXPECT_EQ(read.vx, v.read) << v.written;
        EXPECT_EQ(read.vy, v.read) << v.written;
    }

    // Bit 0x2000 announces both pavg values as unsigned 16-bit numbers, low byte first. The
    // fraction is cut, so 3.9 reads as 3, and -1 wraps to 0xFFFF and reads as 65535.
    Particle pavg = At(1);
    pavg.pavg[0] = 3.9f;
    pavg.pavg[1] = -1.0f;
    EXPECT_EQ(RecordOf(pavg), (Bytes{ 1, 0x00, 0x20, 0, 3, 0, 0xFF, 0xFF }));
    Particle readPavg = RoundTrip(pavg);
    EXPECT_EQ(readPavg.pavg[0], 3.0f);
    EXPECT_EQ(readPavg.pavg[1], 65535.0f);
    for (int type : { 132, 45, 171 }) // QRTZ, GLAS, TUNG keep their pavg to themselves
    {
        Particle kept = At(type);
        kept.pavg[1] = 5.0f;
        EXPECT_EQ(RecordOf(kept).size(), 4u) << type;
    }
}

// Positions are rounded to whole pixels and particles are stored pixel by pixel in row order,
// keeping index order within a pixel. The reader therefore numbers them differently from the save
// that was written.
TEST(GameSaveBlocks, ParticlePositions)
{
    // The 3 x 3 cells span pixels 0 to 11, so y = 12 is the first row outside. 10.4 rounds to 10,
    // while 10.5 rounds to 11 and joins the particles whose y of 2.6 or 2.7 rounds to 3.
    std::vector<Particle> parts = {
        At(1, 10.4f, 3.0f),
        At(2, 10.5f, 3.0f),
        At(3, 11.0f, 2.6f),
        At(4, 2.0f, 2.0f),
        // Outside the save or not a position at all: not written.
        At(5, -3.0f, 1.0f),
        At(6, 1.0f, 12.0f),
        At(7, std::numeric_limits<float>::quiet_NaN(), 1.0f),
        At(8, std::numeric_limits<float>::infinity(), 1.0f),
        At(9, 11.0f, 2.7f), // shares (11, 3) with the particles of index 1 and 2
        // Types the format cannot hold: not written either.
        At(70000, 5.0f, 5.0f),
        At(-3, 5.0f, 5.0f),
    };
    GameSave read = ReadAsVersion(parts, 93, 3, 3);
    ASSERT_EQ(read.particleCount, 5);
    struct Expected
    {
        int type;
        float x, y;
    };
    // Row 2 comes first, so the particle of index 3 leads. The three at (11, 3) follow in their
    // written order: types 2, 3 and 9.
    const Expected expected[] = { { 4, 2, 2 }, { 1, 10, 3 }, { 2, 11, 3 }, { 3, 11, 3 }, { 9, 11, 3 } };
    for (int k = 0; k < 5; k++)
    {
        EXPECT_EQ(read.particles[size_t(k)].type, expected[k].type) << k;
        EXPECT_EQ(read.particles[size_t(k)].x, expected[k].x) << k;
        EXPECT_EQ(read.particles[size_t(k)].y, expected[k].y) << k;
    }
    // One three-byte count per pixel, highest byte first. Pixel (11, 3) is number 3 x 12 + 11 =
    // 47, so its low byte is at 47 x 3 + 2 = 143.
    Bytes pos = BinaryMember(DocumentOf(SaveWith(parts, 3, 3).WriteCurrentFormat()), "partsPos");
    ASSERT_EQ(pos.size(), size_t(12 * 12 * 3));
    EXPECT_EQ(pos[(3 * 12 + 11) * 3 + 2], 3); // three particles at (11, 3)
}

// The maps are indexed [y][x] in memory, while the comments name cells as (x, y). Pressure, air
// velocity and ambient heat take two bytes a cell, low byte first, at cell number x * height + y.
TEST(GameSaveBlocks, CellEncodings)
{
    GameSave save(3, 2);
    save.aheatEnable = true;
    save.pressureMap[0][0] = 300.0f;
    save.pressureMap[0][1] = -300.0f;
    save.pressureMap[1][2] = std::numeric_limits<float>::quiet_NaN();
    // The smallest step of the format, since pressure and velocity are stored as (v + 256) x 128.
    // The -0.004 below gives 32767.488, is cut to 32767 and reads back as -1/128.
    save.velocityXMap[1][0] = 1.0f / 128.0f;
    save.velocityYMap[0][2] = -0.004f;
    save.ambientHeatMap[1][1] = 70000.0f;
    save.ambientHeatMap[0][1] = 295.4f;
    // Wall 5 is the fan: just those two cells add a pair of bytes to the fan block, each v x 64 +
    // 127 clamped to a byte. 0.5 gives 159, 10 gives 255 and -10 gives 0.
    save.wallMap[1][0] = 5;
    save.fanVelocityX[1][0] = 0.5f;
    save.fanVelocityY[1][0] = 10.0f;
    save.wallMap[0][2] = 5;
    save.fanVelocityX[0][2] = -10.0f;
    save.wallMap[1][2] = 12;
    std::vector<char> file = save.WriteCurrentFormat();
    Bytes document = DocumentOf(file);

    // Walls in row order; the other maps in column order.
    EXPECT_EQ(BinaryMember(document, "wallMap"), (Bytes{ 0, 0, 5, 5, 0, 12 }));
    // Fan cells in column order: (0, 1) before (2, 0).
    EXPECT_EQ(BinaryMember(document, "fanMap"), (Bytes{ 159, 255, 0, 127 }));
    // Two bytes for each of the 6 cells. Pressure is clamped to -255 to 255 before encoding, so
    // 300 is stored as (255 + 256) x 128. Cell (2, 1) is number 2 x 2 + 1 = 5, at byte 10.
    Bytes press = BinaryMember(document, "pressMap");
    ASSERT_EQ(press.size(), 12u);
    EXPECT_EQ(press[0] | press[1] << 8, 511 * 128);  // (0, 0): 255
    EXPECT_EQ(press[4] | press[5] << 8, 1 * 128);    // (1, 0): -255
    EXPECT_EQ(press[10] | press[11] << 8, 256 * 128); // (2, 1): NaN stored as 0
    Bytes ambient = BinaryMember(document, "ambientMap");
    EXPECT_EQ(ambient[6] | ambient[7] << 8, 70000 - 65536); // (1, 1)
    EXPECT_EQ(ambient[4] | ambient[5] << 8, 295);           // (1, 0)

    // Reading gives back the clamped and rounded values, not the written ones: a fan speed of 10
    // returns as (255 - 127) / 64 = 2.
    GameSave read(file.data(), file.size());
    EXPECT_EQ(read.pressureMap[0][0], 255.0f);
    EXPECT_EQ(read.pressureMap[0][1], -255.0f);
    EXPECT_EQ(read.velocityXMap[1][0], 1.0f / 128.0f);
    EXPECT_EQ(read.velocityYMap[0][2], -1.0f / 128.0f); // stored values truncate toward -256
    EXPECT_EQ(read.ambientHeatMap[1][1], 4464.0f);
    EXPECT_EQ(read.fanVelocityX[1][0], 0.5f);
    EXPECT_EQ(read.fanVelocityY[1][0], 128.0f / 64.0f);
    EXPECT_EQ(read.fanVelocityX[0][2], -127.0f / 64.0f);
    EXPECT_EQ(read.wallMap[1][2], 12);
}

TEST(GameSaveBlocks, OldWallIdsAndShortFanData)
{
    // Walls in row order of a 2 x 2 save: 127 (old fan), 200 (unknown), 0, 131 (old wall).
    auto file = [](const Bytes &fans) {
        // The document is built by hand to put old wall ids and a fan block of any length in front
        // of the reader.
        return MakeFile(BuildDocument([&](bson_t *doc) {
            AppendBlock(doc, "wallMap", { 127, 200, 0, 131 });
            AppendBlock(doc, "fanMap", fans);
        }),
            Header().Cells(2, 2));
    };
    std::vector<char> withFans = file({ 191, 63 });
    // The old fan id must become 5 and still take its pair from the fan block: (191 - 127) / 64 =
    // 1 across and (63 - 127) / 64 = -1 down.
    GameSave read(withFans.data(), withFans.size());
    EXPECT_EQ(read.wallMap[0][0], 5);
    EXPECT_EQ(read.wallMap[0][1], 0);
    EXPECT_EQ(read.wallMap[1][1], 8);
    EXPECT_EQ(read.fanVelocityX[0][0], 1.0f);
    EXPECT_EQ(read.fanVelocityY[0][0], -1.0f);

    // Capture has to start before the save is constructed, because the message is printed while
    // reading. One byte is half a pair, so neither speed is applied, but the wall is still
    // converted.
    testing::internal::CaptureStderr();
    std::vector<char> shortFans = file({ 191 });
    GameSave partial(shortFans.data(), shortFans.size());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Not enough fan data"), std::string::npos);
    EXPECT_EQ(partial.wallMap[0][0], 5);
    EXPECT_EQ(partial.fanVelocityX[0][0], 0.0f);
}

// Each row is written in the current format, relabelled with its version and read. Rows for
// neighbouring versions pin down where a conversion stops: PHOT gains its flag at 89 but not at
// 90.
TEST(GameSaveBlocks, ConversionsOfOlderVersions)
{
    struct Case
    {
        const char *what;
        int version;
        Particle written;
        Particle expected;
    };
    // Takes pairs of member pointer and value, so a row names just the fields that differ from a
    // plain particle at 294.15.
    auto with = [](int type, std::initializer_list<std::pair<int Particle::*, int>> fields) {
        Particle part = At(type);
        for (auto [field, value] : fields)
            part.*field = value;
        return part;
    };
    using P = Particle;
    // A firework's tmp minus 4 picks the colour, and anything past the end of the table uses the
    // last one.
    Particle lastFirework = with(147, { { &P::tmp, 1 }, { &P::ctype, 0xFF0000 } });
    Particle dlay = with(79, {});
    dlay.temp = 294.15f - 1.0f;
    // Two expectations for PSTN: a file of version 86 gains both life 1 and the lower temperature,
    // one of version 90 just the temperature.
    Particle pstn86 = with(168, { { &P::ctype, 1 }, { &P::life, 1 } });
    pstn86.temp = 283.15f;
    Particle pstn90 = with(168, { { &P::ctype, 1 } });
    pstn90.temp = 283.15f;
    Particle phot = with(31, {});
    phot.flags = 8;
    // Several rows pack fields together. Burning DUST becomes ctype | tmp << 8 | tmp2 << 16, so 1,
    // 2, 3 give 0x030201. CONV and CRAY put their second value at bit 8: 1 and 2 give 0x201. PIPE
    // and PPIP move tmp into ctype and add (ctype - 1) << 18 to tmp: ctype 3 gives 0x80000, ctype
    // 0 gives 0xFFFC0000, and ctype 1 sets bit 17 instead. The rows with -1 or INT_MIN check that
    // high bits drop out of the shift.
    const Case cases[] = {
        { "WATR default tmp", 93, with(2, {}), with(2, { { &P::tmp, 0x6666666 } }) },
        { "WATR own tmp", 93, with(2, { { &P::tmp, 5 } }), with(2, { { &P::tmp, 5 } }) },
        { "PLUT", 93, with(19, {}), with(19, { { &P::tmp, 0x100000 } }) },
        { "SLTW", 93, with(27, {}), with(27, { { &P::tmp, 0x1FFFFFFF } }) },
        { "URAN", 93, with(32, {}), with(32, { { &P::tmp, 0x80000 } }) },
        { "burning DUST", 80, with(1, { { &P::life, 10 }, { &P::ctype, 1 }, { &P::tmp, 2 }, { &P::tmp2, 3 } }),
            with(147, { { &P::life, 10 }, { &P::ctype, 0x030201 }, { &P::tmp, 1 }, { &P::tmp2, 3 } }) },
        { "burning DUST, wide tmp", 80, with(1, { { &P::life, 1 }, { &P::tmp, -1 } }),
            with(147, { { &P::life, 1 }, { &P::ctype, int(0xFFFFFF00u) }, { &P::tmp, 1 } }) },
        { "DUST of 81", 81, with(1, { { &P::life, 10 } }), with(1, { { &P::life, 10 } }) },
        { "PHOT of 89", 89, with(31, {}), phot },
        { "PHOT of 90", 90, with(31, {}), with(31, {}) },
        { "FIRW first colour", 80, with(69, { { &P::tmp, 4 } }), with(147, { { &P::tmp, 1 }, { &P::ctype, 0xFF00FF } }) },
        { "FIRW of 120", 80, with(69, { { &P::tmp, 124 } }), with(147, { { &P::tmp, 1 }, { &P::ctype, 0x00FF00 } }) },
        { "FIRW far past the table", 80, with(69, { { &P::tmp, INT_MAX } }), lastFirework },
        { "FIRW not lit", 80, with(69, { { &P::tmp, 1 } }), with(69, { { &P::tmp, 1 } }) },
        { "HSWC of 92", 92, with(75, { { &P::tmp, 5 } }), with(75, {}) },
        { "PSNS of 93", 93, with(172, { { &P::tmp, 5 } }), with(172, { { &P::tmp, 5 } }) },
        { "DLAY of 90", 90, with(79, {}), dlay },
        { "CONV of 90", 90, with(85, { { &P::ctype, 1 }, { &P::tmp, 2 } }), with(85, { { &P::ctype, 0x201 } }) },
        { "CONV, wide tmp", 90, with(85, { { &P::tmp, INT_MIN } }), with(85, { { &P::ctype, 0 } }) },
        { "PIPE with ctype 1", 92, with(99, { { &P::ctype, 1 }, { &P::tmp, 5 } }),
            with(99, { { &P::ctype, 5 }, { &P::tmp, 0x20005 } }) },
        { "PPIP with ctype 3", 92, with(161, { { &P::ctype, 3 }, { &P::tmp, 0x10 } }),
            with(161, { { &P::ctype, 0x10 }, { &P::tmp, 0x80010 } }) },
        { "PIPE with ctype 0", 92, with(99, {}), with(99, { { &P::tmp, int(0xFFFC0000u) } }) },
        { "VINE of 90", 90, with(114, {}), with(114, { { &P::tmp, 1 } }) },
        { "FILT of 88", 88, with(125, { { &P::tmp, 5 }, { &P::ctype, 9 } }), with(125, { { &P::tmp, 6 } }) },
        { "FILT of 88, known mode", 88, with(125, { { &P::tmp, 2 }, { &P::ctype, 9 } }), with(125, { { &P::tmp, 2 } }) },
        { "BOMB of 80", 80, with(129, { { &P::tmp, 1 }, { &P::ctype, 4 } }), with(147, {}) },
        { "BOMB of 80, tmp 2", 80, with(129, { { &P::tmp, 2 } }), with(147, { { &P::tmp, 2 } }) },
        { "QRTZ of 88", 88, with(132, { { &P::ctype, 7 }, { &P::tmp, 3 } }), with(132, { { &P::tmp, 7 }, { &P::tmp2, 3 } }) },
        { "QRTZ of 89", 89, with(132, { { &P::ctype, 7 }, { &P::tmp, 3 } }), with(132, { { &P::ctype, 7 }, { &P::tmp, 3 } }) },
        { "SOAP link bits", 93, with(149, { { &P::ctype, 7 }, { &P::tmp, -1 } }), with(149, { { &P::ctype, 1 }, { &P::tmp, -1 } }) },
        { "CRAY of 90", 90, with(167, { { &P::ctype, 1 }, { &P::tmp2, 3 } }), with(167, { { &P::ctype, 0x301 } }) },
        { "PSTN of 86", 86, with(168, { { &P::ctype, 1 } }), pstn86 },
        { "PSTN of 90", 90, with(168, { { &P::ctype, 1 } }), pstn90 },
        { "PSTN of 91", 91, with(168, { { &P::ctype, 1 } }), with(168, { { &P::ctype, 1 } }) },
    };
    for (const Case &c : cases)
    {
        // Each case gets a save of its own, so its particle is at index 0 and no other row can
        // affect it.
        Particle read = ReadAsVersion({ c.written }, c.version).particles[0];
        Particle expected = c.expected;
        expected.x = expected.y = 0;
        EXPECT_EQ(read.type, expected.type) << c.what;
        EXPECT_EQ(read.life, expected.life) << c.what;
        EXPECT_EQ(read.ctype, expected.ctype) << c.what;
        EXPECT_EQ(read.tmp, expected.tmp) << c.what;
        EXPECT_EQ(read.tmp2, expected.tmp2) << c.what;
        EXPECT_EQ(read.flags, expected.flags) << c.what;
        EXPECT_EQ(read.temp, expected.temp) << c.what;
    }
}

// Three numbers can name an element: a particle's type, the tmp of STOR and a palette id. Each has
// its own range rule, and a value that fails is cleared or dropped without rejecting the save.
TEST(GameSaveBlocks, ElementIdsAreRangeTestedWhereRead)
{
    // A stored type above 511 stays only when the palette names it.
    GameSave unnamed = ReadAsVersion({ At(600), At(3) }, 93);
    // The unnamed particle keeps its slot with type 0, so the particles after it keep their
    // indices.
    EXPECT_EQ(unnamed.particleCount, 2);
    EXPECT_EQ(unnamed.particles[0].type, 0);
    EXPECT_EQ(unnamed.particles[1].type, 3);

    GameSave named = SaveWith({ At(600) });
    // The same type 600 survives once a palette entry carries that id.
    named.palette = { { "MOD_PT_X", 600 } };
    std::vector<char> file = named.WriteCurrentFormat();
    EXPECT_EQ(GameSave(file.data(), file.size()).particles[0].type, 600);

    // A stored element of STOR outside the save's 16-bit numbering empties the store.
    for (int tmp : { -5, 70000, INT_MIN })
    {
        // The writer stores such a tmp in full, so it is the reader that clears it. 300 below is
        // within range and passes unchanged.
        Particle stor = At(83);
        stor.tmp = tmp;
        EXPECT_EQ(RoundTrip(stor).tmp, 0) << tmp;
    }
    Particle stor = At(83);
    stor.tmp = 300;
    EXPECT_EQ(RoundTrip(stor).tmp, 300);

    // Palette ids outside 16 bits cannot name a stored type and are left out.
    GameSave palette = SaveWith({ At(1) });
    palette.palette = { { "A", -1 }, { "B", 70000 }, { "C", 1 }, { "D", INT_MAX } };
    file = palette.WriteCurrentFormat();
    GameSave read(file.data(), file.size());
    ASSERT_EQ(read.palette.size(), 1u);
    EXPECT_EQ(read.palette[0].identifier, "C");
}

// A soap's ctype bit 2 says it links forward to the soap in tmp, and bit 4 that another links to
// it, named in tmp2. The block has three bytes per soap, highest first: the target's number plus
// one, or 0 for no link.
TEST(GameSaveBlocks, SoapLinks)
{
    // Soap 0 links forward to soap 2; soap 1 names a negative and soap 3 a huge index: no link.
    std::vector<Particle> parts = { At(149, 0, 0), At(149, 1, 0), At(149, 2, 0), At(149, 3, 0) };
    parts[0].ctype = 2;
    parts[0].tmp = 2;
    parts[1].ctype = 2;
    parts[1].tmp = -7;
    parts[3].ctype = 2;
    parts[3].tmp = 300000;
    Bytes document = DocumentOf(SaveWith(parts).WriteCurrentFormat());
    EXPECT_EQ(BinaryMember(document, "soapLinks"), (Bytes{ 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    // Links read from hand-made blocks: one past the particles is ignored, and a short block ends them.
    Bytes record = { 149, 0, 0, 0 };
    auto read = [&](const Bytes &links) {
        Bytes partsBlock;
        for (int k = 0; k < 3; k++)
            partsBlock.insert(partsBlock.end(), record.begin(), record.end());
        std::vector<char> file = MakeFile(BuildDocument([&](bson_t *doc) {
            AppendBlock(doc, "parts", partsBlock);
            AppendBlock(doc, "partsPos", PartsPos(1, 1, 3));
            AppendBlock(doc, "soapLinks", links);
        }),
            Header().Cells(1, 1));
        return GameSave(file.data(), file.size());
    };
    // The entries 2, 9 and 1 name soaps 1, 8 and 0. Soap 0 ends with both bits, forward to 1 and
    // back to 2, while soap 1 keeps just its back link because 8 does not exist.
    GameSave linked = read({ 0, 0, 2, 0, 0, 9, 0, 0, 1 });
    // 0 -> 1 and 2 -> 0; the link of 1 (to 9) is past the three particles.
    EXPECT_EQ(linked.particles[0].ctype, 2 | 4);
    EXPECT_EQ(linked.particles[0].tmp, 1);
    EXPECT_EQ(linked.particles[0].tmp2, 2);
    EXPECT_EQ(linked.particles[1].ctype, 4);
    EXPECT_EQ(linked.particles[1].tmp2, 0);
    EXPECT_EQ(linked.particles[1].tmp, 0);
    EXPECT_EQ(linked.particles[2].ctype, 2);
    EXPECT_EQ(linked.particles[2].tmp, 0);

    // One whole entry and two stray bytes: the first link is made, the incomplete second is not,
    // and soap 2 stays unlinked.
    GameSave cut = read({ 0, 0, 2, 0, 0 });
    EXPECT_EQ(cut.particles[0].tmp, 1);
    EXPECT_EQ(cut.particles[1].ctype, 4);
    EXPECT_EQ(cut.particles[2].ctype, 0);
}
