// Fireworks: launch against gravity (or in a random direction without it), flight and the ember burst.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "sim/elements/ElectricityTestSupport.h"
#include "records/FireworkColours.h"

namespace
{
// Packs the three bytes of entry k, red first, into 0xRRGGBB: FF, 00, FF become 0xFF00FF. There is
// no range check, so k must stay within 0 to 199.
unsigned TableEntry(int k)
{
    return unsigned(FireworkColourTable[size_t(k) * 3]) << 16 | unsigned(FireworkColourTable[size_t(k) * 3 + 1]) << 8 |
           FireworkColourTable[size_t(k) * 3 + 2];
}

bool InTable(unsigned colour)
{
    for (int k = 0; k < 200; k++)
        if (TableEntry(k) == colour)
            return true;
    return false;
}

// The length of the velocity is what can be checked when a launch goes in a random direction.
float Speed(const Particle &p)
{
    return std::sqrt(p.vx * p.vx + p.vy * p.vy);
}

// The embers in the field and the set of their colours.
std::set<int> EmberColours(FieldArt &field)
{
    // The set drops duplicates, so a size of 1 means that all embers share one colour and a size
    // of 0 that there are none.
    std::set<int> colours;
    for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
        if (field.Sim().parts[k].type == PT_EMBR)
            colours.insert(field.Sim().parts[k].ctype);
    return colours;
}
}

TEST(FireworkColours, ARainbowThroughTheListedColours)
{
    const unsigned listed[] = {0xFF00FF, 0xD200FF, 0x8700FF, 0x3900FF, 0x0100FF, 0x0030FF, 0x007CFF,
                               0x00C9FF, 0x00FEFF, 0x00FFCC, 0x00FF80, 0x00FF33, 0x00FF00, 0x36FF00,
                               0x82FF00, 0xCFFF00, 0xFFFD00, 0xFFC700, 0xFF7900, 0xFF2E00, 0xFF0000};
    for (int n = 0; n < 20; n++)
    {
        // Neighbouring stretches share their end entry: stretch 0 covers 0 to 10 and stretch 1
        // covers 10 to 20. The last one stops at 199, the end of the table, and so has nine steps
        // instead of ten.
        const int lo = n * 10, hi = n == 19 ? 199 : lo + 10;
        EXPECT_EQ(TableEntry(lo), listed[n]);
        EXPECT_EQ(TableEntry(hi), listed[n + 1]);
        for (int k = lo; k <= hi; k++)
            for (int shift : {16, 8, 0})
            {
                const int from = int(listed[n] >> shift) & 0xFF, to = int(listed[n + 1] >> shift) & 0xFF;
                const int got = int(TableEntry(k) >> shift) & 0xFF;
                // Each channel runs in a straight line between two listed colours, give or take 7.
                // Red falls from 255 to 210 over entries 0 to 10, so entry 5 should be near 232.5
                // and anything from 226 to 239 passes.
                EXPECT_LE(std::abs(got - (from + double(to - from) * (k - lo) / (hi - lo))), 7.0) << "entry " << k;
            }
    }
}

TEST_F(FieldArtTest, LitFireworkRisesAndBurstsInOneColour)
{
    field.Draw(300, 300, {" W ", " F ", "DDD"}, {{'W', PT_FIRW}, {'F', PT_FIRE}, {'D', PT_DMND}});
    const Point start = field.At('W');
    // The index is taken before the first step, because the rocket keeps its slot while its
    // position changes.
    const int rocket = field.IndexAt(start.x, start.y);
    float highest = float(start.y);
    const int frames = field.StepUntil(80, [&] {
        // y grows downwards, so the highest point is the smallest y. It is recorded only while the
        // slot still holds the rocket, since after the burst the slot may hold something else.
        const Particle &p = field.Sim().parts[rocket];
        if (p.type == PT_FIRW)
            highest = std::min(highest, p.y);
        return p.type != PT_FIRW;
    });
    ASSERT_GT(frames, 20) << "the rocket flies 20 to 29 frames";
    EXPECT_LT(highest, float(start.y) - 100.0f) << "it climbed against gravity";
    const std::set<int> colours = EmberColours(field);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_TRUE(InTable(unsigned(*colours.begin())));
    EXPECT_GT(field.Count(PT_EMBR), 0);
    EXPECT_LE(field.Count(PT_EMBR), 40);
}

