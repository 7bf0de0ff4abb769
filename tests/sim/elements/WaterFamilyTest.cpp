#include <climits>
#include <vector>
#include "sim/elements/ElementTurn.h"

namespace
{
constexpr int NewWaterSalt = 107374182;
constexpr int SaltWaterAbove = 322122546;
constexpr int DistilledAtOrBelow = 64424510;

// An isolated water particle in the open; its update runs without a neighbour.
int Lone(FieldArt &field, int type, int tmp)
{
    return field.Draw(100, 100, {"W"}, {{'W', Glyph(type).Tmp(tmp)}});
}
}

// Salt poured into a pool dissolves, and the pool turns into salt water; nothing is lost on the way.
TEST_F(FieldArtTest, WaterDissolvesSaltAndBecomesSaltWater)
{
    field.Draw(100, 100, {"DDDDDDDD", "DSSSSSSD", "DWWWWWWD", "DWWWWWWD", "DWWWWWWD", "DDDDDDDD"},
               {{'D', PT_DMND}, {'S', PT_SALT}, {'W', PT_WATR}});
    const int frames = StepSettledUntil(field, 3000, [&] { return field.Count(PT_WATR) == 0; });
    ASSERT_GT(frames, 0) << "the pool never turned salty";
    EXPECT_LT(field.Count(PT_SALT), 6);
    EXPECT_EQ(field.Count(PT_SALT) + field.Count(PT_SLTW), 24);
    EXPECT_EQ(field.Count(PT_DSTW), 0);
}

// The salt content decides the kind of water at the end of each update; the map keeps the old kind for
// the rest of the frame.
TEST_F(FieldArtTest, SaltContentThresholdsChangeTheKindOfWater)
{
    struct Case
    {
        int type, tmp, becomes;
    };
    const Case cases[] = {
        {PT_WATR, NewWaterSalt, PT_WATR},          {PT_WATR, SaltWaterAbove + 1, PT_SLTW},
        {PT_WATR, SaltWaterAbove, PT_WATR},        {PT_WATR, DistilledAtOrBelow, PT_DSTW},
        {PT_WATR, DistilledAtOrBelow + 1, PT_WATR}, {PT_DSTW, DistilledAtOrBelow + 1, PT_WATR},
        {PT_DSTW, DistilledAtOrBelow, PT_DSTW},    {PT_SLTW, SaltWaterAbove, PT_WATR},
        {PT_SLTW, SaltWaterAbove + 1, PT_SLTW},    {PT_SLTW, INT_MAX, PT_SLTW},
        {PT_WATR, INT_MIN, PT_DSTW},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int i = Lone(f, c.type, c.tmp);
        EXPECT_EQ(RunUpdate(f, i), 0);
        EXPECT_EQ(f.Sim().parts[i].type, c.becomes) << "type " << c.type << " tmp " << c.tmp;
        EXPECT_EQ(TYP(f.Sim().pmap[100][100]), c.type);
        ExpectConsistentAfterRebuild(f);
        EXPECT_EQ(f.TypeAt(100, 100), c.becomes);
    }
}

// Dissolving moves the content halfway towards pure salt, for both particles; a content at the top of
// the range saturates instead of wrapping round to a negative one.
TEST_F(FieldArtTest, DissolvingSaltSetsBothContents)
{
    struct Case
    {
        int type, tmp, expected, becomes;
    };
    const Case cases[] = {
        {PT_WATR, 0, 1073741824, PT_SLTW},
        {PT_WATR, NewWaterSalt, 1127428864, PT_SLTW}, // in single precision
        {PT_DSTW, 0, 1073741824, PT_WATR},
        {PT_SLTW, INT_MAX, INT_MAX, PT_SLTW},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Draw(100, 100, {"WS"}, {{'W', Glyph(c.type).Tmp(c.tmp)}, {'S', PT_SALT}});
        const int i = IndexOf(f, 'W');
        const int salt = f.IndexAt(101, 100);
        Simulation &sim = f.Sim();
        const bool dissolved = RetryUntil(20000, [&] {
            sim.parts[i].tmp = c.tmp;
            sim.parts[i].type = c.type;
            RunUpdate(f, i);
            return sim.parts[salt].type == PT_WATR;
        });
        ASSERT_TRUE(dissolved) << "type " << c.type;
        EXPECT_EQ(sim.parts[i].tmp, c.expected) << "type " << c.type << " tmp " << c.tmp;
        EXPECT_EQ(sim.parts[salt].tmp, c.expected);
        EXPECT_EQ(sim.parts[i].type, c.becomes);
        EXPECT_EQ(TYP(sim.pmap[100][101]), PT_WATR);
    }
}

