// Reading the two legacy formats from hand-made saves: header flags, walls and fans, every particle field
// encoding by version, the conversions of old ids and meanings, signs, and every refusal with its text.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include "GameSaveLegacyBuilder.h"
#include "save/GameSave.h"
#include "save/GameSaveLegacyTables.h"
#include "records/ElementIds.h"

using namespace legacytest;

namespace
{
// A refusal leaves here as an uncaught ParseException and fails the calling test, so this is for
// saves that must load; ReadFailure is for the others.
std::unique_ptr<GameSave> Read(const LegacySave &legacy)
{
    Bytes file = legacy.File();
    return std::make_unique<GameSave>(reinterpret_cast<const char *>(file.data()), file.size());
}

// Code 0 stands for a save that was read without complaint.
struct Failure
{
    int code = 0;
    std::string message;
};

// Returns the empty Failure when nothing is thrown, so a test expecting code 1, 2 or 3 fails on a
// save that was wrongly accepted. Exceptions of other types pass through.
Failure ReadFailure(const Bytes &file)
{
    try
    {
        GameSave save(reinterpret_cast<const char *>(file.data()), file.size());
    }
    catch (const ParseException &e)
    {
        return { e.result, e.message };
    }
    return {};
}

// One particle at the top-left pixel of a 1 x 1-cell save of that version, read back.
Particle ReadOne(int version, StoredParticle part, const std::string &magic = "XQd", int flags = 0)
{
    // Width and height stay at 1, so the part has to lie within 4 x 4 pixels; the tests leave it
    // at (0, 0).
    LegacySave legacy;
    legacy.version = version;
    legacy.magic = magic;
    legacy.flags = flags;
    legacy.particles = { part };
    auto save = Read(legacy);
    // ASSERT_EQ cannot be used here because it returns without a value, and this function returns
    // a Particle.
    EXPECT_EQ(save->particleCount, 1);
    return save->particles[0];
}

// A particle at rest at (0, 0) with its other stored fields zero: velocity byte 127 reads back as
// 0.
StoredParticle Stored(unsigned char type)
{
    StoredParticle part;
    part.type = type;
    return part;
}

// The element's start value; tests/sim/LegacyTablesTest.cpp holds the table to the element table.
float DefaultTemperature(int type)
{
    return legacy_tables::elementTemperatures[size_t(type)];
}
}

// Cases sit on both sides of the versions where a flag bit gains its meaning: 34 for the legacy
// bit, 44 for pause, 46 for the two modes and 49 for gravity. Setting all the bits at an older
// version shows that the bits without a meaning yet are ignored.
TEST(GameSaveLegacy, HeaderFlagsByVersion)
{
    struct Case
    {
        const char *magic;
        int version, flags;
        bool legacy, paused, gravity;
        int gravityMode, airMode;
    };
    // At version 46, 0x36 is binary 0011 0110: bit 0 is clear (not legacy), bit 1 is set (paused),
    // bits 2 and 3 give gravity mode 1, and bits 4 to 6 give air mode 3. Bit 7 counts as gravity
    // from version 49, so 0xFF at 48 leaves gravity off. Version 33 is legacy even with flags 0.
    const Case cases[] = {
        { "XQd", 93, 0xFF, true, true, true, 3, 7 },
        { "duV", 49, 0x80, false, false, true, 0, 0 },
        { "XQd", 48, 0xFF, true, true, false, 3, 7 },
        { "XQd", 46, 0x36, false, true, false, 1, 3 },
        { "XQd", 45, 0xFF, true, true, false, 0, 0 },
        { "XQd", 44, 0x02, false, true, false, 0, 0 },
        { "duV", 40, 1, true, false, false, 0, 0 },
        { "duV", 40, 2, false, false, false, 0, 0 },
        { "XQd", 33, 0, true, false, false, 0, 0 },
        { "XQd", 0, 0xFF, true, false, false, 0, 0 },
    };
    for (const Case &c : cases)
    {
        LegacySave legacy;
        legacy.magic = c.magic;
        legacy.version = c.version;
        legacy.flags = c.flags;
        auto save = Read(legacy);
        SCOPED_TRACE(testing::Message() << c.magic << " version " << c.version << " flags " << c.flags);
        EXPECT_EQ(save->saveMajorVersion, c.version);
        EXPECT_EQ(save->legacyEnable, c.legacy);
        EXPECT_EQ(save->paused, c.paused);
        EXPECT_EQ(save->gravityEnable, c.gravity);
        EXPECT_EQ(save->gravityMode, c.gravityMode);
        EXPECT_EQ(save->airMode, c.airMode);
        // These stay the same in every case, even with flags 0xFF.
        EXPECT_FALSE(save->waterEEnabled);
        EXPECT_FALSE(save->aheatEnable);
        EXPECT_EQ(save->edgeMode, 0);
        EXPECT_EQ(save->pmapbits, 8);
        EXPECT_FALSE(save->hasPressureData);
        EXPECT_FALSE(save->hasAmbientHeatData);
        EXPECT_TRUE(save->palette.empty());
    }
}

