/*
 * Checks how particles exchange heat and change type with temperature, pressure and gravity. A
 * test places particles, sets their temperature and state by hand, runs whole frames or a single
 * update turn, and compares the resulting type, fields and cell pressure. Chance is mostly removed
 * by raising an element's conductivity, and where it remains the turn is repeated up to a limit.
 * Most particles stand at pixel 302, whose cell has index 75 in both directions, the same cell
 * that the tests address as 300 / CELL.
 */
#include <cmath>
#include "FrameTestSupport.h"
#include "sim/SimulationInternals.h"

namespace
{
class SimulationHeatTest : public FrameTest
{
protected:
    // Gives particles one update turn directly, so a test can set state just before it and read
    // the effect of that turn alone.
    void Pass() { sim->UpdateParticleRange(0, MAX_PARTICLES); }

    // Conduction then happens on every turn instead of by chance.
    void AlwaysConduct(int type) { sim->elements[type].HeatConduct = 255; }

    // Both ranges include their ends. Empty pixels are left out of the average, and an area
    // without particles gives 0 instead of a division by zero.
    float MeanTemp(int x1, int x2, int y1, int y2) const
    {
        double sum = 0.0;
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                if (int e = sim->pmap[y][x])
                {
                    sum += double(sim->parts[ID(e)].temp);
                    n++;
                }
        return n ? float(sum / n) : 0.0f;
    }
};
}

TEST_F(SimulationHeatTest, HeatFlowsFromAHotBlockIntoAColdOneUntilTheyMeet)
{
    for (int y = 100; y < 110; y++)
        for (int x = 100; x < 120; x++)
            sim->parts[Put(PT_DMND, float(x), float(y))].temp = x < 110 ? 1000.0f : 300.0f;
    Frames(10);
    const float hot = MeanTemp(100, 109, 100, 109), cold = MeanTemp(110, 119, 100, 109);
    EXPECT_LT(hot, 990.0f);
    EXPECT_GT(cold, 310.0f);
    Frames(590);
    const float hotLater = MeanTemp(100, 109, 100, 109), coldLater = MeanTemp(110, 119, 100, 109);
    EXPECT_LT(std::fabs(hotLater - coldLater), 10.0f);
    EXPECT_NEAR((hotLater + coldLater) / 2.0f, 650.0f, 40.0f);
    // Exchange only evens temperatures out, so none may leave the starting range. The loop can
    // treat every slot as a live particle because nothing dies in this scene.
    for (int k = 0; k <= sim->lastActiveIndex; k++)
    {
        ASSERT_GE(sim->parts[k].temp, 300.0f);
        ASSERT_LE(sim->parts[k].temp, 1000.0f);
    }
}

TEST_F(SimulationHeatTest, MetalMeltsIntoLavaCarryingItAndSetsAgain)
{
    AlwaysConduct(PT_METL);
    AlwaysConduct(PT_LAVA);
    int i = Put(PT_METL, 302.0f, 302.0f);
    sim->parts[i].temp = 2000.0f;
    Pass();
    EXPECT_EQ(sim->parts[i].type, PT_LAVA);
    EXPECT_EQ(sim->parts[i].ctype, PT_METL);
    EXPECT_NEAR(sim->parts[i].temp, 2000.0f - 28.9f, 0.01f);
    // The temperature is 1971.1 after the latent heat is taken, and (1971.1 - 700) / 7 = 181.6 is
    // cut to 181. Life is thus derived from the temperature after melting, not from the 2000
    // before it.
    EXPECT_EQ(sim->parts[i].life, int((sim->parts[i].temp - 700.0f) / 7.0f));
    // The map entry holds the type beside the index, so a change of type has to rewrite it.
    EXPECT_EQ(sim->pmap[302][302], PMAP(i, PT_LAVA));

    sim->parts[i].temp = 600.0f;
    Pass();
    EXPECT_EQ(sim->parts[i].type, PT_METL);
    EXPECT_EQ(sim->parts[i].ctype, 0);
    // Leaving the lava state takes the metal's latent heat off, like entering it.
    EXPECT_NEAR(sim->parts[i].temp, 600.0f - 28.9f, 0.01f);
}