// Waters in contact share their salt evenly; a mean at the top of the range saturates.
TEST_F(FieldArtTest, TouchingWatersShareTheirSalt)
{
    struct Case
    {
        int a, tmpA, b, tmpB, mean;
    };
    const Case cases[] = {
        {PT_WATR, 100000000, PT_DSTW, 0, 50000000},
        {PT_DSTW, 0, PT_SLTW, 400000000, 200000000},
        {PT_SLTW, INT_MAX, PT_WATR, INT_MAX - 10, INT_MAX},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Draw(100, 100, {"AB"}, {{'A', Glyph(c.a).Tmp(c.tmpA)}, {'B', Glyph(c.b).Tmp(c.tmpB)}});
        const int i = IndexOf(f, 'A');
        const int n = f.IndexAt(101, 100);
        Simulation &sim = f.Sim();
        const bool shared = RetryUntil(20000, [&] {
            sim.parts[i].type = c.a;
            RunUpdate(f, i);
            return sim.parts[n].tmp != c.tmpB;
        });
        ASSERT_TRUE(shared) << "type " << c.a << " beside " << c.b;
        EXPECT_EQ(sim.parts[i].tmp, c.mean);
        EXPECT_EQ(sim.parts[n].tmp, c.mean);
    }
}

// Every water but freeze water puts out a fire beside it at once; fire that was water itself (ctype
// WATR) is left to WATR, SLTW and CBNW, not to DSTW.
TEST_F(FieldArtTest, WatersPutOutFireBesideThem)
{
    struct Case
    {
        int water, fireCtype;
        bool putOut;
    };
    const Case cases[] = {
        {PT_WATR, 0, true},        {PT_DSTW, 0, true},         {PT_SLTW, 0, true},
        {PT_CBNW, 0, true},        {PT_WATR, PT_WATR, false},  {PT_DSTW, PT_WATR, true},
        {PT_SLTW, PT_WATR, false}, {PT_CBNW, PT_WATR, false},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Draw(100, 100, {"WF"}, {{'W', c.water}, {'F', Glyph(PT_FIRE).Ctype(c.fireCtype)}});
        const int i = IndexOf(f, 'W');
        f.Sim().pressure[25][25] = 3.5f; // no carbonated water lets its gas out here
        RunUpdate(f, i);
        EXPECT_EQ(f.TypeAt(101, 100) == PT_FIRE, !c.putOut) << "water " << c.water << " fire ctype " << c.fireCtype;
        ExpectConsistentAfterRebuild(f);
    }
}

// Fire inside a pool goes out within a frame or two.
TEST_F(FieldArtTest, FireInsideAPoolGoesOut)
{
    field.Draw(100, 100, {"DDDDDDD", "DWWWWWD", "DWFFFWD", "DWWWWWD", "DWWWWWD", "DDDDDDD"},
               {{'D', PT_DMND}, {'W', PT_WATR}, {'F', PT_FIRE}});
    field.Step(2);
    EXPECT_EQ(field.Count(PT_FIRE), 0);
    EXPECT_GE(field.Count(PT_WATR), 12);
}

// Rubidium sets water on fire above 285.15 K, distilled water above 12 K, any of them in the legacy heat
// mode; the burning water remembers it was water, except distilled water.
TEST_F(FieldArtTest, RubidiumIgnitesWaterAboveItsThreshold)
{
    struct Case
    {
        int water, metal;
        float temp;
        int legacy;
        bool ignites;
    };
    const Case cases[] = {
        {PT_DSTW, PT_RBDM, 280.0f, 0, true},   {PT_WATR, PT_RBDM, 280.0f, 0, false},
        {PT_WATR, PT_LRBD, 285.15f, 0, false}, {PT_WATR, PT_RBDM, 286.0f, 0, true},
        {PT_WATR, PT_RBDM, 280.0f, 1, true},   {PT_SLTW, PT_LRBD, 280.0f, 0, false},
        {PT_SLTW, PT_RBDM, 290.0f, 0, true},   {PT_DSTW, PT_LRBD, 12.0f, 0, false},
        {PT_CBNW, PT_LRBD, 290.0f, 0, true},   {PT_CBNW, PT_LRBD, 280.0f, 0, false},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Draw(100, 100, {"WR"}, {{'W', c.water}, {'R', c.metal}});
        const int i = IndexOf(f, 'W');
        Simulation &sim = f.Sim();
        sim.legacyHeat = c.legacy;
        sim.pressure[25][25] = 3.5f;
        const int tmp = sim.parts[i].tmp;
        const bool ignited = RetryUntil(6000, [&] {
            sim.parts[i].temp = c.temp;
            sim.parts[i].tmp = tmp; // carbonated water must not start fizzing
            RunUpdate(f, i);
            return sim.parts[i].type == PT_FIRE;
        });
        EXPECT_EQ(ignited, c.ignites) << "water " << c.water << " at " << c.temp << " legacy " << c.legacy;
        if (ignited)
        {
            EXPECT_EQ(sim.parts[i].life, 4);
            EXPECT_EQ(sim.parts[i].ctype, c.water == PT_DSTW ? 0 : PT_WATR);
        }
    }
}

