// Storage, converter, pumps, shields and the linear detector: what a user sees them do, and what wild
// field values (a save's, a script's) do to them.
#include <cmath>
#include <limits>
#include <tuple>
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/ElementCalls.h"

namespace
{
float PressureAt(FieldArt &field, int x, int y)
{
    return field.Sim().pressure[y / CELL][x / CELL];
}
}

// ---- STOR -------------------------------------------------------------------------------------------

TEST_F(FieldArtTest, StorageCapturesAParticleAndReleasesItWhenPscnSparksReachIt)
{
    // A PSCN wire ends next to the store; a grain of dust lies on the store's other side.
    field.Draw(100, 100, {"     ", "PPS.W"}, {{'P', PT_PSCN}, {'S', PT_STOR}, {'W', Glyph(PT_DUST).Temp(350.0f)}});
    Particle &dust = field.Part(104, 101);
    dust.life = 17;
    dust.tmp = 5;
    dust.ctype = 3;
    const Point stor = field.At('S');
    field.Step(1);
    EXPECT_EQ(field.Count(PT_DUST), 0);
    EXPECT_EQ(field.TmpAt(stor), PT_DUST);

    Spark(field, 100, 101);
    const int frames = field.StepUntil(10, [&] { return field.Count(PT_DUST) == 1; });
    ASSERT_GT(frames, 0) << "the spark never released the dust";
    EXPECT_EQ(field.TmpAt(stor), 0);
    // Released into the row below, middle column first, with what it was when taken.
    const Particle &out = field.Part(stor.x, stor.y + 1);
    EXPECT_EQ(out.type, PT_DUST);
    EXPECT_EQ(out.life, 17);
    EXPECT_EQ(out.tmp, 5);
    EXPECT_EQ(out.ctype, 3);
    EXPECT_NEAR(out.temp, 350.0f, 1.0f);
}

TEST_F(FieldArtTest, AReleasedSolidKeepsWhatCreationGaveItBeyondTheStoredFields)
{
    // Taken in because it came out of a pipe (tmp2 1000); let out by the store, it is a fixed solid again.
    field.Draw(100, 100, {"     ", "PPS.M"}, {{'P', PT_PSCN}, {'S', PT_STOR}, {'M', Glyph(PT_METL).Tmp2(1000)}});
    const Point stor = field.At('S');
    field.Step(1);
    ASSERT_EQ(field.TmpAt(stor), PT_METL);
    Spark(field, 100, 101);
    ASSERT_GT(field.StepUntil(10, [&] { return field.Count(PT_METL) == 1; }), 0);
    EXPECT_NE(field.Part(stor.x, stor.y + 1).tmp2, 1000);
    field.Step(30); // well past the store's cooldown: it does not take the fixed solid back
    EXPECT_EQ(field.Count(PT_METL), 1);
    EXPECT_EQ(field.TmpAt(stor), 0);
}

TEST(Storage, WhatItCaptures)
{
    struct Case
    {
        const char *what;
        int filter, type, tmp2, life;
        bool captured;
    } cases[] = {
        {"any liquid", 0, PT_WATR, 0, 0, true},
        {"a matching filter", PT_WATR, PT_WATR, 0, 0, true},
        {"a filter it does not match", PT_WATR, PT_OIL, 0, 0, false},
        {"a fixed solid", 0, PT_METL, 0, 0, false},
        {"a solid let out of a pipe", 0, PT_METL, 1000, 0, true},
        {"another store", 0, PT_STOR, 0, 0, false},
        {"anything while cooling down", 0, PT_WATR, 0, 2, false},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int s = field.Put(100, 100, Glyph(PT_STOR).Ctype(c.filter).Life(c.life));
        field.Put(102, 98, Glyph(c.type).Tmp2(c.tmp2));
        RunUpdate(field, s);
        EXPECT_EQ(field.Sim().parts[s].tmp == c.type, c.captured) << c.what;
        EXPECT_EQ(field.TypeAt(102, 98) == c.type, !c.captured) << c.what;
        ExpectFieldConsistent(field.Sim());
    }
}

