// Lightning: what a bolt does to the cells around it, how it grows and ends, its segments, and thunder.
#include <gtest/gtest.h>
#include "sim/elements/Element_LIGH.h"
#include "sim/elements/LightTestSupport.h"

namespace
{
// A bolt of strength 10 at 1500 K: power 975, so P / 10 = 97, P / 400 = 2 and P / 1.3 = 750.
constexpr int BoltX = 101, BoltY = 101;

// The stage is kept in tmp2, and at 0 the bolt acts on its next update. That update leaves -1, and
// the one after would remove the bolt, so tests that reuse a bolt set tmp2 back to 0 first.
int Bolt(FieldArt &field, int stage = 0, int life = 10, float temp = 1500.0f)
{
    const int i = Created(field.Sim().CreatePart(-3, BoltX, BoltY, PT_LIGH, life));
    field.Sim().parts[i].temp = temp;
    field.Sim().parts[i].tmp2 = stage;
    return i;
}
}

// A bolt sparks a conductor two pixels off and lights the gunpowder around it.
TEST_F(FieldArtTest, BoltIgnitesGunpowderAndSparksMetal)
{
    field.Put(BoltX, BoltY, PT_LIGH);
    field.Draw(BoltX - 2, BoltY - 2, {"GGGGG", "G   G", "G   M", "G   G", "GGGGG"},
               {{'G', PT_GUNP}, {'M', PT_METL}});
    field.Sim().gravityMode = 1;
    // The drawing holds 15 granules, so at least 5 must be alight after one frame. The sum at the
    // end shows that each granule is either still gunpowder or fire, with none lost or turned into
    // something else.
    const int gunpowder = field.Count(PT_GUNP);
    field.Step(1);
    EXPECT_EQ(field.TypeAt(field.At('M')), PT_SPRK);
    EXPECT_EQ(field.CtypeAt(field.At('M')), PT_METL);
    int lit = 0;
    for (Point p : field.AllAt('G'))
        lit += field.TypeAt(p) == PT_FIRE;
    EXPECT_GE(lit, gunpowder / 3);
    EXPECT_EQ(field.Count(PT_GUNP) + lit, gunpowder);
}

// The expected temperatures follow from the power of 975. Metal at rest gains P / 1.3: 295.15 +
// 750 = 1045.15, and a sparked one 10 K more. Diamond gains just P / 10: 295.15 + 97 = 392.15. The
// heat alloy gets both shares: 1800 + 750 + 97 = 2647. Metal at 99900 K would pass the upper limit
// and stops at 99999 K.
TEST(LightningNeighbours, EachKindTakesItsShare)
{
    struct Case
    {
        const char *what;
        int type;
        float temp;
        int life;
        int expectType;
        float expectTemp;
        int expectLife;
    } cases[] = {
        {"conductor: sparked (+10 K), then heated", PT_METL, 295.15f, 0, PT_SPRK, 1055.15f, 4},
        {"resting conductor: heated only", PT_METL, 295.15f, 3, PT_METL, 1045.15f, 3},
        {"diamond: a tenth of the power only", PT_DMND, 295.15f, 0, PT_DMND, 392.15f, 0},
        {"another bolt: untouched", PT_LIGH, 295.15f, 0, PT_LIGH, 295.15f, 0},
        {"coil: untouched", PT_TESC, 295.15f, 0, PT_TESC, 295.15f, 0},
        {"burning coal: cut back to 99", PT_COAL, 295.15f, 110, PT_COAL, 1045.15f, 99},
        {"heat alloy past its limit: molten", PT_HEAC, 1800.0f, 0, PT_LAVA, 2647.0f, 0},
        {"near the top: clamped", PT_METL, 99900.0f, 5, PT_METL, 99999.0f, 5},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int bolt = Bolt(field);
        const int n = field.Put(BoltX + 1, BoltY, Glyph(c.type).Temp(c.temp).Life(c.life));
        EXPECT_EQ(RunUpdate(field, bolt), 1) << c.what;
        const Particle &p = field.Sim().parts[n];
        EXPECT_EQ(p.type, c.expectType) << c.what;
        EXPECT_NEAR(p.temp, c.expectTemp, 0.01f) << c.what;
        EXPECT_EQ(p.life, c.expectLife) << c.what;
        // Molten metal keeps the element it came from in its ctype.
        if (c.type == PT_HEAC)
        {
            EXPECT_EQ(p.ctype, PT_HEAC);
        }
    }
}