TEST_F(FieldArtTest, HeatedOldFireworkBurstsInARandomColour)
{
    field.Draw(300, 300, {" K ", "DDD"}, {{'K', Glyph(PT_FWRK).Temp(99999.0f)}, {'D', PT_DMND}});
    const Point start = field.At('K');
    const int rocket = field.IndexAt(start.x, start.y);
    bool flew = false;
    // A heated firework goes off by chance, hence the generous limit of 2000 frames.
    const int frames = field.StepUntil(2000, [&] {
        Particle &p = field.Sim().parts[rocket];
        if (p.type == PT_FWRK && !p.life)
            p.temp = 99999.0f; // kept hot while it waits
        // Once set, flew stays true, so a single frame more than 5 pixels above the start is
        // enough.
        flew = flew || (p.type == PT_FWRK && p.y < float(start.y) - 5.0f);
        return p.type != PT_FWRK;
    });
    ASSERT_GT(frames, 0);
    EXPECT_TRUE(flew);
    const std::set<int> colours = EmberColours(field);
    ASSERT_EQ(colours.size(), 1u);
    // This colour is not looked up in the table as the other firework's is; only a floor of 11 for
    // each channel is required.
    for (int shift : {16, 8, 0})
        EXPECT_GE((*colours.begin() >> shift) & 0xFF, 11);
    EXPECT_LE(field.Count(PT_EMBR), 40);
}

TEST_F(FieldArtTest, VerticalGravityKicksAFireworkStraightUp)
{
    const int w = field.Put(200, 200, PT_FIRW);
    field.Put(201, 201, PT_FIRE);
    EXPECT_EQ(RunUpdate(field, w), 0);
    const Particle &p = field.Sim().parts[w];
    EXPECT_EQ(p.tmp, 1);
    // The range is asserted, not just expected, because the speed below is worked out from this
    // life.
    ASSERT_GE(p.life, 20);
    ASSERT_LE(p.life, 29);
    EXPECT_FLOAT_EQ(p.vx, 0.0f);
    // Up is negative y. A life of 25 gives -0.2 x 45 = -9, so a longer flight also starts faster.
    EXPECT_FLOAT_EQ(p.vy, -0.2f * float(p.life + 20));
}

TEST(FireworkLaunch, WithoutGravityInARandomDirectionNeverANumberless)
{
    struct Case
    {
        const char *what;
        int gravityMode;
        float firwGravity, fwrkGravity;
    } cases[] = {
        {"gravity off", 1, 0.1f, 0.4f},
        {"rockets without weight", 1, 0.0f, 0.0f},
        {"weight no number", 0, std::nanf(""), std::nanf("")},
        {"radial at the centre", 2, 0.1f, 0.4f},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        sim.gravityMode = c.gravityMode;
        sim.elements[PT_FIRW].Gravity = c.firwGravity;
        sim.elements[PT_FWRK].Gravity = c.fwrkGravity;
        const int w = field.Put(XRES / 2, YRES / 2, PT_FIRW);
        field.Put(XRES / 2 + 1, YRES / 2, PT_FIRE);
        RunUpdate(field, w);
        ASSERT_EQ(sim.parts[w].tmp, 1) << c.what;
        EXPECT_FALSE(std::isnan(sim.parts[w].vx) || std::isnan(sim.parts[w].vy)) << c.what;
        // The speed follows the same rule as a straight launch, 8.0 at life 20 and 9.8 at life 29;
        // only the direction is random. The tolerance covers rounding when the two components are
        // combined again.
        EXPECT_NEAR(Speed(sim.parts[w]), 0.2f * float(sim.parts[w].life + 20), 1e-3f) << c.what;

        // A ctype of 1 sets this one off without any heat.
        const int k = field.Put(100, 100, Glyph(PT_FWRK).Ctype(1));
        RunUpdate(field, k);
        ASSERT_GT(sim.parts[k].life, 0) << c.what;
        EXPECT_FALSE(std::isnan(sim.parts[k].vx) || std::isnan(sim.parts[k].vy)) << c.what;
        EXPECT_GT(Speed(sim.parts[k]), 10.0f) << c.what;
        EXPECT_LT(Speed(sim.parts[k]), 20.0f) << c.what;
        // Nothing is checked after these frames. They let the launched rockets move under the
        // altered weights, where a bad velocity could bring the simulation down.
        field.Step(3);
    }
}