// The first half checks the conversion of wall ids, the second which stored ids bring fan bytes
// and how those bytes become velocities.
TEST(GameSaveLegacy, WallsTakeTheirCurrentIdsAndFansTheirVelocities)
{
    struct Case
    {
        int stored, before44, from44;
    };
    // The low ids convert alike at both versions, with 1 turning into 8 and 4 trading places with
    // 5. Ids such as 122 or 255 mean a wall from version 44 on and read as 0 before it.
    const Case cases[] = {
        { 1, 8, 8 }, { 4, 5, 5 }, { 5, 4, 4 }, { 8, 1, 1 }, { 9, 9, 9 }, { 18, 18, 18 }, { 19, 0, 0 },
        { 122, 0, 1 }, { 125, 0, 4 }, { 127, 0, 5 }, { 255, 0, 5 }, { 130, 0, 0 }, { 131, 0, 8 }, { 145, 0, 15 },
        { 141, 0, 0 },
    };
    for (int version : { 43, 44 })
    {
        LegacySave legacy;
        legacy.version = version;
        // One row with a cell for each case, so case i is cell index i and comes back as
        // wallMap[0][i]. Stored 4, and 127 from version 44, also get the builder's resting fan
        // bytes.
        legacy.width = int(std::size(cases));
        for (size_t i = 0; i < std::size(cases); i++)
            legacy.walls[int(i)] = (unsigned char)cases[i].stored;
        auto save = Read(legacy);
        for (size_t i = 0; i < std::size(cases); i++)
            EXPECT_EQ(save->wallMap[0][i], version < 44 ? cases[i].before44 : cases[i].from44)
                << "stored " << cases[i].stored << " at version " << version;
    }

    // Fan bytes exist for stored 4 always and 127 from version 44 on, not for 255 (a fan only by
    // conversion); a sign after them shows that every later section stayed in step.
    for (int version : { 43, 44 })
    {
        LegacySave legacy;
        legacy.version = version;
        legacy.width = 3;
        legacy.walls = { { 0, 4 }, { 1, 127 }, { 2, 255 } };
        // A fan byte b reads as (b - 127) / 64: 191 gives 1, 63 gives -1 and 159 gives 0.5. At
        // version 43 the builder writes nothing for the second entry, because wall 127 has no fan
        // there, and its velocity is expected to be 0.
        legacy.fans = { { 0, { 191, 63 } }, { 1, { 159, 127 } } };
        legacy.particles = { Stored(PT_DUST) };
        // Particle velocity has a finer scale than fans: (143 - 127) / 16 = 1.
        legacy.particles[0].vx = 143;
        legacy.signs = { { 3, 4, 1, "after" } };
        auto save = Read(legacy);
        EXPECT_EQ(save->fanVelocityX[0][0], 1.0f);
        EXPECT_EQ(save->fanVelocityY[0][0], -1.0f);
        EXPECT_EQ(save->fanVelocityX[0][1], version < 44 ? 0.0f : 0.5f);
        EXPECT_EQ(save->fanVelocityX[0][2], 0.0f);
        EXPECT_EQ(save->particles[0].vx, 1.0f);
        ASSERT_EQ(save->signs.size(), 1u);
        EXPECT_EQ(save->signs[0].text, String("after"));
        EXPECT_EQ(save->pressureMap[0][0], 0.0f);
    }
}