TEST_F(FieldArtTest, BoltRaisesItsAirCellAndSplitsPlutonium)
{
    Simulation &sim = field.Sim();
    const int bolt = Bolt(field);
    field.Put(BoltX + 1, BoltY, PT_DMND);
    const int plut = field.Put(BoltX - 1, BoltY, PT_PLUT);
    RunUpdate(field, bolt);
    // Plutonium: P / 35 = 27 and P / 400 = 2; diamond: no heat step.
    EXPECT_FLOAT_EQ(sim.pressure[BoltY / CELL][BoltX / CELL], 29.0f);
    int splits = 0;
    // Splitting is a matter of chance, hence the many runs. Each run first looks at the result of
    // the update before it, so run 0 judges the update above the loop. The loop keeps reading the
    // slot of the first plutonium, so further splits count only if the replacement lands in that
    // same slot.
    for (int run = 0; run < 30; run++)
    {
        Particle &p = sim.parts[plut];
        if (p.type == PT_NEUT)
        {
            splits++;
            EXPECT_GE(p.life, 480);
            EXPECT_LE(std::fabs(p.vx), 5.0f);
            // Neutrons are entered in the photons map, not in pmap, so the changed particle must
            // be found there.
            EXPECT_EQ(sim.photons[BoltY][BoltX - 1], PMAP(plut, PT_NEUT));
            sim.KillPart(plut);
            field.Put(BoltX - 1, BoltY, PT_PLUT);
        }
        sim.parts[bolt].tmp2 = 0;
        RunUpdate(field, bolt);
    }
    EXPECT_GT(splits, 0);
}

TEST_F(FieldArtTest, BoltHurtsAFigureUnlessItCarriesLightning)
{
    Simulation &sim = field.Sim();
    const int bolt = Bolt(field);
    const int figure = sim.CreatePart(-1, BoltX + 2, BoltY, PT_STKM);
    ASSERT_GE(figure, 0);
    sim.KillPart(sim.player.spawnIndex); // its spawn point would hide it from the map
    sim.RebuildParticleMaps(false);     // a new figure enters the map only there
    // The bolt finds its neighbours through the map. Without this check a hidden figure would keep
    // its life for the wrong reason.
    ASSERT_EQ(TYP(sim.pmap[BoltY][BoltX + 2]), PT_STKM);
    sim.parts[figure].life = 100;
    sim.player.element = PT_DUST;
    RunUpdate(field, bolt);
    EXPECT_EQ(sim.parts[figure].life, 91); // P / 100
    // The same bolt strikes again with only the figure's element changed. The first strike took
    // 975 / 100 = 9 of the 100 life, and this one must take nothing.
    sim.player.element = PT_LIGH;
    sim.parts[bolt].tmp2 = 0;
    RunUpdate(field, bolt);
    EXPECT_EQ(sim.parts[figure].life, 91);
}