TEST_F(FieldArtTest, OldFireworkIsSetOffByHeatWithRoomOrByANeutron)
{
    struct Case
    {
        const char *what;
        float temp;
        int ctype;
        // Heat needs an empty neighbour, while the ctype mark works even when the firework is cool
        // and enclosed.
        bool enclosed, launches;
    } cases[] = {
        {"cool", 300.0f, 0, false, false},
        {"marked, enclosed", 300.0f, 1, true, true},
        {"hot, enclosed", 99999.0f, 0, true, false},
        {"hot, with room", 99999.0f, 0, false, true},
    };
    int x = 20;
    for (const Case &c : cases)
    {
        const int k = field.Put(x, 100, Glyph(PT_FWRK).Temp(c.temp).Ctype(c.ctype));
        if (c.enclosed)
            // No empty neighbour, but the water above can be pushed aside.
            field.Draw(x - 1, 99, {"GWG", "G G", "GGG"}, {{'G', PT_GOLD}, {'W', PT_WATR}});
        bool launched = false;
        // The hot launch is a matter of chance, so it gets up to 400 tries. The cases that must
        // not launch have to hold out through all of them.
        for (int n = 0; n < 400 && !launched; n++)
        {
            RunUpdate(field, k);
            launched = field.Sim().parts[k].life != 0;
        }
        EXPECT_EQ(launched, c.launches) << c.what;
        if (launched)
        {
            // The launch uses up the mark.
            EXPECT_EQ(field.Sim().parts[k].ctype, 0) << c.what;
        }
        x += 20;
    }
}

// One GOLD directly above is enough to hold back a marked firework, whereas water there is pushed
// aside. The mark is kept while it waits, so the firework is still set to go.
TEST_F(FieldArtTest, OldFireworkWalledInFromAboveWaits)
{
    const int k = field.Put(100, 100, Glyph(PT_FWRK).Ctype(1));
    field.Put(100, 99, PT_GOLD);
    for (int n = 0; n < 5; n++)
        EXPECT_EQ(RunUpdate(field, k), 0);
    EXPECT_EQ(field.LifeAt(100, 100), 0);
    EXPECT_EQ(field.CtypeAt(100, 100), 1);
}

TEST_F(FieldArtTest, BurstThrowsEmbersWithTheRocketsDecoration)
{
    // A tmp other than 0 marks a rocket already launched. With no life given for further flight,
    // it bursts in its first update.
    const int w = field.Put(200, 200, Glyph(PT_FIRW).Tmp(5));
    field.Sim().parts[w].dcolour = 0xFF336699u;
    field.Sim().parts[w].vx = 2.0f;
    const float before = field.Sim().pressure[200 / CELL][200 / CELL];
    EXPECT_EQ(RunUpdate(field, w), 1);
    EXPECT_EQ(field.Count(PT_FIRW), 0);
    EXPECT_EQ(field.Count(PT_EMBR), 40);
    EXPECT_FLOAT_EQ(field.Sim().pressure[200 / CELL][200 / CELL], before + 8.0f);
    for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
    {
        const Particle &e = field.Sim().parts[k];
        if (e.type != PT_EMBR)
            continue;
        EXPECT_EQ(e.dcolour, 0xFF336699u);
        EXPECT_EQ(e.tmp, 1);
        EXPECT_GE(e.life, 70);
        EXPECT_LE(e.life, 109);
        EXPECT_GE(e.temp, 5750.0f);
        EXPECT_LE(e.temp, 6249.0f);
        // The rocket's vx of 2 adds 1 to each ember. It is taken off first, since the limits below
        // are for the throw alone.
        const float sx = e.vx - 1.0f, sy = e.vy; // half the rocket's velocity is inherited
        EXPECT_GE(std::sqrt(sx * sx + sy * sy), 1.99f);
        EXPECT_LE(std::sqrt(sx * sx + sy * sy), 4.96f);
    }
    EXPECT_EQ(EmberColours(field).size(), 1u);
}

TEST_F(FieldArtTest, BurstInAFullFieldStillRemovesTheRocket)
{
    Simulation &sim = field.Sim();
    const int w = field.Put(200, 200, Glyph(PT_FIRW).Tmp(2));
    // Filling the same pixel again and again takes every free particle slot; a negative result
    // means that none is left.
    while (sim.CreatePart(-3, 10, 10, PT_DMND) >= 0)
    {
    }
    const int embers = field.Count(PT_EMBR);
    EXPECT_EQ(RunUpdate(field, w), 1);
    // Not even one ember may appear. If the rocket were removed before the embers are made, its
    // freed slot would let one through.
    EXPECT_EQ(field.Count(PT_EMBR), embers);
    EXPECT_EQ(sim.parts[w].type, 0);
    // The pressure rises by the full 8 although no ember was thrown.
    EXPECT_FLOAT_EQ(sim.pressure[200 / CELL][200 / CELL], 8.0f);
}