// Loads one pair of particles at version 93 first, then again at seven older versions, changing
// nothing but the version. The builder then leaves out the fields that a version lacks, and the
// expected values show what the reader puts in their place.
TEST(GameSaveLegacy, ParticleFieldsByVersion)
{
    // The same particle at both sides of each boundary; the sign after it shows the sections stayed in step.
    LegacySave legacy;
    legacy.width = 2;
    StoredParticle pbcn = Stored(PT_PBCN);
    pbcn.x = 1;
    pbcn.y = 0;
    // The velocity bytes decode as (111 - 127) / 16 = -1 and (159 - 127) / 16 = 2.
    pbcn.vx = 111;
    pbcn.vy = 159;
    pbcn.life = 0x1234;
    // The top bit of the 16 is set, so reading the value as signed would give a negative number
    // instead of 0xBEEF.
    pbcn.tmp = 0xBEEF;
    pbcn.tmp2 = 77;
    // Four different bytes, so that two colour sections read in the wrong order would show.
    pbcn.deco = 0x80C0E0F0;
    pbcn.temp = 500;
    pbcn.ctype = PT_WATR;
    StoredParticle tron = Stored(PT_TRON);
    // The last pixel of the 8 x 4 grid, so the scan of the types has to reach its very end.
    tron.x = 7;
    tron.y = 3;
    tron.tmp2 = 9;
    tron.life = 3;
    // Listed against position order on purpose of the check below: the particles come back in grid
    // order, not in list order.
    legacy.particles = { tron, pbcn };
    legacy.signs = { { 1, 2, 0, "end" } };

    auto save = Read(legacy);
    ASSERT_EQ(save->particleCount, 2);
    const Particle &p = save->particles[0]; // position order: (1, 0) before (7, 3)
    EXPECT_EQ(p.type, PT_PBCN);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.vx, -1.0f);
    EXPECT_EQ(p.vy, 2.0f);
    EXPECT_EQ(p.life, 0x1234);
    EXPECT_EQ(p.tmp, 0xBEEF);
    EXPECT_EQ(p.tmp2, 77);
    EXPECT_EQ(p.dcolour, 0x80C0E0F0u);
    EXPECT_EQ(p.temp, 500.0f);
    EXPECT_EQ(p.ctype, PT_WATR);
    const Particle &t = save->particles[1];
    EXPECT_EQ(t.type, PT_TRON);
    EXPECT_EQ(t.x, 7.0f);
    EXPECT_EQ(t.y, 3.0f);
    EXPECT_EQ(t.tmp2, 9);
    EXPECT_EQ(t.life, 3);
    EXPECT_EQ(save->signs.size(), 1u);

    // Older layouts: tmp2 of TRON only from 77, of PBCN from 53; decoration from 49; tmp and 16-bit life
    // from 44; ctype of PBCN from 52.
    struct Case
    {
        int version;
        int pbcnTmp2, tronTmp2, life, tmp, ctype;
        uint32_t deco;
    };
    // At version 43 the life 0x1234 loses its high byte on writing, and the remaining 0x34 = 52 is
    // read as 52 * 4 = 208. At 52 PBCN has no tmp2 byte, so its 0xBEEF there comes from tmp, which
    // ends up 0. At 50 that move does not happen, and ctype is not stored yet either.
    const Case cases[] = {
        { 77, 77, 9, 0x1234, 0xBEEF, PT_WATR, 0x80C0E0F0 },
        { 76, 77, 0, 0x1234, 0xBEEF, PT_WATR, 0x80C0E0F0 },
        { 53, 77, 0, 0x1234, 0xBEEF, PT_WATR, 0x80C0E0F0 },
        { 52, 0xBEEF, 0, 0x1234, 0, PT_WATR, 0x80C0E0F0 }, // tmp moves to tmp2 at 51 and 52
        { 50, 0, 0, 0x1234, 0xBEEF, 0, 0x80C0E0F0 },
        { 48, 0, 0, 0x1234, 0xBEEF, 0, 0 },
        { 43, 0, 0, 0x34 * 4, 0, 0, 0 },
    };
    for (const Case &c : cases)
    {
        legacy.version = c.version;
        auto old = Read(legacy);
        SCOPED_TRACE(testing::Message() << "version " << c.version);
        ASSERT_EQ(old->particleCount, 2);
        EXPECT_EQ(old->particles[0].tmp2, c.pbcnTmp2);
        EXPECT_EQ(old->particles[1].tmp2, c.tronTmp2);
        EXPECT_EQ(old->particles[0].life, c.life);
        EXPECT_EQ(old->particles[0].tmp, c.tmp);
        EXPECT_EQ(old->particles[0].ctype, c.ctype);
        EXPECT_EQ(old->particles[0].dcolour, c.deco);
        EXPECT_EQ(old->signs.size(), 1u);
    }
}