TEST(Storage, ReleaseRules)
{
    struct Case
    {
        const char *what;
        int sparkCtype, sparkLife;
        bool released;
    } cases[] = {
        {"a PSCN spark", PT_PSCN, 3, true},
        {"a PSCN spark at life 1", PT_PSCN, 1, true},
        {"a fresh PSCN spark (life 4)", PT_PSCN, 4, false},
        {"an NSCN spark", PT_NSCN, 3, false},
        {"a METL spark", PT_METL, 2, false},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int s = field.Put(100, 100, Glyph(PT_STOR).Tmp(PT_WATR));
        PutSpark(field, 98, 102, c.sparkCtype, c.sparkLife);
        RunUpdate(field, s);
        EXPECT_EQ(field.TypeAt(100, 101) == PT_WATR, c.released) << c.what;
        EXPECT_EQ(field.Sim().parts[s].tmp, c.released ? 0 : PT_WATR) << c.what;
        EXPECT_EQ(field.Sim().parts[s].life, c.released ? 10 : 0) << c.what;
    }
}

TEST_F(FieldArtTest, StorageKeepsItsParticleWhenNoPixelTakesIt)
{
    // Every pixel of the 3 x 3 square is taken, the store's own included; the spark stands outside it.
    field.Draw(99, 99, {"DDD", "D.D", "DDD"}, {{'D', PT_DMND}});
    const int s = field.Put(100, 100, Glyph(PT_STOR).Tmp(PT_WATR));
    PutSpark(field, 102, 102, PT_PSCN, 3);
    RunUpdate(field, s);
    EXPECT_EQ(field.Sim().parts[s].tmp, PT_WATR);
    EXPECT_EQ(field.Count(PT_WATR), 0);
}

TEST(Storage, WildStoredTypesAreDropped)
{
    for (int wild : {-3, PT_NUM, 1 << 20, PT_NUM - 1})
    {
        FieldArt field;
        const int s = field.Put(100, 100, Glyph(PT_STOR).Tmp(wild));
        PutSpark(field, 101, 100, PT_PSCN, 3);
        RunUpdate(field, s);
        EXPECT_EQ(field.Sim().parts[s].tmp, 0) << wild;
        EXPECT_EQ(field.TypeAt(100, 101), 0) << wild; // nothing let out
        ExpectFieldConsistent(field.Sim());
    }
}

// ---- CONV -------------------------------------------------------------------------------------------

TEST_F(FieldArtTest, ConverterLearnsWhatItFirstTouchesAndTurnsItsNeighboursIntoIt)
{
    // A converter bar; a grain of sand falls onto its middle.
    field.Draw(100, 100, {"  s", "   ", "   ", " CCC"}, {{'s', PT_SAND}, {'C', PT_CONV}});
    field.Step(6);
    for (const Point &p : field.AllAt('C'))
        EXPECT_EQ(field.CtypeAt(p), PT_SAND) << p.x;
    // What touches the bar now becomes sand (and may fall), except diamond.
    const int wood = field.Put(100, 103, PT_WOOD);
    const int metl = field.Put(102, 104, PT_METL);
    const int dmnd = field.Put(104, 103, PT_DMND);
    field.Step(1);
    EXPECT_EQ(field.Sim().parts[wood].type, PT_SAND);
    EXPECT_EQ(field.Sim().parts[metl].type, PT_SAND);
    EXPECT_EQ(field.Sim().parts[dmnd].type, PT_DMND);
    for (const Point &p : field.AllAt('C'))
        EXPECT_EQ(field.TypeAt(p), PT_CONV);
}

TEST(Converter, WhatItNeverLearns)
{
    for (int type : {PT_CLNE, PT_PCLN, PT_BCLN, PT_PBCN, PT_STKM, PT_STKM2, PT_CONV})
    {
        FieldArt field;
        const int c = field.Put(100, 100, PT_CONV);
        field.Put(101, 101, type); // a stickman brings its spawn point, which may be learnt
        RunUpdate(field, c);
        EXPECT_NE(field.Sim().parts[c].ctype & PMAPMASK, type) << type;
    }
    // The last position of the scan that holds something learnable wins.
    FieldArt field;
    const int c = field.Put(100, 100, PT_CONV);
    field.Put(99, 99, PT_WATR);
    field.Put(101, 101, PT_OIL);
    RunUpdate(field, c);
    EXPECT_EQ(field.Sim().parts[c].ctype, PT_OIL);
}