// A fuel that is not explosive needs an empty cell next to the bolt to catch.
TEST_F(FieldArtTest, IgnitionGateNeedsAnEmptyNeighbourOrAnExplosive)
{
    Simulation &sim = field.Sim();
    const int bolt = Bolt(field);
    // Diamond fills all eight cells around the bolt, while the fuel lies outside the ring, still
    // within the bolt's reach of two pixels.
    field.Draw(BoltX - 1, BoltY - 1, {"DDD", "D D", "DDD"}, {{'D', PT_DMND}});
    const int fuel = field.Put(BoltX + 2, BoltY, PT_LO2);
    RunUpdate(field, bolt);
    EXPECT_EQ(sim.parts[fuel].type, PT_LO2);
    // One free cell is enough, even on the side away from the fuel: this opens the corner at (100,
    // 100), and the fuel is at (103, 101).
    sim.KillPart(field.IndexAt(BoltX - 1, BoltY - 1));
    sim.parts[bolt].tmp2 = 0;
    RunUpdate(field, bolt);
    EXPECT_EQ(sim.parts[fuel].type, PT_FIRE);
    // 5000 / 2 above the flame's own temperature, then the bolt's heat.
    EXPECT_FLOAT_EQ(sim.parts[fuel].temp, 2500.0f + sim.elements[PT_FIRE].Temperature + 750.0f);
    EXPECT_GE(sim.parts[fuel].life, 180);
    EXPECT_LE(sim.parts[fuel].life, 259);
}

TEST_F(FieldArtTest, BoltHeatsTheAirOnlyWithAmbientHeatOnAndWithinRange)
{
    Simulation &sim = field.Sim();
    const int bolt = Bolt(field);
    // A reference into the sim's own array, so each case sets and reads the very cell the bolt
    // heats.
    float &heat = sim.ambientHeat[BoltY / CELL][BoltX / CELL];
    struct Case
    {
        // With ambient heat on, the bolt adds 19 K: 300 becomes 319. The result is held between 0
        // and 99999, so -500 comes out as 0 and 99990 as 99999.
        int enabled;
        float before, after;
    } cases[] = {{0, 300.0f, 300.0f}, {1, 300.0f, 319.0f}, {1, -500.0f, 0.0f}, {1, 99990.0f, 99999.0f}};
    for (const Case &c : cases)
    {
        sim.ambientHeatEnabled = c.enabled;
        heat = c.before;
        sim.parts[bolt].tmp2 = 0;
        RunUpdate(field, bolt);
        EXPECT_FLOAT_EQ(heat, c.after) << c.before;
    }
}

// Stage 3 only waits and drops to 0. Stage 0 acts without growing, and a negative stage removes
// the bolt. Stages 1, 2 and 4 leave -1, and the bolt branches if it has strength left: life 10
// grows, life 1 or 0 does not. The update returns 1 in all of these cases, so the result does not
// tell whether the bolt is gone.
TEST(LightningStages, WaitActEndOrGrow)
{
    struct Case
    {
        int stage, life;
        bool alive;
        int stageAfter;
        bool grows;
    } cases[] = {
        {3, 10, true, 0, false}, {0, 10, true, -1, false}, {-1, 10, false, 0, false}, {-7, 10, false, 0, false},
        {2, 1, true, -1, false}, {4, 0, true, -1, false},  {4, 10, true, -1, true},   {1, 10, true, -1, true},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int bolt = Bolt(field, c.stage, c.life);
        EXPECT_EQ(RunUpdate(field, bolt), 1);
        const Particle &p = field.Sim().parts[bolt];
        EXPECT_EQ(p.type == PT_LIGH, c.alive) << "stage " << c.stage;
        if (c.alive)
        {
            EXPECT_EQ(p.tmp2, c.stageAfter) << "stage " << c.stage;
        }
        EXPECT_EQ(field.Count(PT_LIGH) > 1, c.grows) << "stage " << c.stage << " life " << c.life;
        ExpectFieldConsistent(field.Sim());
    }
}