// Covers the stored encodings, namely two bytes, one byte times 392 and one byte times 14, as well
// as the saves that store no temperature and get the element's default.
TEST(GameSaveLegacy, TemperaturesByVersionAndFormat)
{
    StoredParticle watr = Stored(PT_WATR);
    // 0x0142 is 322 and needs both bytes; the low byte alone would read as 66.
    watr.temp = 0x0142;
    StoredParticle pump = Stored(PT_PUMP);
    pump.temp = 300;
    StoredParticle unknown = Stored(200);
    StoredParticle byteTemp = Stored(PT_WATR);
    byteTemp.temp = 25;
    struct Case
    {
        int version, flags;
        const char *magic;
        StoredParticle part;
        float temp;
    };
    // PUMP gains 0.15 on top of its stored 300, while WATR comes back unchanged. The factor for
    // byte temperatures changes at version 42: 25 * 392 = 9800 for "duV" from there on, 25 * 14 =
    // 350 for either magic before. Version 40 with flags 2 and version 33 store no temperatures,
    // so the byte 25 never reaches the file.
    const Case cases[] = {
        { 50, 0, "XQd", watr, 322.0f },
        { 50, 0, "XQd", pump, float(300.0 + 0.15) },
        { 50, 0, "duV", byteTemp, 25.0f * 392.0f },
        { 42, 1, "duV", byteTemp, 25.0f * 392.0f },
        { 41, 1, "XQd", byteTemp, 25.0f * 14.0f },
        { 34, 0, "duV", byteTemp, 25.0f * 14.0f },
        { 40, 2, "XQd", byteTemp, DefaultTemperature(PT_WATR) },
        { 33, 0, "XQd", byteTemp, DefaultTemperature(PT_WATR) },
        { 33, 0, "XQd", Stored(PT_DUST), DefaultTemperature(PT_DUST) },
        // No built-in element has that id: the base record's default.
        { 33, 0, "XQd", unknown, legacy_tables::baseTemperature },
    };
    for (const Case &c : cases)
    {
        Particle part = ReadOne(c.version, c.part, c.magic, c.flags);
        EXPECT_EQ(part.temp, c.temp) << c.magic << " version " << c.version << " type " << int(c.part.type);
    }
}

// Reads one set of particles under both magics and demands that everything except temperature is
// identical to the byte.
TEST(GameSaveLegacy, TheTwoMagicsDifferOnlyInTemperatures)
{
    LegacySave legacy;
    legacy.version = 50;
    legacy.width = 2;
    legacy.height = 2;
    for (int i = 0; i < 20; i++)
    {
        // The multiplication comes before the remainder, so the ids run 1, 8, 15 up to 134 and
        // never hit 0, which marks an empty pixel.
        StoredParticle part = Stored((unsigned char)(1 + i * 7 % 150));
        // Three particles to a row, with x advancing by 5 modulo 8, so no two share a pixel: the
        // first row has x = 0, 5 and 2. The last y is 19 / 3 = 6, inside the 8 rows.
        part.x = (i * 5) % 8;
        part.y = i / 3;
        part.life = unsigned(i * 11);
        part.tmp = unsigned(i * 13);
        // Values up to 19 fit in one byte, so the short "duV" form loses nothing and the two
        // results can be compared by a plain factor.
        part.temp = unsigned(i);
        part.ctype = (unsigned char)i;
        legacy.particles.push_back(part);
    }
    legacy.signs = { { 1, 1, 1, "same" } };
    auto xqd = Read(legacy);
    legacy.magic = "duV";
    auto duv = Read(legacy);
    ASSERT_EQ(xqd->particleCount, duv->particleCount);
    for (int i = 0; i < xqd->particleCount; i++)
    {
        Particle a = xqd->particles[size_t(i)], b = duv->particles[size_t(i)];
        // A stored 5 gives 5 under "XQd" and 5 * 392 = 1960 under "duV". PUMP is expected to read
        // the same under both.
        EXPECT_EQ(b.temp, a.temp * (a.type == PT_PUMP ? 1.0f : 392.0f));
        // With the one permitted difference checked and cleared, memcmp covers the whole struct,
        // including fields that are added to Particle later.
        a.temp = b.temp = 0;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(Particle)), 0) << i;
    }
    EXPECT_EQ(duv->signs.size(), 1u);
}

// Checks the values a particle has when the save does not store them, and the changes that follow
// when a stored tmp is 0.
TEST(GameSaveLegacy, CreationDefaultsAndEveryVersionConversions)
{
    struct Case
    {
        int version;
        unsigned char type;
        unsigned int tmp;
        int wantTmp, wantCtype;
        unsigned int wantFlags;
    };
    // A stored tmp of 0 turns into an element's own value, such as 0x6666666 for WATR, while a
    // stored 5 stays 5. PHOT gets FLAG_PHOTDECO at version 89 and no longer at 90.
    const Case cases[] = {
        { 43, PT_COAL, 0, 50, 0, 0 },  // no tmp stored before 44
        { 44, PT_COAL, 7, 7, 0, 0 },   // stored tmp overwrites the default
        { 43, PT_FUSE, 0, 50, 0, 0 },
        { 89, PT_PHOT, 0, 0, 0x3FFFFFFF, FLAG_PHOTDECO },
        { 90, PT_PHOT, 0, 0, 0x3FFFFFFF, 0 },
        { 93, PT_SOAP, 0, 0, 0, 0 },
        { 93, PT_BIZRG, 0, 0, 0x47FFFF, 0 },
        { 93, PT_WATR, 0, 0x6666666, 0, 0 },
        { 93, PT_WATR, 5, 5, 0, 0 },
        { 93, PT_PLUT, 0, 0x100000, 0, 0 },
        { 93, PT_SLTW, 0, 0x1FFFFFFF, 0, 0 },
        { 93, PT_URAN, 0, 0x80000, 0, 0 },
    };
    for (const Case &c : cases)
    {
        StoredParticle stored = Stored(c.type);
        stored.tmp = c.tmp;
        Particle part = ReadOne(c.version, stored);
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " version " << c.version);
        EXPECT_EQ(part.type, c.type);
        EXPECT_EQ(part.tmp, c.wantTmp);
        EXPECT_EQ(part.ctype, c.wantCtype);
        EXPECT_EQ(part.flags, c.wantFlags);
    }

    // A sponge at rest stays unflagged. With vy = 130 its velocity is (130 - 127) / 16 = 0.1875,
    // and at version 78 any such movement is expected to set FLAG_MOVABLE; from 79 the velocity
    // has no such effect.
    StoredParticle sponge = Stored(PT_SPNG);
    EXPECT_EQ(ReadOne(78, sponge).flags, 0u);
    sponge.vy = 130;
    EXPECT_EQ(ReadOne(78, sponge).flags, FLAG_MOVABLE);
    EXPECT_EQ(ReadOne(79, sponge).flags, 0u);
}