TEST_F(FieldArtTest, ConverterCarriesALifeRule)
{
    const int c = field.Put(100, 100, PT_CONV);
    const int life = field.Sim().CreatePart(-1, 101, 100, PT_LIFE, 5);
    ASSERT_GE(life, 0);
    RunUpdate(field, c);
    EXPECT_EQ(field.Sim().parts[c].ctype, (5 << 9) | PT_LIFE);
    field.Sim().KillPart(life);
    field.Put(100, 101, PT_WOOD);
    RunUpdate(field, c);
    EXPECT_EQ(field.TypeAt(100, 101), PT_LIFE);
    EXPECT_EQ(field.CtypeAt(100, 101), 5);
}

TEST(Converter, TargetsAndFilters)
{
    struct Case
    {
        const char *what;
        int ctype, tmp;
        int woodBecomes, oilBecomes;
    } cases[] = {
        {"no filter", PT_WATR, 0, PT_WATR, PT_WATR},
        {"an oil filter", PT_WATR, PT_OIL, PT_WOOD, PT_WATR},
        {"a negative filter is none", PT_WATR, -PT_OIL, PT_WATR, PT_WATR},
        {"a filter past the table is none", PT_WATR, PT_NUM + PT_OIL, PT_WATR, PT_WATR},
        {"a filter naming a disabled element is none", PT_WATR, PT_NUM - 1, PT_WATR, PT_WATR},
        // Targets that cannot be made send it back to learning, and it learns the oil.
        {"a disabled target", PT_NUM - 1, 0, PT_WOOD, PT_OIL},
        {"itself as target", PT_CONV, 0, PT_WOOD, PT_OIL},
        {"a life rule past the table", (24 << 9) | PT_LIFE, 0, PT_WOOD, PT_OIL},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int conv = field.Put(100, 100, Glyph(PT_CONV).Ctype(c.ctype).Tmp(c.tmp));
        field.Put(99, 100, PT_WOOD);
        field.Put(101, 100, PT_OIL);
        RunUpdate(field, conv);
        EXPECT_EQ(field.TypeAt(99, 100), c.woodBecomes) << c.what;
        EXPECT_EQ(field.TypeAt(101, 100), c.oilBecomes) << c.what;
        if (c.oilBecomes == PT_OIL)
        {
            EXPECT_EQ(field.Sim().parts[conv].ctype, PT_OIL) << c.what;
        }
        ExpectFieldConsistent(field.Sim());
    }
}

TEST_F(FieldArtTest, ConverterTakesThePhotonOrWhatLiesUnderIt)
{
    // A photon over wood: with no filter the photon is taken, with a wood filter the wood under it.
    const int conv = field.Put(100, 100, Glyph(PT_CONV).Ctype(PT_WATR).Tmp(PT_WOOD));
    field.Put(101, 100, PT_WOOD);
    const int phot = field.Put(101, 100, PT_PHOT);
    RunUpdate(field, conv);
    EXPECT_EQ(field.Sim().pmap[100][101] & PMAPMASK, PT_WATR);
    EXPECT_EQ(field.Sim().parts[phot].type, PT_PHOT);

    field.Sim().parts[conv].tmp = 0;
    field.Sim().parts[conv].ctype = PT_NEUT;
    RunUpdate(field, conv);
    EXPECT_EQ(field.Sim().parts[phot].type, PT_NEUT);
    EXPECT_EQ(field.Sim().pmap[100][101] & PMAPMASK, PT_WATR);
}

// ---- PUMP and GPMP ----------------------------------------------------------------------------------

TEST_F(FieldArtTest, PscnSwitchesAPumpOnAndNscnSwitchesItOff)
{
    // PSCN and NSCN each within the pump's reach, out of each other's.
    field.Draw(100, 100, {"P", " ", "U", " ", "N"},
               {{'P', PT_PSCN}, {'U', Glyph(PT_PUMP).Life(0).Temp(283.15f)}, {'N', PT_NSCN}});
    const Point pump = field.At('U');
    field.Step(10);
    EXPECT_EQ(field.LifeAt(pump), 0);
    EXPECT_FLOAT_EQ(PressureAt(field, pump.x, pump.y), 0.0f); // off: no pressure

    Spark(field, 100, 100);
    field.Step(10);
    EXPECT_EQ(field.LifeAt(pump), 10);
    field.Step(30);
    const float on = PressureAt(field, pump.x, pump.y);
    // Driven towards 283.15 - 273.15 = 10 (semiconductors break under much more); the open air around
    // drains it, so it settles well below.
    EXPECT_GT(on, 1.0f);
    EXPECT_LE(on, 10.0f);

    Spark(field, 100, 104);
    field.Step(15);
    EXPECT_EQ(field.LifeAt(pump), 0);
    field.Step(30);
    EXPECT_LT(PressureAt(field, pump.x, pump.y), on * 0.5f); // left to the air, it drains away
}