TEST_F(SimulationHeatTest, LavaBoilsAsItsMetalAndCondensesStraightBack)
{
    AlwaysConduct(PT_LAVA);
    AlwaysConduct(PT_GASEOUS);
    int i = Put(PT_LAVA, 302.0f, 302.0f);
    sim->parts[i].ctype = PT_METL;
    sim->parts[i].temp = 3100.0f;
    // A reference into the map, so the assignment further down resets the cell and the second
    // change of pressure is measured alone.
    float &p = sim->pressure[300 / CELL][300 / CELL];
    Pass();
    ASSERT_EQ(sim->parts[i].type, PT_GASEOUS);
    EXPECT_EQ(sim->parts[i].ctype, PT_METL);
    EXPECT_NEAR(sim->parts[i].temp, 3100.0f - 634.3f, 0.01f);
    EXPECT_NEAR(p, 15.36f, 1e-4f);

    p = 0.0f;
    Pass();
    // The vapour turns into the metal itself without passing through lava, and takes back exactly
    // the pressure that boiling added.
    EXPECT_EQ(sim->parts[i].type, PT_METL);
    EXPECT_EQ(sim->parts[i].ctype, 0);
    EXPECT_NEAR(p, -15.36f, 1e-4f);
}

TEST_F(SimulationHeatTest, WaterBoilsToVapourAndCondenses)
{
    AlwaysConduct(PT_WATR);
    AlwaysConduct(PT_WTRV);
    int i = Put(PT_WATR, 302.0f, 302.0f);
    sim->parts[i].tmp = 0; // no salt in it
    sim->parts[i].temp = 1000.0f;
    Pass();
    ASSERT_EQ(sim->parts[i].type, PT_WTRV);
    // Boiling costs 350 degrees, 1000 - 350 = 650, and condensing gives them back, 10 + 350 = 360.
    // The vapour does not become the water it came from but PT_DSTW.
    EXPECT_NEAR(sim->parts[i].temp, 650.0f, 0.01f);
    EXPECT_GT(sim->pressure[300 / CELL][300 / CELL], 0.0f);

    sim->pressure[300 / CELL][300 / CELL] = 0.0f;
    sim->parts[i].temp = 10.0f;
    Pass();
    EXPECT_EQ(sim->parts[i].type, PT_DSTW);
    EXPECT_NEAR(sim->parts[i].temp, 360.0f, 0.01f);

    // Water full of salt leaves the salt behind.
    int s = Put(PT_WATR, 200.0f, 200.0f);
    sim->parts[s].tmp = 2147483647;
    sim->parts[s].temp = 1000.0f;
    Pass();
    EXPECT_EQ(sim->parts[s].type, PT_SALT);
}

TEST_F(SimulationHeatTest, GasesWithAPhaseThresholdCondenseIntoTheGenericLiquid)
{
    AlwaysConduct(PT_H2);
    AlwaysConduct(PT_LIQUID);
    int i = Put(PT_H2, 302.0f, 302.0f);
    sim->parts[i].temp = 20.0f;
    sim->parts[i].tmp = 77;
    Pass();
    ASSERT_EQ(sim->parts[i].type, PT_LIQUID);
    EXPECT_EQ(sim->parts[i].ctype, PT_H2);
    EXPECT_EQ(sim->parts[i].tmp, 77);
    EXPECT_NEAR(sim->parts[i].temp, 28.0f, 0.01f);
    // Condensing lowers the pressure by 0.00512 for each degree of the threshold, about 0.104 in
    // all. It is not reset before the next turn.
    EXPECT_NEAR(sim->pressure[300 / CELL][300 / CELL], -0.00512f * 20.271f, 1e-6f);

    sim->parts[i].temp = 20.5f;
    Pass();
    EXPECT_EQ(sim->parts[i].type, PT_H2);
    EXPECT_EQ(sim->parts[i].ctype, 0);

    // Lower pressure keeps it a gas below its threshold.
    int j = Put(PT_H2, 202.0f, 202.0f);
    // At zero pressure the gas condensed at 20 degrees; here it is colder still, at 18.5, and
    // stays a gas, so the threshold must have moved down with the pressure.
    sim->pressure[200 / CELL][200 / CELL] = -1.0f;
    sim->parts[j].temp = 18.5f;
    Pass();
    EXPECT_EQ(sim->parts[j].type, PT_H2);
}

TEST_F(SimulationHeatTest, GasIonisesIntoPlasmaAndRecombines)
{
    AlwaysConduct(PT_GASEOUS);
    AlwaysConduct(PT_PLSM);
    int i = Put(PT_GASEOUS, 302.0f, 302.0f);
    sim->parts[i].ctype = PT_METL;
    sim->parts[i].tmp = 5;
    sim->parts[i].temp = 10000.0f;
    Pass();
    ASSERT_EQ(sim->parts[i].type, PT_PLSM);
    EXPECT_EQ(sim->parts[i].ctype, PT_METL);
    EXPECT_EQ(sim->parts[i].tmp, 5);
    // tmp2 is 1 while the gas is ionised and goes back to 0 when it recombines. Neither change
    // takes or gives heat, so the temperatures are compared exactly.
    EXPECT_EQ(sim->parts[i].tmp2, 1);
    EXPECT_EQ(sim->parts[i].temp, 10000.0f);

    sim->parts[i].temp = 9000.0f;
    Pass();
    EXPECT_EQ(sim->parts[i].type, PT_GASEOUS);
    EXPECT_EQ(sim->parts[i].ctype, PT_METL);
    EXPECT_EQ(sim->parts[i].tmp2, 0);
    EXPECT_EQ(sim->parts[i].temp, 9000.0f);
}