// Most conversions apply up to a certain version, so many rows come in pairs: the last version
// that converts and the first that leaves the same stored particle alone.
TEST(GameSaveLegacy, OldElementsBecomeTheirCurrentForms)
{
    struct Case
    {
        const char *what;
        int version;
        unsigned char type;
        unsigned int life, tmp;
        unsigned char ctype, tmp2;
        int wantType, wantLife, wantTmp, wantCtype, wantTmp2;
        uint32_t wantDeco;
    };
    // PIPE at version 92 moves its tmp to ctype and packs (ctype - 1) * 0x40000 into tmp beside
    // the old value: ctype 3 with tmp 5 gives 0x80005. Ctype 0 gives -0x40000, whose bits with the
    // 5 are 0xFFFC0005. Ctype 1 gives 0x20000 instead. CONV at 90 puts tmp above the low 8 bits of
    // ctype: 3 and 2 become 0x302. Burning DUST likewise shifts tmp 0x12 up by 8 bits to ctype
    // 0x1200.
    const Case cases[] = {
        { "old id 147 is diamond", 47, 147, 0, 0, 0, 0, PT_DMND, 0, 0, 0, 0, 0xFF000000 },
        { "147 from 48 is ember", 48, 147, 0, 0, 0, 0, PT_EMBR, 0, 0, 0, 0, 0 },
        { "dead BRAY is diamond", 47, PT_BRAY, 0, 0, 0, 0, PT_DMND, 0, 0, 0, 0, 0xFF000000 },
        { "live BRAY stays", 47, PT_BRAY, 5, 0, 0, 0, PT_BRAY, 5, 0, 0, 0, 0 },
        // Life type 2 has two states: its tmp 0 becomes 1 (up to version 52).
        { "life element at 50", 50, 80, 0, 0, 0, 0, PT_LIFE, 0, 1, 2, 0, 0 },
        { "last life element", 50, 146, 0, 0, 0, 0, PT_LIFE, 0, 0, 23, 0, 0 },
        { "141 is no life element", 50, 141, 0, 0, 0, 0, 141, 0, 0, 0, 0, 0 },
        { "life element byte at 51", 51, 80, 0, 0, 0, 0, 80, 0, 1, 0, 0, 0 },
        { "life element byte at 53", 53, 80, 0, 0, 0, 0, 80, 0, 0, 0, 0, 0 },
        { "2-state life gets tmp 1", 48, 79, 0, 0, 0, 0, PT_LIFE, 0, 1, 1, 0, 0 },
        { "multi-state life keeps tmp 0", 48, 142, 0, 0, 0, 0, PT_LIFE, 0, 0, 19, 0, 0 },
        { "clone of a life element", 51, PT_CLNE, 0, 0, 135, 0, PT_CLNE, 0, 13, PT_LIFE, 0, 0 },
        { "clone of a life element at 52", 52, PT_CLNE, 0, 0, 135, 0, PT_CLNE, 0, 0, 135, 0, 0 },
        { "new LCRY keeps life in tmp2", 67, PT_LCRY, 5, 0, 0, 0, PT_LCRY, 5, 0, 0, 5, 0 },
        { "old LCRY on", 66, PT_LCRY, 12, 0, 0, 0, PT_LCRY, 10, 3, 0, 10, 0 },
        { "old LCRY off", 66, PT_LCRY, 0, 9, 0, 0, PT_LCRY, 0, 0, 0, 0, 0 },
        { "old LCRY between", 66, PT_LCRY, 4, 0, 0, 0, PT_LCRY, 4, 1, 0, 0, 0 },
        { "lit BOMB", 80, PT_BOMB, 0, 1, 0, 0, PT_EMBR, 0, 0, 0, 0, 0 },
        { "BOMB tmp 2", 80, PT_BOMB, 0, 2, 0, 0, PT_EMBR, 0, 2, 0, 0, 0 },
        { "BOMB at 81", 81, PT_BOMB, 0, 1, 0, 0, PT_BOMB, 0, 1, 0, 0, 0 },
        { "burning DUST", 80, PT_DUST, 3, 0x12, 0, 0, PT_EMBR, 3, 1, 0x1200, 0, 0 },
        { "FIRW past the table", 80, PT_FIRW, 0, 300, 0, 0, PT_EMBR, 0, 1, 0xFF0000, 0, 0 },
        { "FIRW first entry", 80, PT_FIRW, 0, 4, 0, 0, PT_EMBR, 0, 1, 0xFF00FF, 0, 0 },
        { "FIRW tmp 1 stays", 80, PT_FIRW, 0, 1, 0, 0, PT_FIRW, 0, 1, 0, 0, 0 },
        { "FILT bad mode", 88, PT_FILT, 0, 7, 0, 0, PT_FILT, 0, 6, 0, 0, 0 },
        { "FILT good mode", 88, PT_FILT, 0, 2, 0, 0, PT_FILT, 0, 2, 0, 0, 0 },
        { "QRTZ", 88, PT_QRTZ, 0, 5, 0, 0, PT_QRTZ, 0, 0, 0, 5, 0 },
        { "VINE", 90, PT_VINE, 0, 0, 0, 0, PT_VINE, 0, 1, 0, 0, 0 },
        { "CONV", 90, PT_CONV, 0, 3, 2, 0, PT_CONV, 0, 0, 0x302, 0, 0 },
        { "CONV at 91", 91, PT_CONV, 0, 3, 2, 0, PT_CONV, 0, 3, 2, 0, 0 },
        { "PIPE ctype 1", 92, PT_PIPE, 0, 0, 1, 0, PT_PIPE, 0, 0x20000, 0, 0, 0 },
        { "PIPE ctype 3", 92, PT_PIPE, 0, 5, 3, 0, PT_PIPE, 0, 0x80005, 5, 0, 0 },
        { "PIPE ctype 0 wraps", 92, PT_PIPE, 0, 5, 0, 0, PT_PIPE, 0, int(0xFFFC0005u), 5, 0, 0 },
        { "PIPE at 93", 93, PT_PIPE, 0, 5, 1, 0, PT_PIPE, 0, 5, 1, 0, 0 },
        { "HSWC", 92, PT_HSWC, 0, 9, 0, 0, PT_HSWC, 0, 0, 0, 0, 0 },
        { "PUMP at 93", 93, PT_PUMP, 0, 9, 0, 0, PT_PUMP, 0, 9, 0, 0, 0 },
        { "PBCN at 51", 51, PT_PBCN, 0, 9, 0, 0, PT_PBCN, 0, 0, 0, 9, 0 },
    };
    for (const Case &c : cases)
    {
        StoredParticle stored = Stored(c.type);
        // Below version 44 the reader multiplies the life byte by 4, so the row's value is divided
        // first: 12 would be stored as 3. A row for such a version needs a life that is a multiple
        // of 4.
        stored.life = c.version >= 44 ? c.life : c.life / 4;
        stored.tmp = c.tmp;
        stored.ctype = c.ctype;
        stored.tmp2 = c.tmp2;
        Particle part = ReadOne(c.version, stored);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(part.type, c.wantType);
        EXPECT_EQ(part.life, c.wantLife);
        EXPECT_EQ(part.tmp, c.wantTmp);
        EXPECT_EQ(part.ctype, c.wantCtype);
        EXPECT_EQ(part.tmp2, c.wantTmp2);
        EXPECT_EQ(part.dcolour, c.wantDeco);
    }
}