// One grain of freeze water in a pool turns the whole pool into freeze water, which freezes into ice
// that keeps cooling.
TEST_F(FieldArtTest, FreezeWaterSpreadsThroughAPoolAndFreezes)
{
    field.Draw(100, 100, {"DDDDDDDDDD", "DWWWWWWWWD", "DWWWWZWWWD", "DWWWWWWWWD", "DWWWWWWWWD", "DDDDDDDDDD"},
               {{'D', PT_DMND}, {'W', PT_WATR}, {'Z', PT_FRZW}});
    const int frames = field.StepUntil(3000, [&] { return field.Count(PT_WATR) + field.Count(PT_FRZW) == 0; });
    ASSERT_GT(frames, 0) << field.Picture(100, 100, 109, 105, {{PT_DMND, 'D'}, {PT_WATR, 'W'}, {PT_FRZW, 'Z'}});
    EXPECT_EQ(field.Count(PT_ICEI), 32);
    for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
        if (field.Sim().parts[k].type == PT_ICEI)
        {
            EXPECT_EQ(field.Sim().parts[k].ctype, PT_FRZW);
            EXPECT_LT(field.Sim().parts[k].temp, 100.0f);
        }
}

// Freeze water with its countdown full never freezes; a spent one does, 200 K colder, as ice that
// remembers where it came from.
TEST_F(FieldArtTest, FreezeWaterFreezesAsItsCountdownRunsOut)
{
    const int i = field.Draw(100, 100, {"Z"}, {{'Z', Glyph(PT_FRZW).Temp(250.0f)}});
    Simulation &sim = field.Sim();
    ASSERT_EQ(sim.parts[i].life, 100);
    EXPECT_FALSE(RetryUntil(5000, [&] { return RunUpdate(field, i), sim.parts[i].type != PT_FRZW; }));
    sim.parts[i].life = 0;
    EXPECT_TRUE(RetryUntil(5000, [&] { return RunUpdate(field, i), sim.parts[i].type != PT_FRZW; }));
    EXPECT_EQ(sim.parts[i].type, PT_ICEI);
    EXPECT_EQ(sim.parts[i].ctype, PT_FRZW);
    EXPECT_FLOAT_EQ(sim.parts[i].temp, 50.0f);
    ExpectFieldConsistent(sim);

    // A countdown set wild by a script: past 100 it never freezes, far below 0 at once.
    for (int life : {101, INT_MIN})
    {
        FieldArt f;
        const int j = f.Draw(100, 100, {"Z"}, {{'Z', Glyph(PT_FRZW).Life(life)}});
        const bool froze = RetryUntil(3000, [&] { return RunUpdate(f, j), f.Sim().parts[j].type != PT_FRZW; });
        EXPECT_EQ(froze, life < 0) << "life " << life;
    }
}

// Carbonated water at low pressure turns into CO2 (ctype 5) and gives its pressure back to the cell; at
// high pressure it keeps its gas.
TEST_F(FieldArtTest, CarbonatedWaterReleasesItsGasByPressure)
{
    {
        FieldArt f;
        const int i = Lone(f, PT_CBNW, 0);
        f.Sim().pressure[25][25] = -0.5f;
        EXPECT_EQ(RunUpdate(f, i), 0);
        EXPECT_EQ(f.TypeAt(100, 100), PT_CO2);
        EXPECT_EQ(f.CtypeAt(100, 100), 5);
        EXPECT_FLOAT_EQ(f.Sim().pressure[25][25], 0.0f);
        ExpectFieldConsistent(f.Sim());
    }
    {
        FieldArt f;
        const int i = Lone(f, PT_CBNW, 0);
        f.Sim().pressure[25][25] = 3.5f;
        EXPECT_FALSE(RetryUntil(8000, [&] { return RunUpdate(f, i), f.Sim().parts[i].type != PT_CBNW; }));
    }
}

// Sand in carbonated water starts it fizzing, and the fizz ends in CO2 rising from the pool.
TEST_F(FieldArtTest, SandMakesCarbonatedWaterFizz)
{
    field.Draw(100, 100, {"DDDDDDDD", "D S  S D", "DCCCCCCD", "DCCCCCCD", "DCCCCCCD", "DDDDDDDD"},
               {{'D', PT_DMND}, {'S', PT_SAND}, {'C', PT_CBNW}});
    const int frames = field.StepUntil(600, [&] { return field.Count(PT_CO2) > 0; });
    ASSERT_GT(frames, 0) << "no gas came out";
    for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
        if (field.Sim().parts[k].type == PT_CO2)
        {
            EXPECT_EQ(field.Sim().parts[k].ctype, 5);
        }
}

// A fizz spreads to carbonated water beside it, and the group counts down together.
TEST_F(FieldArtTest, CarbonatedWaterSharesItsFizzTimer)
{
    field.Draw(100, 100, {"AB"}, {{'A', Glyph(PT_CBNW).Tmp(5)}, {'B', PT_CBNW}});
    const int a = IndexOf(field, 'A');
    const int b = field.IndexAt(101, 100);
    ASSERT_LT(a, b);
    Simulation &sim = field.Sim();
    sim.pressure[25][25] = 3.5f;
    RunUpdate(field, a);
    EXPECT_EQ(sim.parts[a].tmp, 4);
    EXPECT_EQ(sim.parts[b].tmp, 5);
    RunUpdate(field, b);
    EXPECT_EQ(sim.parts[a].tmp, 4);
    EXPECT_EQ(sim.parts[b].tmp, 4);
}