TEST_F(SimulationHeatTest, GenericFormsWithAnUnusableCtypeActAsIfTheyHadNone)
{
    struct Case
    {
        int type;
        int ctype;
        float temp;
        int becomes;
    } cases[] = {
        {PT_LAVA, 9999, 500.0f, PT_STNE},       {PT_LAVA, -4, 4000.0f, PT_LAVA},
        {PT_LAVA, 300, 500.0f, PT_STNE},        {PT_GASEOUS, 700, 10.0f, PT_GASEOUS},
        {PT_GASEOUS, 700, 20000.0f, PT_GASEOUS}, {PT_LIQUID, 100000, 10.0f, PT_LIQUID},
        {PT_PLSM, -1, 100.0f, PT_PLSM},         {PT_PLSM, 511, 100.0f, PT_PLSM},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " ctype " << c.ctype);
        sim->Clear();
        AlwaysConduct(c.type);
        sim->ambientHeatEnabled = 1;
        int i = Put(c.type, 302.0f, 302.0f);
        sim->parts[i].ctype = c.ctype;
        sim->parts[i].temp = c.temp;
        sim->parts[i].life = 50;
        Pass();
        EXPECT_EQ(sim->parts[i].type, c.becomes);
    }
}

TEST_F(SimulationHeatTest, LavaLifeFollowsItsTemperature)
{
    AlwaysConduct(PT_LAVA);
    // Pairs of temperature and expected life, (temperature - 700) / 7 with a ceiling of 400: 1400
    // gives 100, 3500 gives 400, and 20000 would give 2757 but is held at 400.
    const float cases[][2] = {{3500.0f, 400.0f}, {700.0f, 0.0f}, {1400.0f, 100.0f}, {20000.0f, 400.0f}};
    for (const auto &c : cases)
    {
        int i = Put(PT_LAVA, 302.0f, 302.0f);
        sim->parts[i].ctype = PT_VIBR; // sets again only below 273.15 K
        sim->parts[i].temp = c[0];
        sim->UpdateParticleRange(i, i);
        EXPECT_EQ(sim->parts[i].life, int(c[1])) << c[0];
        // Frees the pixel for the next case's particle.
        sim->KillPart(i);
    }
}

TEST_F(SimulationHeatTest, ConductionGateAndPairsThatDoNotExchange)
{
    AlwaysConduct(PT_HSWC);
    AlwaysConduct(PT_DMND);
    struct Case
    {
        int centre, centreLife;
        int neighbour, neighbourLife;
        bool exchanges;
    } cases[] = {
        {PT_DMND, 0, PT_DMND, 0, true},  {PT_HSWC, 10, PT_DMND, 0, true}, {PT_HSWC, 0, PT_DMND, 0, false},
        {PT_DMND, 0, PT_HSWC, 0, false}, {PT_DMND, 0, PT_HSWC, 10, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.centre << "/" << c.centreLife << " next to " << c.neighbour << "/"
                                        << c.neighbourLife);
        sim->Clear();
        int a = Put(c.centre, 302.0f, 302.0f);
        int b = Put(c.neighbour, 303.0f, 302.0f);
        sim->parts[a].life = c.centreLife;
        sim->parts[b].life = c.neighbourLife;
        sim->parts[a].temp = 1000.0f;
        sim->parts[b].temp = 300.0f;
        // Only the centre has its turn, yet the neighbour's temperature changes too: the exchange
        // writes the mean, (1000 + 300) / 2 = 650, to both.
        sim->UpdateParticleRange(a, a);
        EXPECT_EQ(sim->parts[a].temp != 1000.0f, c.exchanges);
        if (c.exchanges)
        {
            EXPECT_EQ(sim->parts[b].temp, 650.0f);
        }
    }
}

TEST_F(SimulationHeatTest, LifeCoolsAndStopsAtZero)
{
    int i = Put(PT_LIFE, 302.0f, 302.0f);
    sim->parts[i].temp = 30.0f;
    // Conduction is off in this mode, so the drop from 30 to 0 is the element's own cooling, which
    // must not go below zero.
    sim->legacyHeat = 1;
    Pass();
    EXPECT_EQ(sim->parts[i].temp, 0.0f);
}