// Each sign tests one rule of the text handling, and the total number tests the limit on signs.
TEST(GameSaveLegacy, SignsAreFilteredCutAndLimited)
{
    LegacySave legacy;
    legacy.width = 4;
    // x = 300 needs both position bytes. In the second text \x08 takes the character after it
    // along, so "\x08rred" leaves "red". The third has the greatest length a single byte can state
    // and is cut to 45 characters. The fourth ends at its zero byte, yet all 10 stored bytes have
    // to be consumed for the next sign to be found.
    legacy.signs = {
        { 300, 12, 2, "plain" },
        { 1, 2, 3, std::string("caf\xc3\xa9\x08rred\nline\x01x") },
        { 0, 0, 1, std::string(255, 'a') },
        { 5, 6, 0, std::string("cut\0hidden", 10) },
    };
    // Four signs and these 14 make 18, of which 16 are kept. The last one kept, index 15, is
    // number 15 - 4 = 11 here, and "s12" and "s13" are dropped.
    for (int i = 0; i < 14; i++)
        legacy.signs.push_back({ i, i, 0, "s" + std::to_string(i) });
    ASSERT_EQ(legacy.signs.size(), 18u);
    auto save = Read(legacy);
    ASSERT_EQ(save->signs.size(), 16u);
    EXPECT_EQ(save->signs[0].x, 300);
    EXPECT_EQ(save->signs[0].y, 12);
    EXPECT_EQ(save->signs[0].justification, 2);
    EXPECT_EQ(save->signs[0].text, String("plain"));
    EXPECT_EQ(save->signs[1].justification, 3);
    // Non-ASCII and colour codes go, line breaks become spaces.
    EXPECT_EQ(save->signs[1].text, String("cafred linex"));
    EXPECT_EQ(save->signs[2].text, String(std::string(45, 'a').c_str()));
    EXPECT_EQ(save->signs[3].text, String("cut"));
    EXPECT_EQ(save->signs[3].x, 5);
    EXPECT_EQ(save->signs[15].text, String("s11"));
}