TEST(Pump, PressureFromTemperature)
{
    struct Case
    {
        float temp, after; // the pressure of each of the five cells after one update from 0
        float tempAfter;
    } cases[] = {
        {273.15f, 0.0f, 273.15f},
        {373.15f, 10.0f, 373.15f},
        {1000.0f, 25.6f, 529.15f},   // held at the top of its range
        {3.0f, -25.6f, 17.15f},      // and at the bottom
        {std::numeric_limits<float>::quiet_NaN(), 25.6f, 529.15f}, // a NaN never reaches the air
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int p = field.Put(102, 102, Glyph(PT_PUMP).Temp(c.temp)); // cell (25, 25)
        RunUpdate(field, p);
        Simulation &sim = field.Sim();
        for (auto [cx, cy] : {std::pair{24, 25}, {25, 24}, {25, 25}, {25, 26}, {26, 25}})
            EXPECT_NEAR(sim.pressure[cy][cx], c.after, 1e-4f) << c.temp << " at " << cx << "," << cy;
        EXPECT_FLOAT_EQ(sim.pressure[24][24], 0.0f);
        EXPECT_FLOAT_EQ(sim.parts[p].temp, c.tempAfter);
    }
}

TEST_F(FieldArtTest, PumpCopiesPressureValuesFromFilters)
{
    Simulation &sim = field.Sim();
    const int p = field.Put(103, 103, Glyph(PT_PUMP).Tmp(1)); // cell (25, 25); the filter below is in row 26
    field.Put(103, 104, Glyph(PT_FILT).Ctype(0x10000100 + 40));
    field.Put(104, 103, Glyph(PT_FILT).Ctype(0x10000100 + 300)); // past 256: not a pressure value
    RunUpdate(field, p);
    EXPECT_FLOAT_EQ(sim.pressure[26][25], 40.0f);
    EXPECT_FLOAT_EQ(sim.pressure[25][26], 0.0f);
    EXPECT_FLOAT_EQ(sim.pressure[25][25], 0.0f); // no pull towards its temperature in this mode
}

TEST(Pump, PowerSpreadsThroughTouchingPumps)
{
    struct Case
    {
        int own, neighbour;
        int ownAfter, neighbourAfter;
    } cases[] = {
        {10, 0, 10, 10}, // an on pump switches an off one on
        {10, 5, 9, 5},   // and follows one switching off
        {10, 10, 10, 10},
        {5, 0, 4, 0}, // a pump switching off only counts down
    };
    for (int type : {PT_PUMP, PT_GPMP})
        for (const Case &c : cases)
        {
            FieldArt field;
            const int a = field.Put(100, 100, Glyph(type).Life(c.own));
            const int b = field.Put(102, 98, Glyph(type).Life(c.neighbour));
            RunUpdate(field, a);
            EXPECT_EQ(field.Sim().parts[a].life, c.ownAfter) << type << ": " << c.own << " by " << c.neighbour;
            EXPECT_EQ(field.Sim().parts[b].life, c.neighbourAfter) << type << ": " << c.own << " by " << c.neighbour;
        }
}

TEST(GravityPump, SetsTheMassOfItsCell)
{
    struct Case
    {
        float temp, mass;
    } cases[] = {{273.15f, 0.0f}, {323.15f, 10.0f}, {2000.0f, 51.2f}, {17.15f, -51.2f}, {1.0f, -51.2f}};
    for (const Case &c : cases)
    {
        FieldArt field;
        Simulation &sim = field.Sim();
        const int g = field.Put(102, 102, Glyph(PT_GPMP).Temp(c.temp));
        sim.gravMap[25 * CELL_COLUMNS + 25] = 7.0f; // set, not added to
        RunUpdate(field, g);
        EXPECT_NEAR(sim.gravMap[25 * CELL_COLUMNS + 25], c.mass, 1e-4f) << c.temp;
        sim.parts[g].life = 0;
        sim.gravMap[25 * CELL_COLUMNS + 25] = 7.0f;
        RunUpdate(field, g);
        EXPECT_FLOAT_EQ(sim.gravMap[25 * CELL_COLUMNS + 25], 7.0f) << "off at " << c.temp;
    }
}

