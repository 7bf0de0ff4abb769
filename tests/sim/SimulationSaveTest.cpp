/*
 * Tests how a field is carried into a GameSave or a Snapshot and back. A test fills a field,
 * builds a save from all or part of it, loads that into a second field or the same one, and
 * compares particles, cells, signs and bookkeeping such as element counts and fighter records.
 * Slots may change in a load, so the helpers compare particles as a sorted list or look them up by
 * position, while a snapshot must bring back the very same slots. Other tests write a GameSave by
 * hand to check translated ids, version rules and contents that make no sense.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>
#include "save/GameSave.h"
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/Snapshot.h"

namespace
{
using Words = std::array<uint32_t, 14>;

// Copies the raw bits, so a difference in any member shows and a NaN equals itself. Words must
// stay as large as Particle: 14 words are 56 bytes.
Words WordsOf(const Particle &part)
{
    Words w;
    std::memcpy(w.data(), &part, sizeof(part));
    return w;
}

// Turns a member's byte offset into its position in Words, so offset 8 is word 2. An unknown name
// fails the test and yields 0, which keeps the caller's index in range.
int IndexOfField(const char *name)
{
    for (const FieldInfo &field : Particle::FieldList())
        if (field.name == name)
            return int(field.offset / 4);
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// Every live particle as its fourteen words, sorted. A SOAP link is a slot number and differs from field
// to field: it is replaced by the position of the particle it names.
std::vector<Words> ParticleMultiset(const Simulation &sim)
{
    // Looked up on the first call and kept for later ones.
    static const int tmpWord = IndexOfField("tmp");
    static const int tmp2Word = IndexOfField("tmp2");
    std::vector<Words> all;
    for (int i = 0; i < MAX_PARTICLES; i++)
    {
        const Particle &part = sim.parts[i];
        if (!part.type)
            continue;
        Words w = WordsOf(part);
        if (part.type == PT_SOAP)
        {
            // Makes one number from the linked particle's whole-pixel position: (501, 250) becomes
            // 501250. y stays below 1000 in the field, so two pixels cannot share a number. The
            // link must be a valid slot.
            auto where = [&sim](int link) {
                const Particle &o = sim.parts[link];
                return uint32_t(int(o.x) * 1000 + int(o.y));
            };
            // Bit 2 of ctype says that tmp holds a link, and bit 4 says the same of tmp2. Without
            // its bit the word is compared as it stands.
            if (part.ctype & 2)
                w[tmpWord] = where(part.tmp);
            if (part.ctype & 4)
                w[tmp2Word] = where(part.tmp2);
        }
        all.push_back(w);
    }
    // Sorting makes the slot order irrelevant. Equal particles stay in the list, so a lost or
    // doubled one still shows.
    std::sort(all.begin(), all.end());
    return all;
}

// A negative type counts live particles of all kinds.
int LiveCount(const Simulation &sim, int type = -1)
{
    int n = 0;
    for (int i = 0; i < MAX_PARTICLES; i++)
        if (sim.parts[i].type && (type < 0 || sim.parts[i].type == type))
            n++;
    return n;
}

// Positions are compared exactly, so callers pass the same float the particle was given. The
// lowest matching slot wins, and -1 means there is none.
int SlotAt(const Simulation &sim, float x, float y, int type)
{
    for (int i = 0; i < MAX_PARTICLES; i++)
        if (sim.parts[i].type == type && sim.parts[i].x == x && sim.parts[i].y == y)
            return i;
    return -1;
}

// spawnId is a slot number, so this comparison fits cases where slots are kept, as after a
// snapshot. After a load the new slot has to be looked up instead.
void ExpectSameStickman(const Stickman &a, const Stickman &b)
{
    EXPECT_EQ(a.element, b.element);
    EXPECT_EQ(a.spawned, b.spawned);
    EXPECT_EQ(a.rocketBoots, b.rocketBoots);
    EXPECT_EQ(a.fan, b.fan);
    EXPECT_EQ(a.spawnId, b.spawnId);
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(a.legs[k], b.legs[k]) << k;
}

// Makes a two-way link: one side stores the other's slot in tmp under bit 2, the other side stores
// the way back in tmp2 under bit 4. The bits are added with |=, so a particle in the middle of a
// chain keeps both.
void LinkSoap(Simulation &sim, int from, int to)
{
    sim.parts[from].ctype |= 2;
    sim.parts[from].tmp = to;
    sim.parts[to].ctype |= 4;
    sim.parts[to].tmp2 = from;
}

// Members not set here are zero, and the caller adds what its case needs. The result is written
// into a save's list or a portal channel and never passes through CreatePart.
Particle MakeParticle(int type, float x, float y)
{
    Particle part{};
    part.type = type;
    part.x = x;
    part.y = y;
    part.temp = 300.0f;
    return part;
}

// Keeps two separate fields, so that a save built from one can be loaded into the other without
// old contents hiding a mistake.
class SimulationSave : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;
    std::unique_ptr<Simulation> other;

    void SetUp() override
    {
        sim = std::make_unique<Simulation>();
        sim->Seed(4321);
        other = std::make_unique<Simulation>();
        other->Seed(4321);
    }

    // A field with particles of many families, walls with fans, signs, air, stickmen and linked SOAP.
    void FillBusyField(Simulation &s)
    {
        // Sixteen kinds are dealt out in turn over 40 rows of 184 places, 7360 particles in all.
        // Later tests look up the first one, DUST at (30, 40), so the list must go on starting
        // with DUST.
        const int kinds[] = {PT_DUST, PT_WATR, PT_OIL, PT_GAS, PT_METL, PT_DMND, PT_SAND, PT_WOOD, PT_PLNT,
            PT_LAVA, PT_ICEI, PT_GOLD, PT_INSL, PT_CNCT, PT_NBLE, PT_URAN};
        int k = 0;
        for (int y = 40; y < 120; y += 2)
            for (int x = 30; x < 580; x += 3)
                ASSERT_GE(s.CreatePart(-1, x, y, kinds[k++ % std::size(kinds)]), 0) << x << "," << y;
        for (int x = 30; x < 200; x += 4)
            ASSERT_GE(s.CreatePart(-1, x, 200, PT_PHOT), 0);
        // From here down to VIRS each particle holds another element's id in ctype, tmp or tmp2.
        // STOR and CONV also carry a number above the id bits, which a round trip has to keep.
        int clne = s.CreatePart(-1, 300, 250, PT_CLNE);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_GE(clne, 0);
        s.parts[clne].ctype = PT_WATR;
        int stor = s.CreatePart(-1, 302, 250, PT_STOR);
        ASSERT_GE(stor, 0);
        s.parts[stor].tmp = PT_DUST | (7 << PMAPBITS);
        int conv = s.CreatePart(-1, 304, 250, PT_CONV);
        ASSERT_GE(conv, 0);
        s.parts[conv].ctype = PT_OIL | (3 << PMAPBITS);
        int virs = s.CreatePart(-1, 306, 250, PT_VIRS);
        ASSERT_GE(virs, 0);
        s.parts[virs].tmp2 = PT_WOOD;
        // Sets temperature, life and colour by hand, so that a save which drops one of them no
        // longer compares equal.
        int hot = s.CreatePart(-1, 308, 250, PT_STNE);
        ASSERT_GE(hot, 0);
        s.parts[hot].temp = 5000.0f;
        s.parts[hot].life = 77;
        s.parts[hot].dcolour = 0xFF102030;
        // Placing the stickman also creates a SPAWN at the same position, which the tests look up
        // there.
        ASSERT_GE(s.CreatePart(-1, 400, 300, PT_STKM), 0);
        ASSERT_GE(s.CreatePart(-1, 420, 300, PT_FIGH), 0);
        ASSERT_GE(s.CreatePart(-1, 430, 300, PT_FIGH), 0);
        // One flag goes to the player and another to the second fighter, so a load that mixes up
        // the records is noticed.
        s.player.rocketBoots = 1;
        s.fighters[1].fan = 1;
        int a = s.CreatePart(-1, 500, 250, PT_SOAP);
        int b = s.CreatePart(-1, 501, 250, PT_SOAP);
        int c = s.CreatePart(-1, 502, 250, PT_SOAP);
        // The three links close the ring a, b, c, a, so each of the three has both link bits set.
        LinkSoap(s, a, b);
        LinkSoap(s, b, c);
        LinkSoap(s, c, a);
        s.RebuildParticleMaps(false);

        // The horizontal fan speed changes with the column: column 12 gets 0.25 * 12 = 3, the
        // value the snapshot test expects.
        for (int cx = 10; cx < 40; cx++)
        {
            s.wallMap[70][cx] = WL_WALL;
            s.wallMap[72][cx] = WL_FAN;
            s.fanVelocityX[72][cx] = 0.25f * float(cx);
            s.fanVelocityY[72][cx] = -1.5f;
        }
        s.wallMap[80][100] = WL_STASIS;
        // Each grid gets its own pattern, so values that land in another grid or in the wrong cell
        // show up.
        for (int cy = 0; cy < CELL_ROWS; cy++)
            for (int cx = 0; cx < CELL_COLUMNS; cx++)
            {
                s.pressure[cy][cx] = float(cx - cy) * 0.125f;
                s.velocityX[cy][cx] = float(cx % 7) - 3.0f;
                s.velocityY[cy][cx] = float(cy % 5) * 0.5f;
                s.ambientHeat[cy][cx] = 273.15f + float(cx + cy);
            }
        s.signs.emplace_back(String("Hello"), 100, 150, 1);
        s.signs.emplace_back(String("{p}"), 510, 20, 0);
    }

    // Exact equality is right for saves passed on in memory; the file format stores fans and air
    // coarsely and needs tolerances. The ASSERTs stop at the first differing cell, and with air
    // false the four air grids are left out.
    static void ExpectSameCells(const Simulation &a, const Simulation &b, bool air)
    {
        for (int cy = 0; cy < CELL_ROWS; cy++)
            for (int cx = 0; cx < CELL_COLUMNS; cx++)
            {
                ASSERT_EQ(a.wallMap[cy][cx], b.wallMap[cy][cx]) << cx << "," << cy;
                ASSERT_EQ(a.fanVelocityX[cy][cx], b.fanVelocityX[cy][cx]) << cx << "," << cy;
                ASSERT_EQ(a.fanVelocityY[cy][cx], b.fanVelocityY[cy][cx]) << cx << "," << cy;
                if (!air)
                    continue;
                ASSERT_EQ(a.pressure[cy][cx], b.pressure[cy][cx]) << cx << "," << cy;
                ASSERT_EQ(a.velocityX[cy][cx], b.velocityX[cy][cx]) << cx << "," << cy;
                ASSERT_EQ(a.velocityY[cy][cx], b.velocityY[cy][cx]) << cx << "," << cy;
                ASSERT_EQ(a.ambientHeat[cy][cx], b.ambientHeat[cy][cx]) << cx << "," << cy;
            }
    }

    // The sizes must agree first, because the loop indexes both lists by the length of the first.
    // The order of the signs counts too.
    static void ExpectSameSigns(const Simulation &a, const Simulation &b)
    {
        ASSERT_EQ(a.signs.size(), b.signs.size());
        for (size_t k = 0; k < a.signs.size(); k++)
        {
            EXPECT_EQ(a.signs[k].x, b.signs[k].x);
            EXPECT_EQ(a.signs[k].y, b.signs[k].y);
            EXPECT_EQ(a.signs[k].justification, b.signs[k].justification);
            EXPECT_EQ(a.signs[k].text, b.signs[k].text);
        }
    }

    // BuildSave returns a raw pointer that the caller owns. Wrapping it at once frees the save
    // even when an ASSERT ends the test early.
    std::unique_ptr<GameSave> Build(Simulation &s, int x1, int y1, int x2, int y2, bool pressure = false)
    {
        return std::unique_ptr<GameSave>(s.BuildSave(x1, y1, x2, y2, pressure));
    }
};
}

TEST_F(SimulationSave, WholeFieldRoundTripGivesTheSameField)
{
    FillBusyField(*sim);
    std::unique_ptr<GameSave> save(sim->BuildSaveWhole(true));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->blockWidth, CELL_COLUMNS);
    EXPECT_EQ(save->blockHeight, CELL_ROWS);
    EXPECT_EQ(save->pmapbits, PMAPBITS);
    EXPECT_EQ(save->saveMajorVersion, 0);
    EXPECT_TRUE(save->hasPressureData);
    EXPECT_EQ(save->particleCount, LiveCount(*sim));
    EXPECT_TRUE(save->stkm.rocketBoots1);
    // Fighters are listed by record number, and the fan was given to fighters[1].
    EXPECT_EQ(save->stkm.fanFigh, std::vector<int>{1});
    // The palette names every element a particle uses, including those held in ctype, tmp and tmp2.
    for (int id : {PT_DUST, PT_WATR, PT_OIL, PT_WOOD, PT_CLNE, PT_STOR, PT_SOAP, PT_FIGH, PT_SPAWN})
        EXPECT_TRUE(std::any_of(save->palette.begin(), save->palette.end(),
            [&](const PaletteEntry &e) { return e.id == id && e.identifier == sim->elements[id].Identifier; }))
            << id;

    // A load returns 0 on success and 1 when it refuses the save.
    ASSERT_EQ(other->LoadFromSaveAtOrigin(save.get(), true), 0);
    EXPECT_EQ(ParticleMultiset(*other), ParticleMultiset(*sim));
    ExpectSameCells(*sim, *other, true);
    ExpectSameSigns(*sim, *other);
    EXPECT_TRUE(other->player.spawned);
    EXPECT_TRUE(other->player.rocketBoots);
    EXPECT_EQ(other->player.element, PT_DUST);
    // The player record is made anew for this field: spawnId must name the slot that SPAWN got
    // here, which need not be its slot in the source.
    EXPECT_EQ(other->player.spawnId, SlotAt(*other, 400, 300, PT_SPAWN));
    EXPECT_EQ(other->Internals().fighterCount, 2);
    EXPECT_TRUE(other->fighters[0].spawned && other->fighters[1].spawned);
    EXPECT_TRUE(other->fighters[1].fan);
    EXPECT_FALSE(other->fighters[0].fan);
    // Free slots have type 0 and are counted as well, which is why the comparison starts at 1.
    std::vector<int> counts(PT_NUM, 0);
    for (int i = 0; i < MAX_PARTICLES; i++)
        counts[other->parts[i].type]++;
    for (int t = 1; t < PT_NUM; t++)
        ASSERT_EQ(other->elementCount[t], counts[t]) << t;
    // The load has to raise these two requests itself, since no frame has run yet.
    EXPECT_TRUE(other->Internals().stackingCheckRequested);
    EXPECT_TRUE(other->Internals().gravityWallsChanged);
    int dust = SlotAt(*other, 30, 40, PT_DUST);
    ASSERT_GE(dust, 0);
    // An entry packs slot and type together. No frame runs after the load, so the load itself must
    // have filled the particle map.
    EXPECT_EQ(other->pmap[40][30], PMAP(dust, PT_DUST));
}

TEST_F(SimulationSave, RectangleLandsAtTheCellAlignedOffset)
{
    sim->CreatePart(-1, 30, 32, PT_DUST);
    sim->CreatePart(-1, 40, 39, PT_METL);
    sim->CreatePart(-1, 60, 30, PT_WATR); // right of the rectangle
    sim->wallMap[6][7] = WL_WALL;          // pixels 28..31, 24..27
    sim->signs.emplace_back(String("in"), 25, 30, 0);
    sim->signs.emplace_back(String("out"), 80, 30, 0);
    // x from 21 to 41 covers cells 5 to 10 and y from 22 to 39 covers cells 5 to 9, so the save's
    // origin is pixel (20, 20) and not the corner that was given.
    std::unique_ptr<GameSave> save = Build(*sim, 41, 39, 21, 22); // corners in either order
    ASSERT_EQ(save->blockWidth, 6);  // cells 5..10
    ASSERT_EQ(save->blockHeight, 5); // cells 5..9
    std::unique_ptr<GameSave> same = Build(*sim, 21, 22, 41, 39);
    EXPECT_EQ(same->particleCount, save->particleCount);
    EXPECT_EQ(same->wallMap, save->wallMap);
    ASSERT_EQ(save->particleCount, 2);
    EXPECT_EQ(save->particles[0].x, 10.0f); // 30 - 20
    EXPECT_EQ(save->particles[0].y, 12.0f);
    ASSERT_EQ(save->signs.size(), 1u);
    EXPECT_EQ(save->signs[0].x, 5);

    struct Case
    {
        // The offset is rounded to whole cells as (v + 2) / 4 * 4, dividing toward zero: 5 gives 7
        // / 4 = 1 and so 4, 6 gives 8, -5 gives -3 / 4 = 0, and -9 gives -7 / 4 = -1 and so -4.
        int x, y;     // offset given
        int dx, dy;   // pixel shift expected
    } cases[] = {{0, 0, 0, 0}, {5, 6, 4, 8}, {-5, -6, 0, -4}, {102, 201, 104, 200}, {-9, -9, -4, -4}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // Without this the particles and signs of the case before would still be counted.
        other->Clear();
        ASSERT_EQ(other->LoadFromSave(c.x, c.y, save.get(), false), 0);
        EXPECT_GE(SlotAt(*other, 10.0f + c.dx, 12.0f + c.dy, PT_DUST), 0);
        EXPECT_GE(SlotAt(*other, 20.0f + c.dx, 19.0f + c.dy, PT_METL), 0);
        EXPECT_EQ(LiveCount(*other), 2);
        // The wall sits at pixel (8, 4) inside the save; the shift is a multiple of the cell size,
        // so the division stays exact.
        EXPECT_EQ(other->wallMap[(4 + c.dy) / CELL][(8 + c.dx) / CELL], WL_WALL); // (28, 24) in the field
        ASSERT_EQ(other->signs.size(), 1u);
        EXPECT_EQ(other->signs[0].x, 5 + c.dx);
        EXPECT_EQ(other->signs[0].y, 10 + c.dy);
    }
}

TEST_F(SimulationSave, SmallestRectangleAndCornersOutsideTheField)
{
    sim->CreatePart(-3, 0, 0, PT_DMND);
    sim->CreatePart(-3, 1, 0, PT_DMND);
    // A single pixel gives a save of one whole cell, yet the diamond at (1, 0) in that same cell
    // is left out: the size goes by cells, but particles are picked by pixel.
    std::unique_ptr<GameSave> save = Build(*sim, 0, 0, 0, 0);
    EXPECT_EQ(save->blockWidth, 1);
    EXPECT_EQ(save->blockHeight, 1);
    EXPECT_EQ(save->particleCount, 1);
    // Corners beyond the field are cut to it.
    std::unique_ptr<GameSave> wide = Build(*sim, -1000, -1000, 100000, 100000);
    EXPECT_EQ(wide->blockWidth, CELL_COLUMNS);
    EXPECT_EQ(wide->blockHeight, CELL_ROWS);
    EXPECT_EQ(wide->particleCount, 2);
}

TEST_F(SimulationSave, WhatFallsOutsideTheFieldIsDropped)
{
    FillBusyField(*sim);
    std::unique_ptr<GameSave> save(sim->BuildSaveWhole(true));
    struct Case
    {
        // The first three offsets leave part of the save inside the field. The others are so large
        // that nothing can land, and the int limits test the arithmetic on the offset itself.
        int x, y;
    } cases[] = {{400, 0}, {-400, -200}, {0, 300}, {1 << 30, -(1 << 30)}, {std::numeric_limits<int>::max(), 0},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        other->Clear();
        ASSERT_EQ(other->LoadFromSave(c.x, c.y, save.get(), true), 0);
        // Repeats the loader's rounding in 64 bits, because adding 2 to the largest int would
        // overflow. -400 becomes -398 / 4 * 4 = -396.
        long long sx = (c.x + 2LL) / CELL * CELL, sy = (c.y + 2LL) / CELL * CELL;
        int expected = 0;
        for (int n = 0; n < save->particleCount; n++)
        {
            const Particle &p = save->particles[n];
            // The pixel is the rounded position truncated toward zero.
            float rx = (p.x + float(sx)) + 0.5f, ry = (p.y + float(sy)) + 0.5f;
            // The lower bound is -1 and not 0 because truncation moves values between -1 and 0 to
            // pixel 0: a particle shifted to -1 becomes -0.5 after rounding and still loads.
            expected += (rx > -1.0f && rx < float(XRES) && ry > -1.0f && ry < float(YRES)) ? 1 : 0;
        }
        EXPECT_EQ(LiveCount(*other), expected);
        for (int i = 0; i < MAX_PARTICLES; i++)
        {
            int px, py;
            if (other->parts[i].type)
            {
                // A particle that was loaded but has no pixel in the field would be found here,
                // even if the count happened to be right.
                ASSERT_TRUE(Simulation::PixelOf(other->parts[i], px, py)) << i;
            }
        }
        for (const Sign &sign : other->signs)
            EXPECT_TRUE(Simulation::InField(sign.x, sign.y));
    }
}

TEST_F(SimulationSave, PaletteAndHeldElementIdsAreTranslated)
{
    // The save is written by hand, with particles put straight into its list. Ids from 200 up get
    // their meaning from the palette, and the low 8 bits of a packed value are the id.
    GameSave save(10, 10);
    save.pmapbits = 8;
    // Each entry pairs an identifier with the id the save uses for it. The two METL ids are
    // unusable, since 0 marks a free slot and 900 does not fit in 8 bits, and must not upset the
    // other entries.
    save.palette = {{"DEFAULT_PT_WATR", 200}, {"DEFAULT_PT_NOSUCH", PT_DUST}, {"MOD_PT_UNKNOWN", 202},
        {"DEFAULT_PT_OIL", 201}, {"DEFAULT_PT_CLNE", 203}, {"DEFAULT_PT_STOR", 204}, {"DEFAULT_PT_CONV", 205},
        {"DEFAULT_PT_VIRS", 206}, {"DEFAULT_PT_METL", 0}, {"DEFAULT_PT_METL", 900}};
    // Returns a reference to the stored particle, so the caller can set one more member on the
    // same line.
    auto add = [&save](int type, float x, float y) -> Particle & {
        Particle &p = save.particles[save.particleCount++] = MakeParticle(type, x, y);
        return p;
    };
    add(200, 1, 1);                          // WATR under another id
    add(PT_DUST, 2, 1);                      // unknown built-in name: keeps its id
    add(202, 3, 1);                          // unknown identifier: nothing
    add(203, 4, 1).ctype = 201;              // CLNE of OIL
    add(204, 5, 1).tmp = 201 | (3 << 8);     // STOR holding OIL, with data above the 8 id bits
    // The shift is done on an unsigned value and cast back, which puts the bits of -2 above the id
    // without shifting a negative number.
    add(205, 6, 1).ctype = 200 | int(unsigned(-2) << 8); // CONV to WATR, negative data above
    add(206, 7, 1).tmp2 = 200;               // VIRS that was WATR
    sim->CreatePart(-1, 3, 1, PT_GOLD);      // where the unknown particle lands

    ASSERT_EQ(sim->LoadFromSaveAtOrigin(&save, false), 0);
    EXPECT_GE(SlotAt(*sim, 1, 1, PT_WATR), 0);
    EXPECT_GE(SlotAt(*sim, 2, 1, PT_DUST), 0);
    // The place is cleared even though the unknown particle never appears there.
    EXPECT_EQ(LiveCount(*sim, PT_GOLD), 0);
    int clne = SlotAt(*sim, 4, 1, PT_CLNE);
    ASSERT_GE(clne, 0);
    EXPECT_EQ(sim->parts[clne].ctype, PT_OIL);
    int stor = SlotAt(*sim, 5, 1, PT_STOR);
    ASSERT_GE(stor, 0);
    // The id and the number above it are handled apart: 201 | (3 << 8) is 969 in the save and
    // arrives as OIL with the 3 moved above PMAPBITS.
    EXPECT_EQ(sim->parts[stor].tmp, PT_OIL | (3 << PMAPBITS));
    int conv = SlotAt(*sim, 6, 1, PT_CONV);
    ASSERT_GE(conv, 0);
    EXPECT_EQ(sim->parts[conv].ctype, int(unsigned(-2) << PMAPBITS) | PT_WATR);
    int virs = SlotAt(*sim, 7, 1, PT_VIRS);
    ASSERT_GE(virs, 0);
    EXPECT_EQ(sim->parts[virs].tmp2, PT_WATR);
    // Seven particles were in the save. The one with the unknown identifier is missing, and the
    // gold it displaced is gone too.
    EXPECT_EQ(LiveCount(*sim), 6);
}

TEST_F(SimulationSave, SingletonsAndStickmanRulesByVersion)
{
    GameSave save(20, 20);
    // Two SPAWNs in one save: the field keeps the first, at (5, 5), and drops the second.
    save.particles[save.particleCount++] = MakeParticle(PT_SPAWN, 5, 5);
    save.particles[save.particleCount++] = MakeParticle(PT_SPAWN, 9, 5);
    Particle stkm = MakeParticle(PT_STKM, 10, 10);
    stkm.ctype = 256;
    save.particles[save.particleCount++] = stkm;
    Particle figh = MakeParticle(PT_FIGH, 20, 10);
    figh.ctype = 236;
    // This is the fighter's record number in the save, and rocketBootsFigh refers to it. The
    // loader must compare it with that list before it gives the fighter record 0 of this field, or
    // the boots are lost.
    figh.tmp = 7;
    save.particles[save.particleCount++] = figh;
    save.stkm.rocketBootsFigh = {7};

    ASSERT_EQ(sim->LoadFromSaveAtOrigin(&save, false), 0);
    EXPECT_EQ(LiveCount(*sim, PT_SPAWN), 1);
    EXPECT_EQ(sim->player.spawnId, SlotAt(*sim, 5, 5, PT_SPAWN));
    int s = SlotAt(*sim, 10, 10, PT_STKM);
    ASSERT_GE(s, 0);
    EXPECT_TRUE(sim->player.spawned);
    EXPECT_TRUE(sim->player.fan); // a save built in memory counts as version 0
    EXPECT_EQ(sim->parts[s].ctype, 256);
    int f = SlotAt(*sim, 20, 10, PT_FIGH);
    ASSERT_GE(f, 0);
    EXPECT_EQ(sim->parts[f].tmp, 0);
    // Under version 0 the fighter's 236 becomes its fan flag and is cleared from ctype. The
    // player's 256 also gives a fan but stays in ctype.
    EXPECT_EQ(sim->parts[f].ctype, 0);
    EXPECT_TRUE(sim->fighters[0].fan);
    EXPECT_TRUE(sim->fighters[0].rocketBoots);
    EXPECT_EQ(sim->Internals().fighterCount, 1);

    // Loaded again: the stickman and the SPAWN exist already; a second fighter takes the next record.
    save.saveMajorVersion = 93;
    // With version 93 the 236 stays in ctype and gives no fan. The offset moves the fighter to x =
    // 20 + 40 = 60, clear of the one loaded before.
    ASSERT_EQ(sim->LoadFromSave(40, 0, &save, false), 0);
    EXPECT_EQ(LiveCount(*sim, PT_SPAWN), 1);
    EXPECT_EQ(LiveCount(*sim, PT_STKM), 1);
    f = SlotAt(*sim, 60, 10, PT_FIGH);
    ASSERT_GE(f, 0);
    EXPECT_EQ(sim->parts[f].tmp, 1);
    EXPECT_EQ(sim->parts[f].ctype, 236);
    EXPECT_FALSE(sim->fighters[1].fan);
    EXPECT_EQ(sim->Internals().fighterCount, 2);
}

TEST_F(SimulationSave, SoapChainsFollowTheirParticles)
{
    int a = sim->CreatePart(-1, 100, 100, PT_SOAP);
    int b = sim->CreatePart(-1, 101, 100, PT_SOAP);
    int c = sim->CreatePart(-1, 140, 100, PT_SOAP);
    LinkSoap(*sim, a, b);
    LinkSoap(*sim, b, c);
    // The rectangle cuts the chain after b.
    std::unique_ptr<GameSave> save = Build(*sim, 96, 96, 111, 111);
    ASSERT_EQ(save->particleCount, 2);
    // Inside a save the links are positions in its own particle list: a is 0 and b is 1. The link
    // from b to c leads out of the rectangle, so its bit is cleared and tmp is set to 0.
    const Particle &sa = save->particles[0];
    const Particle &sb = save->particles[1];
    EXPECT_EQ(sa.ctype & 2, 2);
    EXPECT_EQ(sa.tmp, 1);
    EXPECT_EQ(sb.ctype & 4, 4);
    EXPECT_EQ(sb.tmp2, 0);
    EXPECT_EQ(sb.ctype & 2, 0);
    EXPECT_EQ(sb.tmp, 0);

    // Loaded where slots 0 and 1 are taken: the links name the new slots.
    other->CreatePart(-1, 300, 300, PT_DUST);
    other->CreatePart(-1, 301, 300, PT_DUST);
    ASSERT_EQ(other->LoadFromSave(200, 200, save.get(), false), 0);
    int na = SlotAt(*other, 204, 204, PT_SOAP); // 100 - 96 + 200
    int nb = SlotAt(*other, 205, 204, PT_SOAP);
    // The dust holds slots 0 and 1, so links copied unchanged from the save would point at dust
    // and fail the checks below.
    ASSERT_GE(na, 2);
    ASSERT_GE(nb, 2);
    EXPECT_EQ(other->parts[na].tmp, nb);
    EXPECT_EQ(other->parts[nb].tmp2, na);
    EXPECT_EQ(other->parts[nb].ctype & 2, 0);
}

// A save loaded into another field (a thumbnail's) must not switch the pipes of this one.
TEST_F(SimulationSave, LoadingRaisesOnlyTheLoadingFieldsPipeRequests)
{
    ASSERT_GE(sim->CreatePart(-1, 100, 100, PT_PPIP), 0);
    std::unique_ptr<GameSave> save(sim->BuildSaveWhole(false));
    // Creating the pipe or building the save may have raised the flag already. Clearing it makes
    // sure that a true value later comes from the load into the other field.
    sim->Internals().pipeRequestsPending = false;
    ASSERT_EQ(other->LoadFromSaveAtOrigin(save.get(), false), 0);
    EXPECT_TRUE(other->Internals().pipeRequestsPending);
    EXPECT_FALSE(sim->Internals().pipeRequestsPending);
}

TEST_F(SimulationSave, SignsAreLimitedToSixteen)
{
    for (int k = 0; k < 20; k++)
        sim->signs.emplace_back(k == 3 ? String() : String("s"), 10 + k, 10, 0);
    std::unique_ptr<GameSave> save(sim->BuildSaveWhole(false));
    EXPECT_EQ(save->signs.size(), 15u); // the first 16, less the empty one
    // Brings the save back to 16 signs, so together with the one already in the field there is one
    // too many.
    save->signs.emplace_back(String("a"), 1, 1, 0);
    other->signs.emplace_back(String("mine"), 5, 5, 0);
    ASSERT_EQ(other->LoadFromSaveAtOrigin(save.get(), false), 0);
    // The field's own sign keeps its place at the front, and 15 from the save fill the rest.
    ASSERT_EQ(other->signs.size(), size_t(MAX_SIGNS));
    EXPECT_EQ(other->signs[0].text, String("mine"));
    EXPECT_EQ(other->signs[15].text, String("s")); // "a" would be the 17th
}

TEST_F(SimulationSave, AirIsOnlyMovedWhenAsked)
{
    FillBusyField(*sim);
    std::unique_ptr<GameSave> bare(sim->BuildSaveWhole(false));
    EXPECT_FALSE(bare->hasPressureData);
    EXPECT_FALSE(bare->hasAmbientHeatData);
    std::unique_ptr<GameSave> full(sim->BuildSaveWhole(true));
    // The source has a pressure of 0 and an ambient heat of 373.15 in this cell, so 9 and 1000
    // tell a value left alone from one written over.
    other->pressure[50][50] = 9.0f;
    other->ambientHeat[50][50] = 1000.0f;
    // The save does hold air here, so it is the argument of the load that decides, not the
    // contents of the save.
    ASSERT_EQ(other->LoadFromSaveAtOrigin(full.get(), false), 0);
    EXPECT_EQ(other->pressure[50][50], 9.0f);
    EXPECT_EQ(other->ambientHeat[50][50], 1000.0f);
    ASSERT_EQ(other->LoadFromSaveAtOrigin(full.get(), true), 0);
    EXPECT_EQ(other->pressure[50][50], sim->pressure[50][50]);
    EXPECT_EQ(other->ambientHeat[50][50], sim->ambientHeat[50][50]);
}

TEST_F(SimulationSave, OptionsAreCopiedIntoTheSave)
{
    sim->gravityMode = 2;
    sim->air->airMode = 3;
    sim->edgeMode = 1;
    sim->legacyHeat = 1;
    sim->waterEqualisation = 1;
    sim->ambientHeatEnabled = 1;
    std::unique_ptr<GameSave> save(sim->BuildSaveWhole(false));
    EXPECT_EQ(save->gravityMode, 2);
    EXPECT_EQ(save->airMode, 3);
    EXPECT_EQ(save->edgeMode, 1);
    EXPECT_TRUE(save->legacyEnable);
    EXPECT_TRUE(save->waterEEnabled);
    EXPECT_TRUE(save->aheatEnable);
    EXPECT_FALSE(save->gravityEnable);
    EXPECT_FALSE(save->paused);
    // A null save must be tolerated.
    sim->SaveOptions(nullptr);
}

// Loading over particles removes them as a removal does: nothing keeps referring to them.
TEST_F(SimulationSave, LoadedParticlesReplaceOccupantsWithTheirBookkeeping)
{
    ASSERT_GE(sim->CreatePart(-1, 100, 100, PT_STKM), 0);
    int spawn = SlotAt(*sim, 100, 100, PT_SPAWN);
    ASSERT_GE(spawn, 0);
    sim->parts[spawn].y = 110.0f; // the stickman walked off its spawn point
    ASSERT_GE(sim->CreatePart(-1, 120, 100, PT_FIGH), 0);
    int nbhl = sim->CreatePart(-1, 140, 100, PT_NBHL);
    ASSERT_GE(nbhl, 0);
    int s1 = sim->CreatePart(-1, 160, 100, PT_SOAP);
    ASSERT_GE(s1, 0);
    int s2 = sim->CreatePart(-1, 161, 100, PT_SOAP);
    ASSERT_GE(s2, 0);
    int s3 = sim->CreatePart(-1, 162, 100, PT_SOAP);
    ASSERT_GE(s3, 0);
    LinkSoap(*sim, s1, s2);
    LinkSoap(*sim, s2, s3);
    // The SPAWN was moved by writing its y directly, so the maps have to be rebuilt before the
    // load looks up who occupies (100, 100). The black hole check below also reads a map filled
    // here.
    sim->RebuildParticleMaps(false);
    ASSERT_EQ(sim->Internals().blackHoleMap[100][140], 1);
    ASSERT_EQ(sim->Internals().fighterCount, 1);
    int before = LiveCount(*sim);

    GameSave save(CELL_COLUMNS, CELL_ROWS);
    // One diamond each lands on the stickman, the fighter, the black hole and the middle SOAP of
    // the chain.
    for (float x : {100.0f, 120.0f, 140.0f, 161.0f})
        save.particles[save.particleCount++] = MakeParticle(PT_DMND, x, 100);
    // Two particles of the save stacked on one occupied pixel both load.
    save.particles[save.particleCount++] = MakeParticle(PT_METL, 161, 100);
    ASSERT_EQ(sim->LoadFromSaveAtOrigin(&save, false), 0);

    EXPECT_EQ(LiveCount(*sim), before - 4 + 5); // STKM, FIGH, NBHL and one SOAP replaced; five loaded
    EXPECT_EQ(LiveCount(*sim, PT_STKM), 0);
    EXPECT_FALSE(sim->player.spawned);
    // The SPAWN stood 10 pixels lower, so it survives although its stickman was replaced.
    EXPECT_EQ(sim->parts[spawn].type, PT_SPAWN);
    EXPECT_FALSE(sim->fighters[0].spawned);
    EXPECT_EQ(sim->Internals().fighterCount, 0);
    EXPECT_EQ(sim->parts[nbhl].type, PT_DMND);
    EXPECT_EQ(sim->Internals().blackHoleMap[100][140], 0);
    // The middle SOAP is gone, so the neighbours on both sides must lose the link bit that pointed
    // to it. A bit left set would lead to a slot that now holds something else.
    EXPECT_EQ(sim->parts[s1].ctype & 2, 0);
    EXPECT_EQ(sim->parts[s3].ctype & 4, 0);
    EXPECT_EQ(LiveCount(*sim, PT_METL), 1);
    EXPECT_EQ(sim->elementCount[PT_SOAP], 2);
    EXPECT_EQ(sim->elementCount[PT_DMND], 4);
    // The player can be placed again, as can a fighter.
    EXPECT_GE(sim->CreatePart(-1, 300, 300, PT_STKM), 0);
    EXPECT_GE(sim->CreatePart(-1, 320, 300, PT_FIGH), 0);
    EXPECT_EQ(sim->Internals().fighterCount, 1);
}

TEST_F(SimulationSave, SnapshotRestoresTheFieldExactly)
{
    FillBusyField(*sim);
    // These values live outside the particle list and need their own copies in the snapshot.
    sim->elecMap[10][10] = 5;
    sim->wirelessChannels[12][0] = 1;
    sim->Internals().portalParticles[4][2][3] = MakeParticle(PT_DUST, 9, 9);
    sim->fighters[0].rocketBoots = 1;
    std::unique_ptr<Snapshot> snap(sim->TakeSnapshot());
    EXPECT_TRUE(snap->authors.isNull());
    // Particles are held up to the last active slot and not for all MAX_PARTICLES, which helps to
    // keep the size below the limit checked next.
    EXPECT_EQ(snap->particles.size(), size_t(sim->lastActiveIndex + 1));
    EXPECT_EQ(snap->stickmen.size(), size_t(MAX_FIGHTERS + 2));
    // Only the one portal channel in use is held.
    EXPECT_EQ(snap->portalParticles.AllocatedChannels(), 1);
    EXPECT_LT(snap->MemoryBytes(), size_t(4) << 20);

    // Separate copies from before the changes, so the restored field is compared with the original
    // state and not with the snapshot.
    std::vector<Particle> parts(sim->parts, sim->parts + MAX_PARTICLES);
    std::vector<Sign> signs = sim->signs;
    Stickman player = sim->player, fighter1 = sim->fighters[1];
    std::vector<unsigned char> walls(&sim->wallMap[0][0], &sim->wallMap[0][0] + NCELL);
    std::vector<float> press(&sim->pressure[0][0], &sim->pressure[0][0] + NCELL);
    std::vector<float> heat(&sim->ambientHeat[0][0], &sim->ambientHeat[0][0] + NCELL);
    std::vector<float> grav(sim->gravityX, sim->gravityX + NCELL);

    // Change everything the snapshot covers.
    for (int i = 0; i < 400; i++)
        sim->KillPart(i * 7);
    // These are 590 grains after at most 400 removals, so some take slots that were free when the
    // snapshot was made. The restore has to empty those again.
    for (int x = 10; x < 600; x++)
        sim->CreatePart(-1, x, 350, PT_SAND);
    sim->wallMap[30][30] = WL_WALL;
    sim->elecMap[10][10] = 0;
    sim->fanVelocityX[72][12] = 100.0f;
    sim->pressure[3][3] = 77.0f;
    sim->ambientHeat[4][4] = 1.0f;
    sim->gravityX[5] = 12.0f;
    sim->signs.clear();
    sim->player.rocketBoots = 0;
    sim->fighters[1].fan = 0;
    sim->wirelessChannels[12][0] = 0;
    sim->Internals().portalParticles[4][2][3].type = 0;
    // Channel 700 is first used after the snapshot. After the restore Peek must give null for it,
    // so merely copying back the saved channels is not enough.
    sim->Internals().portalParticles[700][0][0] = MakeParticle(PT_WATR, 1, 1);

    sim->RestoreSnapshot(*snap);
    // Runs over all slots, so a grain of sand left beyond the snapshot's last particle is found as
    // well. A free slot is compared by its type alone.
    for (int i = 0; i < MAX_PARTICLES; i++)
    {
        ASSERT_EQ(sim->parts[i].type, parts[i].type) << i;
        if (parts[i].type)
        {
            ASSERT_EQ(WordsOf(sim->parts[i]), WordsOf(parts[i])) << i;
        }
    }
    EXPECT_EQ(std::vector<unsigned char>(&sim->wallMap[0][0], &sim->wallMap[0][0] + NCELL), walls);
    EXPECT_EQ(std::vector<float>(&sim->pressure[0][0], &sim->pressure[0][0] + NCELL), press);
    EXPECT_EQ(std::vector<float>(&sim->ambientHeat[0][0], &sim->ambientHeat[0][0] + NCELL), heat);
    EXPECT_EQ(sim->elecMap[10][10], 5);
    EXPECT_EQ(sim->fanVelocityX[72][12], 3.0f);
    EXPECT_EQ(sim->wirelessChannels[12][0], 1);
    EXPECT_EQ(sim->Internals().portalParticles[4][2][3].type, PT_DUST);
    EXPECT_EQ(sim->Internals().portalParticles.Peek(700), nullptr);
    ExpectSameStickman(sim->player, player);
    ExpectSameStickman(sim->fighters[1], fighter1);
    ASSERT_EQ(sim->signs.size(), signs.size());
    EXPECT_EQ(sim->signs[1].text, signs[1].text);
    // Newtonian gravity is off: its grids are left as they are.
    EXPECT_EQ(sim->gravityX[5], 12.0f);
    // The restore asks for a new count of the elements through this flag.
    EXPECT_TRUE(sim->Internals().elementRecount);
    int dust = SlotAt(*sim, 30, 40, PT_DUST);
    ASSERT_GE(dust, 0);
    EXPECT_EQ(sim->pmap[40][30], PMAP(dust, PT_DUST));
    // The sand drawn here after the snapshot must be gone from the map as well as from the
    // particle list.
    EXPECT_EQ(sim->pmap[350][300], 0);
}

// What no snapshot holds is derived from the restored particles.
TEST_F(SimulationSave, RestoringRebuildsBlackHolesAndFighterCount)
{
    int nbhl = sim->CreatePart(-1, 50, 50, PT_NBHL);
    ASSERT_GE(nbhl, 0);
    ASSERT_GE(sim->CreatePart(-1, 60, 50, PT_FIGH), 0);
    ASSERT_GE(sim->CreatePart(-1, 70, 50, PT_FIGH), 0);
    std::unique_ptr<Snapshot> full(sim->TakeSnapshot());
    sim->Clear();
    std::unique_ptr<Snapshot> empty(sim->TakeSnapshot());

    // The field is empty at this point, so the black hole and the fighter count can come only from
    // the snapshot's particles. The black hole also returns to its old slot.
    sim->RestoreSnapshot(*full);
    EXPECT_EQ(sim->parts[nbhl].type, PT_NBHL);
    EXPECT_EQ(sim->Internals().blackHoleMap[50][50], 1);
    EXPECT_EQ(sim->Internals().fighterCount, 2);

    // Undo past the drawing: no black hole swallows, no fighter is counted, the player can be placed while
    // paused.
    ASSERT_GE(sim->CreatePart(-1, 200, 200, PT_STKM), 0);
    // No frame runs between the restore and the checks below, so RestoreSnapshot must rebuild
    // these values itself.
    sim->paused = 1;
    sim->RestoreSnapshot(*empty);
    EXPECT_EQ(sim->Internals().blackHoleMap[50][50], 0);
    EXPECT_EQ(sim->Internals().fighterCount, 0);
    EXPECT_EQ(LiveCount(*sim), 0);
    // This succeeds only if the stickman placed before the restore no longer counts as present.
    EXPECT_GE(sim->CreatePart(-1, 200, 200, PT_STKM), 0);
    EXPECT_GE(sim->CreatePart(-1, 60, 50, PT_FIGH), 0);
    EXPECT_EQ(sim->Internals().fighterCount, 1);
}

TEST_F(SimulationSave, HostileSaveContentsLoadWithoutHarm)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameSave save(CELL_COLUMNS, CELL_ROWS);
    // An int has 32 bits, so 40 of them cannot be the id.
    save.pmapbits = 40;
    save.palette = {{"DEFAULT_PT_WATR", -5}, {"DEFAULT_PT_WATR", 100000}, {"", 7}};
    auto add = [&save](int type, float x, float y) -> Particle & {
        return save.particles[save.particleCount++] = MakeParticle(type, x, y);
    };
    add(PT_DUST, nan, 10);
    add(PT_DUST, 10, nan);
    add(PT_DUST, inf, 10);
    add(PT_DUST, -inf, -inf);
    add(PT_DUST, 1e30f, 10);
    add(PT_DUST, -1.6f, 10); // -1.1 after rounding: outside
    // Rounding gives (611.9, 383.9), which truncates to pixel (611, 383). Of the seven DUST
    // particles this is the one that loads.
    add(PT_DUST, 611.4f, 383.4f);
    add(600, 20, 20);
    add(-1, 21, 20);
    add(PT_GOLD, 22, 20);  // disabled in this field
    add(PT_CLNE, 23, 20).ctype = 70000;
    add(PT_STOR, 24, 20).tmp = -12345;
    add(PT_STOR, 25, 20).tmp = std::numeric_limits<int>::min();
    add(PT_CONV, 26, 20).ctype = std::numeric_limits<int>::min();
    add(PT_VIRS, 27, 20).tmp2 = -1;
    add(PT_FIGH, 28, 20).tmp = 5000;
    Particle &soap = add(PT_SOAP, 29, 20);
    // 6 sets both link bits, while tmp and tmp2 hold positions far outside the save's list.
    soap.ctype = 6;
    soap.tmp = 1 << 30;
    soap.tmp2 = -7;
    save.wallMap[10][10] = 200; // no such wall type
    save.wallMap[11][10] = WL_WALL;
    save.signs.emplace_back(String("far"), std::numeric_limits<int>::max(), 5, 0);
    save.signs.emplace_back(String("near"), 5, 5, 77);
    sim->elements[PT_GOLD].Enabled = 0;
    // With no free record the fighter cannot be given one, so it must not appear in the field at
    // all.
    for (Stickman &f : sim->fighters)
        f.spawned = 1; // every fighter record taken

    ASSERT_EQ(sim->LoadFromSave(0, 0, &save, true), 0);
    EXPECT_EQ(LiveCount(*sim, PT_DUST), 1);
    EXPECT_GE(SlotAt(*sim, 611.4f, 383.4f, PT_DUST), 0);
    EXPECT_EQ(LiveCount(*sim, PT_GOLD), 0);
    EXPECT_EQ(LiveCount(*sim, PT_FIGH), 0);
    int clne = SlotAt(*sim, 23, 20, PT_CLNE);
    ASSERT_GE(clne, 0);
    EXPECT_EQ(sim->parts[clne].ctype, 70000); // no element id: kept, never used as one
    int stor = SlotAt(*sim, 24, 20, PT_STOR);
    ASSERT_GE(stor, 0);
    // The impossible id width is read as 8 bits: -12345 is -49 above the id bits and 199 below.
    EXPECT_EQ(sim->parts[stor].tmp, int(unsigned(-49) << PMAPBITS) | 199);
    int s = SlotAt(*sim, 29, 20, PT_SOAP);
    ASSERT_GE(s, 0);
    // Were the bits kept, the SOAP would go on following the nonsense numbers in tmp and tmp2 as
    // slots.
    EXPECT_EQ(sim->parts[s].ctype & 6, 0); // links to nothing loaded are cut
    EXPECT_EQ(sim->wallMap[10][10], 0);
    EXPECT_EQ(sim->wallMap[11][10], WL_WALL);
    // The far sign lies outside the field and is dropped. The near one loads although its
    // justification is 77.
    ASSERT_EQ(sim->signs.size(), 1u);
    EXPECT_EQ(sim->signs[0].text, String("near"));
    // The field runs on with what was loaded.
    for (int frame = 0; frame < 5; frame++)
    {
        // A frame is these three calls in this order, with the update covering the whole particle
        // list.
        sim->BeginFrame();
        sim->UpdateParticleRange(0, MAX_PARTICLES);
        sim->EndFrame();
    }
    // The empty records of the next save all name (0, 0). With a diamond there, a load that
    // cleared the place for them would lower the live count.
    ASSERT_GE(sim->CreatePart(-3, 0, 0, PT_DMND), 0);
    int live = LiveCount(*sim);

    // A save whose counts and grids disagree with each other.
    GameSave odd(4, 4);
    // The stated size no longer matches the 4 by 4 grids, the particle count is far beyond the
    // list, and the pressure flag is set over an empty grid. The loader must limit itself to what
    // the save holds, and it still returns 0.
    odd.blockWidth = 100;
    odd.blockHeight = -3;
    odd.particleCount = 1 << 30;
    odd.hasPressureData = true;
    odd.pressureMap = GameSaveGrid<float>();
    EXPECT_EQ(sim->LoadFromSave(0, 0, &odd, true), 0);
    EXPECT_EQ(LiveCount(*sim), live); // its empty records at (0, 0) remove nothing

    // With no save at all the load is refused, which differs from the odd save above, where it
    // goes ahead and adds nothing.
    EXPECT_EQ(sim->LoadFromSave(0, 0, nullptr, true), 1);
    // Kept bytes that do not parse: refused, the field unchanged.
    GameSave broken(2, 2);
    broken.particles[broken.particleCount++] = MakeParticle(PT_DUST, 1, 1);
    // With expanded false the load must first parse the kept bytes. That fails, so the particle
    // already in the list must not reach the field either.
    broken.keepsSourceBytes = true;
    broken.expanded = false;
    broken.sourceBytes = {'n', 'o', 'p', 'e'};
    EXPECT_EQ(sim->LoadFromSave(100, 100, &broken, true), 1);
    EXPECT_EQ(LiveCount(*sim), live);
}

// Through the file format and back: the palette and the id bits the builder writes are what the reader and
// the loader expect. The format keeps temperatures to the degree, velocities, fans and air coarsely.
TEST_F(SimulationSave, SerialisedSaveLoadsTheSameField)
{
    FillBusyField(*sim);
    std::unique_ptr<GameSave> save(sim->BuildSaveWhole(true));
    std::vector<char> bytes = save->Serialise();
    ASSERT_FALSE(bytes.empty());
    GameSave read(bytes);
    ASSERT_EQ(other->LoadFromSaveAtOrigin(&read, true), 0);
    // These three members change in the file format, so they are blanked before the comparison.
    // The hot STNE gets its own temperature check further down.
    static const int quantisedWords[] = {IndexOfField("temp"), IndexOfField("vx"), IndexOfField("vy")};
    auto Quantised = [](std::vector<Words> all) {
        for (Words &w : all)
            for (int k : quantisedWords)
                w[k] = 0;
        // Blanking words can change the order, so the list is sorted a second time; otherwise
        // equal fields could compare as different.
        std::sort(all.begin(), all.end());
        return all;
    };
    EXPECT_EQ(Quantised(ParticleMultiset(*other)), Quantised(ParticleMultiset(*sim)));
    int hot = SlotAt(*other, 308, 250, PT_STNE);
    ASSERT_GE(hot, 0);
    EXPECT_NEAR(other->parts[hot].temp, 5000.0f, 1.0f);
    // Wall types are kept exactly, so the arrays match byte for byte, while the fan and pressure
    // checks below allow a tolerance.
    EXPECT_EQ(std::memcmp(other->wallMap, sim->wallMap, sizeof(sim->wallMap)), 0);
    EXPECT_NEAR(other->fanVelocityY[72][12], sim->fanVelocityY[72][12], 0.05f);
    EXPECT_NEAR(other->pressure[20][30], sim->pressure[20][30], 0.5f);
    ExpectSameSigns(*sim, *other);
    EXPECT_TRUE(other->player.rocketBoots);
    EXPECT_TRUE(other->fighters[1].fan);
}