// Each broken file differs from a good one in a single respect, so the code and text can be put
// down to that change.
TEST(GameSaveLegacy, RefusalsCarryTheirCodeAndText)
{
    // Starts from a save that would load, lets the caller spoil it and returns the finished file.
    auto file = [](auto change) {
        LegacySave legacy;
        legacy.particles = { Stored(PT_DUST) };
        change(legacy);
        return legacy.File();
    };
    Bytes good = file([](LegacySave &) {});
    Bytes garbage = good;
    // Byte 12 is the first one after the header, where a bzip2 stream begins with "BZh". Another
    // letter there makes the library answer -5.
    garbage.at(12) = 'X'; // not a bzip2 stream
    Bytes truncated = good;
    truncated.resize(12 + 20); // the stream stops before the body is out
    struct Case
    {
        Bytes bytes;
        int code;
        std::string message;
    };
    // Sizes and versions lie just past the limits: version 94, 154 cells across, 97 down, and a
    // stated length of 209715201, one more than 200 * 1024 * 1024. A stated length of 20 is too
    // small for this 30-byte body, so bzip2 runs out of output room and answers -8. The last case
    // leaves 9 of the 10 wall bytes.
    const Case cases[] = {
        { file([](LegacySave &s) { s.version = 94; }), 2, "Save from newer version" },
        { file([](LegacySave &s) { s.width = 154; }), 3, "Save too large" },
        { file([](LegacySave &s) { s.height = 97; }), 3, "Save too large" },
        { file([](LegacySave &s) { s.cellSize = 8; }), 3, "Save too large" },
        { file([](LegacySave &s) { s.declaredLength = 0; }), 3, "Save data too large" },
        { file([](LegacySave &s) { s.declaredLength = 209715201; }), 3, "Save data too large" },
        { file([](LegacySave &s) { s.declaredLength = 20; }), 1, "Cannot decompress: -8" },
        { garbage, 1, "Cannot decompress: -5" },
        { truncated, 1, "Cannot decompress: -7" },
        { file([](LegacySave &s) { s.width = 10; s.particles.clear(); s.cutBodyTo = 9; }), 1,
            "Save data corrupt (missing data)" },
    };
    for (const Case &c : cases)
    {
        Failure failure = ReadFailure(c.bytes);
        EXPECT_EQ(failure.code, c.code) << c.message;
        EXPECT_EQ(failure.message, c.message);
    }
    // The largest stated length is allowed; only what comes out is kept.
    auto largest = Read([] {
        LegacySave s;
        s.declaredLength = 209715200;
        return s;
    }());
    // Reaching this line shows that the limit itself is accepted, although the real body is far
    // shorter than stated.
    EXPECT_EQ(largest->blockWidth, 1);

    // Only the format dispatch sees fewer than 16 bytes or another magic; the reader refuses them too.
    GameSave save(1, 1);
    try
    {
        // Calls the reader directly, with one byte fewer than the 16 it asks for.
        save.ReadLegacyFormat(good.data(), 15);
        // Reached only if nothing was thrown; without it a reader that accepted the data would
        // pass unnoticed.
        ADD_FAILURE();
    }
    catch (const ParseException &e)
    {
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.message, ByteString("No save data"));
    }
    Bytes other = good;
    other[0] = 'Z';
    try
    {
        save.ReadLegacyFormat(other.data(), other.size());
        ADD_FAILURE();
    }
    catch (const ParseException &e)
    {
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.message, ByteString("Unknown format"));
    }
}