// ---- Shields ----------------------------------------------------------------------------------------

namespace
{
// The shield particles (any level) in the square of radius r around (x, y), and those of one level.
int ShieldsAround(const FieldArt &field, int x, int y, int r)
{
    int n = 0;
    for (int type : {PT_SHLD1, PT_SHLD2, PT_SHLD3, PT_SHLD4})
        n += field.CountIn(type, x - r, y - r, x + r, y + r);
    return n;
}
}

TEST_F(FieldArtTest, SparkedShieldGrowsAroundTheSpark)
{
    // A METL wire runs into a small shield; sparking the wire makes the shield spread.
    field.Draw(100, 100, {"####SS", "    SS"}, {{'#', PT_METL}, {'S', PT_SHLD1}});
    Spark(field, 100, 100);
    field.Step(20);
    EXPECT_GT(ShieldsAround(field, 104, 100, 4), 4 + 8) << field.Picture(96, 96, 112, 106, {{PT_SHLD1, '1'},
        {PT_SHLD2, '2'}, {PT_SHLD3, '3'}, {PT_SHLD4, '4'}, {PT_METL, '#'}, {PT_SPRK, '*'}});
    EXPECT_EQ(field.Count(PT_METL) + field.Count(PT_SPRK), 4); // the wire itself is left alone
}

TEST(Shield, FirstLevelSparkedAlwaysGrowsUnrefractoryShield)
{
    // Whatever the level-up draw gives, the seven empty pixels around the spark get SHLD1 with life 0.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        FieldArt field(seed);
        const int s = field.Put(100, 100, PT_SHLD1);
        PutSpark(field, 101, 100, PT_METL, 3);
        RunUpdate(field, s);
        const int level = field.Sim().parts[s].type;
        ASSERT_TRUE(level == PT_SHLD1 || level == PT_SHLD2) << seed;
        EXPECT_EQ(field.Sim().parts[s].life, level == PT_SHLD2 ? 7 : 0) << seed;
        EXPECT_EQ(field.CountIn(PT_SHLD1, 100, 99, 102, 101), 7 + (level == PT_SHLD1)) << seed;
        for (int x = 101; x <= 102; x++)
            for (int y = 99; y <= 101; y++)
                if (field.TypeAt(x, y) == PT_SHLD1)
                {
                    EXPECT_EQ(field.LifeAt(x, y), 0) << seed;
                }
    }
}

TEST(Shield, RefractoryShieldIgnoresSparks)
{
    for (int type : {PT_SHLD1, PT_SHLD2, PT_SHLD3, PT_SHLD4})
    {
        FieldArt field;
        const int s = field.Put(100, 100, Glyph(type).Life(1));
        PutSpark(field, 101, 100, PT_METL, 3);
        RunUpdate(field, s);
        // Level 2 with life thickens into its own neighbours instead; none grows around the spark.
        EXPECT_EQ(field.CountIn(PT_SHLD1, 102, 99, 102, 101), 0) << type;
        EXPECT_EQ(field.Sim().parts[s].type, type);
    }
}

TEST(Shield, HigherLevelsGrowRefractoryShieldAroundASpark)
{
    for (int type : {PT_SHLD2, PT_SHLD3, PT_SHLD4})
    {
        FieldArt field;
        const int s = field.Put(100, 100, type);
        PutSpark(field, 101, 100, PT_METL, 3);
        RunUpdate(field, s);
        EXPECT_EQ(field.CountIn(PT_SHLD1, 102, 99, 102, 101), 3) << type;
        for (int y = 99; y <= 101; y++)
            EXPECT_EQ(field.LifeAt(102, y), 7) << type;
    }
}

TEST_F(FieldArtTest, RisenSecondLevelThickensWhileItsLifeLasts)
{
    const int s = field.Put(100, 100, Glyph(PT_SHLD2).Life(7));
    RunUpdate(field, s);
    EXPECT_EQ(field.CountIn(PT_SHLD1, 99, 99, 101, 101), 8);
    EXPECT_EQ(field.LifeAt(100, 101), 0); // grown without refractory

    FieldArt rested;
    const int r = rested.Put(100, 100, PT_SHLD2);
    RunUpdate(rested, r);
    EXPECT_EQ(rested.Count(PT_SHLD1), 0);
}