TEST_F(SimulationHeatTest, PressureAndGravityTransitions)
{
    struct Case
    {
        float pressure;
        int tmp;
        int becomes;
    } cases[] = {{2.6f, 0, PT_BRMT}, {1.5f, 0, PT_BMTL}, {1.5f, 1, PT_BRMT}, {0.5f, 1, PT_BMTL}};
    for (const Case &c : cases)
    {
        sim->Clear();
        int i = Put(PT_BMTL, 302.0f, 302.0f);
        sim->parts[i].tmp = c.tmp;
        sim->pressure[300 / CELL][300 / CELL] = c.pressure;
        Pass();
        EXPECT_EQ(sim->parts[i].type, c.becomes) << c.pressure << " " << c.tmp;
    }
    // Gravity strong enough counts like pressure.
    sim->Clear();
    int i = Put(PT_BMTL, 302.0f, 302.0f);
    // The gravity map is one flat array, so the row is multiplied by the row length, unlike the
    // pressure map with its two indices.
    sim->gravityX[(300 / CELL) * CELL_COLUMNS + 300 / CELL] = 0.7f;
    Pass();
    EXPECT_EQ(sim->parts[i].type, PT_BRMT);
}

TEST_F(SimulationHeatTest, PressureFromAChangeInsideAWallWaitsForTheParticleToLeave)
{
    AlwaysConduct(PT_WATR);
    sim->wallMap[75][75] = WL_LIQD;
    int i = Put(PT_WATR, 301.0f, 301.0f);
    sim->parts[i].tmp = 0;
    sim->parts[i].temp = 1000.0f;
    Pass();
    ASSERT_EQ(sim->parts[i].type, PT_WTRV);
    EXPECT_EQ(sim->pressure[75][75], 0.0f);
    // The cell's pressure stays at 0 and the change, 0.00512 x 373 = about 1.91, is stored under
    // the particle's index instead.
    EXPECT_NEAR(sim->Internals().pendingPressure[i], 0.00512f * 373.0f, 1e-5f);
}

TEST_F(SimulationHeatTest, LegacyModeBoilsWaterByContactAndTurnsFuelsByPressure)
{
    sim->legacyHeat = 1;
    // Without gravity the water does not fall away from the fire during its many turns.
    sim->elements[PT_WATR].Gravity = 0.0f;
    int w = Put(PT_WATR, 302.0f, 302.0f);
    // Fire in the 5 x 5 block around the water; only the water takes turns.
    for (int k = 0; k < 8; k++)
        Put(PT_FIRE, 300.0f + float(k % 4), k < 4 ? 300.0f : 304.0f);
    // Boiling by contact is a matter of chance, so the water gets up to 200 turns and the loop
    // ends as soon as its type changes.
    for (int k = 0; k < 200 && sim->parts[w].type == PT_WATR; k++)
        sim->UpdateParticleRange(w, w);
    int oil = Put(PT_OIL, 102.0f, 102.0f);
    // Pixel 102 is in cell 25. One turn at this low pressure is enough for the oil.
    sim->pressure[25][25] = -7.0f;
    sim->UpdateParticleRange(oil, oil);
    EXPECT_EQ(sim->parts[w].type, PT_WTRV);
    EXPECT_EQ(sim->parts[oil].type, PT_GAS);
    // Heat does not flow in the legacy mode.
    EXPECT_EQ(sim->parts[w].temp, sim->elements[PT_WATR].Temperature);
}

TEST_F(SimulationHeatTest, HotDensePlasmaOfHydrogenFuses)
{
    AlwaysConduct(PT_PLSM);
    // Kept in its cell: no wandering, no rising.
    sim->elements[PT_PLSM].Diffusion = 0.0f;
    sim->elements[PT_PLSM].Gravity = 0.0f;
    int i = Put(PT_PLSM, 302.0f, 302.0f);
    sim->parts[i].ctype = PT_H2;
    sim->parts[i].tmp2 = 1;
    int fused = 0;
    for (int k = 0; k < 60 && !fused; k++)
    {
        // Fusion needs heat and pressure together and happens by chance. All three values are set
        // again before each try, because a turn without fusion may change them.
        sim->parts[i].temp = 30000.0f;
        sim->parts[i].life = 100;
        sim->pressure[300 / CELL][300 / CELL] = 60.0f;
        sim->UpdateParticleRange(i, i);
        fused = sim->parts[i].ctype == PT_NBLE;
    }
    ASSERT_TRUE(fused);
    EXPECT_EQ(sim->parts[i].tmp, 1);
    // Fusion adds at least 15000 degrees and, from 60 to 90, at least 30 of pressure, measured
    // against the values set just before the successful turn.
    EXPECT_GE(sim->parts[i].temp, 30000.0f + 15000.0f);
    EXPECT_GE(sim->pressure[300 / CELL][300 / CELL], 90.0f);
    EXPECT_EQ(CountType(PT_NEUT), 1);
    EXPECT_EQ(CountType(PT_GAMMA), 1);
    EXPECT_EQ(CountType(PT_PHOT), 1);
}