// Takes the last byte off each section in turn and expects the message that belongs to that
// section, so the order and length of all the sections are checked at once.
TEST(GameSaveLegacy, ABodyCutInsideASectionNamesThatSection)
{
    // Every section present: a fan, particles with tmp2 and ctype bytes, decoration, temperatures, a sign.
    LegacySave legacy;
    legacy.version = 93;
    legacy.width = 2;
    legacy.walls = { { 1, 4 } };
    StoredParticle pbcn = Stored(PT_PBCN);
    StoredParticle clne = Stored(PT_CLNE);
    clne.x = 3;
    legacy.particles = { pbcn, clne };
    legacy.signs = { { 1, 1, 0, "text" } };
    // Called for its side effect of filling sectionEnd. The copy below keeps the offsets apart
    // from the map that every later File() call clears and fills again.
    legacy.Body();
    const std::map<std::string, size_t> sectionEnd = legacy.sectionEnd;

    // The number is the one the message text has to contain for that section; it is part of the
    // expected wording and does not follow from the offsets.
    const std::pair<const char *, int> sections[] = { { "fanX", 1556 }, { "fanY", 1564 }, { "types", 1576 },
        { "velocities", 1610 }, { "life", 1627 }, { "tmp", 1653 }, { "tmp2", 1683 }, { "decoAlpha", 1699 },
        { "decoRed", 1717 }, { "decoGreen", 1735 }, { "decoBlue", 1753 }, { "temperature", 1773 },
        { "ctype", 1815 }, { "signHeader0", 1985 }, { "signText0", 1996 } };
    for (const auto &[section, line] : sections)
    {
        // The two walls end at offset 2 and fanX at 3, so its cut leaves 2 bytes and no fan byte
        // at all. The 32 type bytes end at 36, and a cut to 35 loses just the last pixel.
        legacy.cutBodyTo = sectionEnd.at(section) - 1;
        Failure failure = ReadFailure(legacy.File());
        EXPECT_EQ(failure.code, 1) << section;
        EXPECT_EQ(failure.message, "Not enough data at line " + std::to_string(line) + " in \"src/client/GameSave\"")
            << section;
    }
    // Cut exactly at a section's end here, not one byte before it: all the particle data is whole
    // and the sign count is the first thing missing, which has a message of its own.
    legacy.cutBodyTo = sectionEnd.at("ctype");
    Failure noSigns = ReadFailure(legacy.File());
    EXPECT_EQ(noSigns.code, 1);
    EXPECT_EQ(noSigns.message, "Ran past data buffer");

    // One-byte life before version 44.
    LegacySave old;
    old.version = 43;
    old.particles = { Stored(PT_DUST) };
    old.Body();
    // Life ends at 1 + 16 + 2 + 1 = 20 for this single cell and particle, so 19 bytes remain. The
    // message carries another number than the two-byte form above.
    old.cutBodyTo = old.sectionEnd.at("life") - 1;
    EXPECT_EQ(ReadFailure(old.File()).message, "Not enough data at line 1638 in \"src/client/GameSave\"");
}

// Follows a save built from a byte list through delayed expansion, release and a second expansion,
// and then through writing and reading in the current format.
TEST(GameSaveLegacy, LoadsThroughTheByteListConstructorsAndReExpands)
{
    LegacySave legacy;
    legacy.version = 60;
    legacy.width = 3;
    legacy.height = 2;
    // Cell index 4 in a save 3 cells wide is row 1, column 1, and stored wall 1 reads as 8.
    legacy.walls = { { 4, 1 } };
    legacy.particles = { Stored(PT_WATR) };
    legacy.signs = { { 2, 2, 1, "x" } };
    Bytes file = legacy.File();
    GameSave save(file);
    // This constructor leaves the data unread, so the fields below may be looked at only after
    // Expand().
    EXPECT_TRUE(save.NeedsExpand());
    save.Expand();
    EXPECT_EQ(save.blockWidth, 3);
    EXPECT_EQ(save.blockHeight, 2);
    EXPECT_EQ(save.wallMap[1][1], 8);
    EXPECT_EQ(save.particleCount, 1);
    EXPECT_EQ(save.signs.size(), 1u);
    // After the release the second Expand() has to rebuild everything from the kept file bytes.
    // One sign, not two, shows that the lists start afresh and are not appended to.
    save.FreeExpandedData();
    save.Expand();
    EXPECT_EQ(save.signs.size(), 1u);
    // The file stores tmp 0 for WATR, so the conversion to 0x6666666 has to take place on the
    // second reading as well.
    EXPECT_EQ(save.particles[0].tmp, 0x6666666);

    // What was read writes and reads back in the current format.
    std::vector<char> written = save.WriteCurrentFormat();
    // The wall is already 8 in the written data and has to stay 8, so the conversion of old ids
    // must not be applied a second time.
    GameSave again(written.data(), written.size());
    EXPECT_EQ(again.wallMap[1][1], 8);
    EXPECT_EQ(again.particleCount, 1);
}