TEST(Shield, HigherLevelsPullTheirWeakerNeighboursUp)
{
    struct Case
    {
        int type, life, neighbour, neighbourAfter;
    } cases[] = {
        {PT_SHLD3, 4, PT_SHLD1, PT_SHLD2}, {PT_SHLD3, 3, PT_SHLD1, PT_SHLD1}, // only while life is above 3
        {PT_SHLD4, 4, PT_SHLD2, PT_SHLD3}, {PT_SHLD4, 3, PT_SHLD2, PT_SHLD2},
        {PT_SHLD4, 7, PT_SHLD1, PT_SHLD1}, // level 4 pulls up level 2 only
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        // Enclosed, so that no growth draws interfere.
        field.Draw(98, 98, {"DDDDD", "D   D", "D   D", "D   D", "DDDDD"}, {{'D', PT_DMND}});
        field.Draw(99, 99, {"nnn", "n n", "nnn"}, {{'n', c.neighbour}});
        const int s = field.Put(100, 100, Glyph(c.type).Life(c.life));
        RunUpdate(field, s);
        EXPECT_EQ(field.CountIn(c.neighbourAfter, 99, 99, 101, 101), 8) << c.type << " life " << c.life;
        if (c.neighbourAfter != c.neighbour)
        {
            EXPECT_EQ(field.LifeAt(99, 99), 7);
        }
    }
}

TEST(Shield, LowerLevelsRiseNextToHigherOnes)
{
    // Level 1 next to level 3 rises to 2, level 2 next to level 4 to 3: 2/5 per neighbour per update.
    for (auto [type, next, risen] : {std::tuple{PT_SHLD1, PT_SHLD3, PT_SHLD2}, {PT_SHLD2, PT_SHLD4, PT_SHLD3}})
    {
        int rose = 0;
        for (uint32_t seed = 1; seed <= 200; seed++)
        {
            FieldArt field(seed);
            const int s = field.Put(100, 100, type);
            field.Put(101, 101, next);
            RunUpdate(field, s);
            if (field.Sim().parts[s].type == risen)
            {
                rose++;
                EXPECT_EQ(field.Sim().parts[s].life, 7);
            }
            else
                EXPECT_EQ(field.Sim().parts[s].type, type);
        }
        EXPECT_GT(rose, 50) << type;
        EXPECT_LT(rose, 110) << type;
    }
}

TEST(Shield, UpperLevelsDropToSecondWhenTheyGrowIntoEmptySpace)
{
    for (int type : {PT_SHLD3, PT_SHLD4})
    {
        FieldArt field;
        const int s = field.Put(100, 100, Glyph(type).Life(2));
        int updates = 0;
        while (field.Sim().parts[s].type == type && updates < 100000)
        {
            RunUpdate(field, s);
            updates++;
        }
        ASSERT_EQ(field.Sim().parts[s].type, PT_SHLD2) << type;
        EXPECT_EQ(field.Sim().parts[s].life, 2) << type; // its own life unchanged
        ASSERT_EQ(field.CountIn(PT_SHLD1, 99, 99, 101, 101), 1) << type;
        for (int x = 99; x <= 101; x++)
            for (int y = 99; y <= 101; y++)
                if (field.TypeAt(x, y) == PT_SHLD1)
                {
                    EXPECT_EQ(field.LifeAt(x, y), 7) << type;
                }
        ExpectFieldConsistent(field.Sim());
    }
}

TEST_F(FieldArtTest, EnclosedShieldNeverGrows)
{
    field.Draw(99, 99, {"DDD", "D D", "DDD"}, {{'D', PT_DMND}});
    const int s = field.Put(100, 100, PT_SHLD4);
    for (int k = 0; k < 20000; k++)
        RunUpdate(field, s);
    EXPECT_EQ(field.Sim().parts[s].type, PT_SHLD4);
    EXPECT_EQ(field.Count(PT_SHLD1), 0);
}

// ---- LDTC -------------------------------------------------------------------------------------------