TEST_F(FieldArtTest, SegmentBodyCarriesTheStrengthItsEndTwoThirds)
{
    Simulation &sim = field.Sim();
    Bolt(field);
    Element_LIGH::DrawSegment(&sim, BoltX, BoltY, BoltX + 10, BoltY, PT_LIGH, 1500, 12, 7, 2);
    // The loop begins one pixel on because the start cell already holds the bolt made above. Body
    // pixels get tmp2 0, so they act on their next update and do not branch.
    for (int x = BoltX + 1; x < BoltX + 10; x++)
    {
        ASSERT_EQ(field.TypeAt(x, BoltY), PT_LIGH) << x;
        EXPECT_EQ(field.LifeAt(x, BoltY), 12);
        EXPECT_EQ(field.TmpAt(x, BoltY), 7);
        EXPECT_EQ(field.Tmp2At(x, BoltY), 0);
        EXPECT_EQ(field.TempAt(x, BoltY), 1500.0f);
    }
    const Point end{BoltX + 10, BoltY};
    ASSERT_EQ(field.TypeAt(end), PT_LIGH);
    // Two thirds of 12 is 8, and the end may have one less. Its tmp2 is 1 or 2, stages from which
    // a bolt with this much strength grows on.
    EXPECT_TRUE(field.LifeAt(end) == 8 || field.LifeAt(end) == 7);
    EXPECT_TRUE(field.Tmp2At(end.x, end.y) == 1 || field.Tmp2At(end.x, end.y) == 2);

    // A slanted segment steps one pixel per column and reaches its end.
    Element_LIGH::DrawSegment(&sim, 200, 200, 210, 205, PT_LIGH, 1500, 12, 7, 2);
    // Columns 200 to 210 make 11 pixels with both ends counted. A line that also stepped down its
    // rows separately would give more.
    EXPECT_EQ(field.CountIn(PT_LIGH, 200, 200, 210, 205), 11);
    EXPECT_EQ(field.TypeAt(210, 205), PT_LIGH);
    ExpectFieldConsistent(sim);
}

// The obstacle stands at x 105 on a line from 100 to 110, so five pixels lie before it and five
// behind. Those before it are drawn in each case. A void with a ctype takes that element alone,
// and tmp 1 turns the choice round: set to dust, it then takes bolts. A powered void needs life to
// stop anything.
TEST(LightningSegments, WhatStopsASegment)
{
    struct Case
    {
        const char *what;
        int type, ctype, tmp, life;
        bool passes;
    } cases[] = {
        {"black hole", PT_BHOL, 0, 0, 0, false},
        {"new black hole", PT_NBHL, 0, 0, 0, false},
        {"void that takes all", PT_VOID, 0, 0, 0, false},
        {"void for another element", PT_VOID, PT_DUST, 0, 0, true},
        {"void for bolts", PT_VOID, PT_LIGH, 0, 0, false},
        {"inverted void for another element", PT_VOID, PT_DUST, 1, 0, false},
        {"unpowered powered void", PT_PVOD, 0, 0, 0, true},
        {"powered void", PT_PVOD, 0, 0, 10, false},
        {"wall of diamond", PT_DMND, 0, 0, 0, true},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        field.Put(105, 100, Glyph(c.type).Ctype(c.ctype).Tmp(c.tmp).Life(c.life));
        Element_LIGH::DrawSegment(&field.Sim(), 100, 100, 110, 100, PT_LIGH, 1500, 12, 0, 1);
        EXPECT_EQ(field.CountIn(PT_LIGH, 106, 100, 110, 100), c.passes ? 5 : 0) << c.what;
        EXPECT_EQ(field.CountIn(PT_LIGH, 100, 100, 104, 100), 5) << c.what;
    }
}

TEST_F(FieldArtTest, SegmentOffTheFieldStopsAtTheEdge)
{
    // From x 5 down to the edge at 0 there are six pixels. The second segment aims a million rows
    // above the field and must end at row 0 in the same way.
    Element_LIGH::DrawSegment(&field.Sim(), 5, 100, -40, 100, PT_LIGH, 1500, 12, 180, 1);
    EXPECT_EQ(field.CountIn(PT_LIGH, 0, 100, 5, 100), 6);
    Element_LIGH::DrawSegment(&field.Sim(), 300, 5, 300, -1000000, PT_LIGH, 1500, 12, 90, 1);
    EXPECT_EQ(field.CountIn(PT_LIGH, 300, 0, 300, 5), 6);
}