namespace
{
// An LDTC at (200, 200) with a METL to its left, and what the line to its right holds: characters from
// x = 201 on ('w' WATR, 's' STNE, 'L' LIFE of rule 3, 'l' LIFE of rule 4). Whether the METL was sparked.
bool SparksMetl(int ctype, int tmp, int life, int tmp2, const std::string &line)
{
    FieldArt field;
    const int d = field.Put(200, 200, Glyph(PT_LDTC).Ctype(ctype).Tmp(tmp).Life(life).Tmp2(tmp2));
    field.Put(199, 200, PT_METL);
    for (size_t k = 0; k < line.size(); k++)
    {
        const int x = 201 + int(k);
        if (line[k] == 'w')
            field.Put(x, 200, PT_WATR);
        else if (line[k] == 's')
            field.Put(x, 200, PT_STNE);
        else if (line[k] == 'L' || line[k] == 'l')
        {
            EXPECT_GE(field.Sim().CreatePart(-1, x, 200, PT_LIFE, line[k] == 'L' ? 3 : 4), 0);
        }
    }
    RunUpdate(field, d);
    ExpectFieldConsistent(field.Sim());
    return field.TypeAt(199, 200) == PT_SPRK;
}
}

TEST(LinearDetector, SparksTheNeighbourOppositeWhatItSees)
{
    const std::string tenAway = "         w";
    struct Case
    {
        const char *what;
        int ctype, tmp, life, tmp2;
        std::string line;
        bool sparks;
    } cases[] = {
        {"water ten pixels away", PT_WATR, 0, 0, 0, tenAway, true},
        {"water at the far edge", PT_WATR, 0, 0, 0, std::string(XRES - 202, ' ') + "w", true},
        {"a stone in between", PT_WATR, 0, 0, 0, "   s     w", false},
        {"a stone passed over (option 8)", PT_WATR, 0, 0, 8, "   s     w", true},
        {"nothing to see", PT_WATR, 0, 0, 0, "", false},
        {"inverted: a stone first", PT_WATR, 0, 0, 1, "   s     w", true},
        {"inverted: water first", PT_WATR, 0, 0, 1, tenAway, false},
        {"inverted: nothing to see", PT_WATR, 0, 0, 1, "", false},
        {"ctype 0 matches anything", 0, 0, 0, 0, "  s", true},
        {"ctype 0 matches even inverted", 0, 0, 0, 1, "  s", true},
        {"skipping 5, water at the 5th", PT_WATR, 0, 5, 0, "    w", false},
        {"skipping 5, water at the 6th", PT_WATR, 0, 5, 0, "     w", true},
        {"skipping 5, a stone inside the skip", PT_WATR, 0, 5, 0, "s    w", true},
        {"skipping 5 then 3: water at the 8th", PT_WATR, 3, 5, 0, "       w", true},
        {"skipping 5 then 3: water at the 9th", PT_WATR, 3, 5, 0, "        w", false},
        {"the rule of a LIFE", (3 << 9) | PT_LIFE, 0, 0, 0, "  L", true},
        {"another rule of LIFE", (3 << 9) | PT_LIFE, 0, 0, 0, "  l", false},
        // Wild values: a negative length or skip counts as none, a huge one covers the whole line.
        {"a negative length", PT_WATR, -4, 0, 0, tenAway, true},
        {"a negative skip", PT_WATR, 0, -7, 0, tenAway, true},
        {"a negative skip with ctype 0 does not see the detector", 0, 0, -1, 0, "", false},
        {"a huge skip", PT_WATR, 0, 1 << 30, 0, tenAway, false},
        {"a huge length", PT_WATR, 0x7FFFFFFF, 3, 0, tenAway, true},
        {"a ctype naming no element", PT_NUM - 1, 0, 0, 0, tenAway, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SparksMetl(c.ctype, c.tmp, c.life, c.tmp2, c.line), c.sparks) << c.what;
}

TEST(LinearDetector, PassesOverNeighboursThatCannotTakeItsSpark)
{
    struct Case
    {
        int type, life;
    } cases[] = {{PT_METL, 3}, {PT_PTCT, 0}, {PT_NTCT, 0}, {PT_INWR, 0}, {PT_SLTW, 0}, {PT_WATR, 0}, {PT_STNE, 0}};
    for (const Case &c : cases)
    {
        FieldArt field;
        const int d = field.Put(200, 200, Glyph(PT_LDTC).Ctype(0));
        field.Put(199, 200, Glyph(c.type).Life(c.life));
        field.Put(203, 200, PT_STNE);
        RunUpdate(field, d);
        EXPECT_EQ(field.TypeAt(199, 200), c.type) << c.type;
    }
}

TEST(LinearDetector, SeesInAllEightDirectionsUpToTheFieldsEdge)
{
    // A detector near the corner with a METL on every side; one dust at the end of each line. The lines
    // towards the near edges run out at once.
    for (auto [x, y] : {std::pair{5, 5}, {XRES - 6, YRES - 6}, {5, YRES - 6}})
    {
        FieldArt field;
        // Skipping the first pixel, each line starts behind the METL opposite.
        const int d = field.Put(x, y, Glyph(PT_LDTC).Ctype(PT_DUST).Life(1));
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
                if (dx || dy)
                {
                    field.Put(x + dx, y + dy, PT_METL);
                    field.Put(x - 3 * dx, y - 3 * dy, PT_DUST);
                }
        RunUpdate(field, d);
        EXPECT_EQ(field.CountIn(PT_SPRK, x - 1, y - 1, x + 1, y + 1), 8) << x << "," << y;
    }
}

TEST(LinearDetector, CopiesWavelengthsIntoAFilterLine)
{
    struct Case
    {
        const char *what;
        int ctype, tmp2;
        bool stoneFirst;
        int expected; // the filters' ctype afterwards (they start at 0x1234)
    } cases[] = {
        {"any particle", 0, 0, false, 0x3FFFFFFF},
        {"photons", PT_PHOT, 0, false, 0x3FFFFFFF},
        {"ctype 0 passes over a stone", 0, 0, true, 0x3FFFFFFF},
        {"looking for photons, a stone ends it", PT_PHOT, 0, true, 0x1234},
        {"position map only (option 2)", 0, 2, false, 0x1234},
        {"filters left alone (option 4)", 0, 4, false, 0x1234},
    };
    for (const Case &c : cases)
    {
        FieldArt field;
        const int d = field.Put(200, 200, Glyph(PT_LDTC).Ctype(c.ctype).Tmp2(c.tmp2));
        for (int x = 196; x <= 199; x++)
            field.Put(x, 200, Glyph(PT_FILT).Ctype(0x1234));
        field.Put(195, 200, PT_STNE); // the filter line ends here
        field.Put(194, 200, Glyph(PT_FILT).Ctype(0x1234));
        if (c.stoneFirst)
            field.Put(203, 200, PT_STNE);
        const int phot = field.Put(206, 200, PT_PHOT);
        field.Sim().parts[phot].vx = field.Sim().parts[phot].vy = 0.0f;
        RunUpdate(field, d);
        EXPECT_EQ(field.CtypeAlong(196, 200, 199, 200), std::vector<int>(4, c.expected)) << c.what;
        EXPECT_EQ(field.CtypeAt(194, 200), 0x1234) << c.what;
    }

    // A filter at the end of the line gives its own wavelengths.
    FieldArt field;
    const int d = field.Put(200, 200, Glyph(PT_LDTC).Ctype(PT_FILT));
    field.Put(199, 200, Glyph(PT_FILT).Ctype(0x1234));
    field.Put(210, 200, Glyph(PT_FILT).Ctype(0xFF));
    RunUpdate(field, d);
    EXPECT_EQ(field.CtypeAt(199, 200), 0xFF);
}

TEST_F(FieldArtTest, NegativeOptionsActOnceAndAreCleared)
{
    // -1 has every option bit: inverted, position map only, no filters, passing over.
    const int d = field.Put(200, 200, Glyph(PT_LDTC).Ctype(PT_WATR).Tmp(-3).Tmp2(-1));
    field.Put(199, 200, PT_METL);
    field.Put(201, 201, Glyph(PT_FILT).Ctype(0x1234));
    field.Put(199, 199, PT_PHOT); // opposite the filter
    field.Put(205, 200, PT_WATR);
    field.Put(208, 200, PT_STNE); // passed over until something not water... which it is: inverted
    RunUpdate(field, d);
    EXPECT_EQ(field.TypeAt(199, 200), PT_SPRK);
    EXPECT_EQ(field.CtypeAt(201, 201), 0x1234);
    EXPECT_EQ(field.Sim().parts[d].tmp2, 0);
    EXPECT_EQ(field.Sim().parts[d].tmp, 0);
}