TEST_F(FieldArtTest, WildBoltValuesStayHarmless)
{
    // Overflowing an int, or converting NaN or 1e30 to one, is undefined in C++. These bolts
    // therefore put extreme values in life, tmp and temperature, at stages 4 and 2, from which a
    // bolt can grow.
    Simulation &sim = field.Sim();
    const int bolt = Bolt(field, 4, 2147483647, std::nanf(""));
    sim.parts[bolt].tmp = 2147483600;
    field.Put(BoltX + 1, BoltY, PT_METL);
    EXPECT_EQ(RunUpdate(field, bolt), 1);
    const int other = Bolt(field, 2, 55, 1e30f);
    sim.parts[other].tmp = -2147483647;
    EXPECT_EQ(RunUpdate(field, other), 1);
    sim.KillPart(bolt); // its own NaN is the test's, not spread by the update
    for (int k = 0; k <= sim.lastActiveIndex; k++)
        EXPECT_FALSE(sim.parts[k].type && std::isnan(sim.parts[k].temp)) << k;
    ExpectFieldConsistent(sim);
}

// Thunder reaches two pixels, here to (102, 101). Metal takes the spark and adds no pressure,
// while water and sand stay as they are and the air cell rises by 100. What is passed leaves both
// thunder and pressure alone, and the update returns 0.
TEST(ThunderNeighbours, SparksConductorsAndDiesOnMostMatter)
{
    struct Case
    {
        const char *what;
        int type;
        bool dies;
        int becomes;
        float pressure;
    } cases[] = {
        {"metal is sparked", PT_METL, true, PT_SPRK, 0.0f},
        {"water only stops it", PT_WATR, true, PT_WATR, 100.0f},
        {"sand stops it", PT_SAND, true, PT_SAND, 100.0f},
        {"fire is passed", PT_FIRE, false, PT_FIRE, 0.0f},
        {"diamond is passed", PT_DMND, false, PT_DMND, 0.0f},
        {"clone is passed", PT_CLNE, false, PT_CLNE, 0.0f},
        {"thunder is passed", PT_THDR, false, PT_THDR, 0.0f},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        const int t = field.Put(100, 100, PT_THDR);
        const int n = field.Put(102, 101, c.type);
        EXPECT_EQ(RunUpdate(field, t), c.dies ? 1 : 0) << c.what;
        EXPECT_EQ(sim.parts[t].type, c.dies ? 0 : PT_THDR) << c.what;
        EXPECT_EQ(sim.parts[n].type, c.becomes) << c.what;
        if (c.becomes == PT_SPRK)
        {
            EXPECT_EQ(sim.parts[n].ctype, PT_METL);
            EXPECT_EQ(sim.parts[n].life, 4);
        }
        EXPECT_FLOAT_EQ(sim.pressure[100 / CELL][100 / CELL], c.pressure) << c.what;
        ExpectFieldConsistent(sim);
    }
}

TEST_F(FieldArtTest, ThunderInLegacyModeSometimesBurns)
{
    Simulation &sim = field.Sim();
    sim.legacyHeat = 1;
    field.Put(101, 100, PT_SAND);
    int burnt = 0;
    // Each run puts in a new thunder particle, since the last one died against the sand and
    // returned 1. Catching fire is the rare outcome and returns 0, because the particle lives on
    // as a flame. The loop stops at the first one, so the count can be no more than 1.
    for (int run = 0; run < 1000 && !burnt; run++)
    {
        const int t = field.Put(100, 100, PT_THDR);
        const int r = RunUpdate(field, t);
        if (sim.parts[t].type == PT_FIRE)
        {
            burnt++;
            EXPECT_EQ(r, 0);
            EXPECT_GE(sim.parts[t].life, 120);
            EXPECT_LE(sim.parts[t].life, 169);
        }
        else
            EXPECT_EQ(r, 1);
    }
    EXPECT_EQ(burnt, 1);
}
