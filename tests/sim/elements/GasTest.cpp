// BOYL, CO2, CAUS, FOG, RFRG and WTRV: pressure from heat, carbonation, caustic dissolving, rime, the
// refrigerant's temperature following its pressure, and steam.
#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include "sim/elements/ElementCalls.h"

namespace
{
// Each gas is put at one fixed pixel, usually with the air around it set to a known pressure, and
// its update is called directly instead of stepping the whole simulation. Reactions that depend on
// chance are retried up to a limit or sampled over many seeds, while fixed rules are judged after
// a single call. Cases get a fresh field, so pressure and particles left by one cannot affect the
// next. The cell indices follow from the pixel, and pressure is addressed row first.
constexpr int X0 = 100, Y0 = 100, CX = X0 / CELL, CY = Y0 / CELL;

// Fills 5 x 5 cells, so the neighbouring cells a gas reads or changes also start from a known
// value. Nothing is clipped at the border: the centre must lie at least two cells inside the
// field.
void SetPressureAround(Simulation &sim, float p)
{
    for (int cy = CY - 2; cy <= CY + 2; cy++)
        for (int cx = CX - 2; cx <= CX + 2; cx++)
            sim.pressure[cy][cx] = p;
}

// Gives the bit pattern of a float as an int, the form in which the refrigerant keeps its last
// pressure in tmp. Copying the bytes avoids the undefined behaviour of a pointer cast and
// preserves NaN and infinity, which a numeric conversion could not.
int FloatBits(float f)
{
    int bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
}

TEST(Gas, BoyleRaisesThePressureTheHotterItIs)
{
    float reached[2];
    for (int hot = 0; hot < 2; hot++)
    {
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_BOYL).Temp(hot ? 2000.0f : 400.0f));
        SetPressureAround(field.Sim(), 0.0f);
        for (int k = 0; k < 100; k++)
            UpdateAt(field, X0, Y0);
        reached[hot] = field.Sim().pressure[CY][CX];
    }
    EXPECT_GT(reached[0], 0.0f);
    // 2000 K is five times 400 K, so asking for a factor above 4 leaves some slack while still
    // ruling out a push that ignores temperature.
    EXPECT_GT(reached[1], 4.0f * reached[0]);

    // At 300 K (h = 3) in air at 5: the cells that only rise stay, the others move towards 3.
    FieldArt field;
    field.Put(X0, Y0, Glyph(PT_BOYL).Temp(300.0f));
    SetPressureAround(field.Sim(), 5.0f);
    UpdateAt(field, X0, Y0);
    Simulation &sim = field.Sim();
    EXPECT_EQ(sim.pressure[CY][CX], 5.0f);
    EXPECT_EQ(sim.pressure[CY + 1][CX], 5.0f);
    EXPECT_EQ(sim.pressure[CY - 1][CX], 5.0f);
    // One update closes a thousandth of the gap: 5 + 0.001 * (3 - 5) = 4.998.
    for (const auto &c : {std::pair{CX + 1, CY}, {CX + 1, CY + 1}, {CX - 1, CY}, {CX - 1, CY - 1}})
        EXPECT_FLOAT_EQ(sim.pressure[c.second][c.first], 4.998f);

    // A temperature that is no number leaves the air alone.
    Particle *boyle = field.PartAt(X0, Y0);
    ASSERT_NE(boyle, nullptr);
    boyle->temp = std::numeric_limits<float>::quiet_NaN();
    sim.elements[PT_BOYL].Update(&sim, field.IndexAt(X0, Y0), X0, Y0, 0, 0, sim.parts, sim.pmap);
    // This cell moves in both directions, so it would show a change: another update at 300 K would
    // have lowered it to about 4.996, and a NaN written into it would fail the comparison.
    EXPECT_FLOAT_EQ(sim.pressure[CY][CX + 1], 4.998f);
}

TEST(Gas, BoyleWithOxygenBecomesWater)
{
    FieldArt field;
    field.Put(X0, Y0, PT_BOYL);
    field.Put(X0 + 1, Y0, PT_O2);
    SetPressureAround(field.Sim(), 0.0f);
    for (int k = 0; k < 500 && field.TypeAt(X0, Y0) == PT_BOYL; k++)
        UpdateAt(field, X0, Y0);
    EXPECT_EQ(field.TypeAt(X0, Y0), PT_WATR);
    EXPECT_EQ(field.TypeAt(X0 + 1, Y0), 0);
    // The air started at 0, so the reaction has to leave a strong push behind as well as using up
    // the oxygen.
    EXPECT_GT(field.Sim().pressure[CY][CX], 3.9f);
}

// CO2 from carbonated water gives its water back when it carbonates more water; plain CO2 is used up.
TEST(Gas, CarbonDioxideFromSodaWaterGivesItsWaterBack)
{
    for (int ctype : {5, 0})
    {
        SCOPED_TRACE(ctype);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_CBNW).Tmp(1));
        SetPressureAround(field.Sim(), 0.0f);
        field.Put(X0 + 1, Y0, PT_WATR);
        // The released gas, as carbonated water leaves it.
        field.Sim().ChangePartType(field.IndexAt(X0, Y0), X0, Y0, PT_CO2);
        Particle *gas = field.PartAt(X0, Y0);
        ASSERT_NE(gas, nullptr);
        // Set after the type change, so the gas carries exactly the value under test: 5 marks gas
        // that came out of soda water, 0 plain gas.
        gas->ctype = ctype;
        for (int k = 0; k < 2000 && field.TypeAt(X0 + 1, Y0) == PT_WATR; k++)
            UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0 + 1, Y0), PT_CBNW);
        EXPECT_EQ(field.TypeAt(X0, Y0), ctype == 5 ? PT_WATR : 0);
    }
}

TEST(Gas, CausticGasMakesRefrigerantOnlyAbovePressureThree)
{
    // The limit itself must not react, so one value sits on it and one just above. A single update
    // decides, as no chance is involved.
    for (float p : {3.0f, 3.01f})
    {
        SCOPED_TRACE(p);
        FieldArt field;
        field.Put(X0, Y0, PT_CAUS);
        field.Put(X0 + 1, Y0, PT_GAS);
        SetPressureAround(field.Sim(), p);
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), p > 3.0f ? PT_RFRG : PT_CAUS);
        EXPECT_EQ(field.TypeAt(X0 + 1, Y0), p > 3.0f ? PT_RFRG : PT_GAS);
    }
}

// Life 49 dies in its next update whatever its chance; life 50 dies only when the chance fails.
TEST(Gas, CausticGasTestsItsStrengthAfterTheChance)
{
    int dissolvedAt50 = 0, diedAt50 = 0;
    for (int seed = 1; seed <= 120; seed++)
    {
        for (int life : {49, 50})
        {
            FieldArt field(seed);
            field.Put(X0, Y0, Glyph(PT_CAUS).Life(life));
            field.Put(X0 + 1, Y0, Glyph(PT_IRON));
            UpdateAt(field, X0, Y0);
            // At 49 the gas is gone after one update for all 120 seeds. If strength were tested
            // before the chance in a way that let it survive, some seed would leave it here.
            if (life == 49)
                EXPECT_EQ(field.TypeAt(X0, Y0), 0);
            else if (field.TypeAt(X0 + 1, Y0) == 0)
            {
                dissolvedAt50++;
                EXPECT_EQ(field.LifeAt(X0, Y0), 49);
            }
            else
                diedAt50 += field.TypeAt(X0, Y0) == 0;
        }
    }
    EXPECT_GT(dissolvedAt50, 0);
    // No third outcome is allowed at life 50: either the iron is dissolved and one life is paid,
    // leaving 49, or the iron stays and the gas dies.
    EXPECT_EQ(dissolvedAt50 + diedAt50, 120);
}

TEST(Gas, UnchargedFogFreezesOnSolidsButNotOnCloners)
{
    for (int solid : {PT_DMND, PT_CLNE})
    {
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_FOG).Life(0));
        field.Put(X0 + 1, Y0, solid);
        // Freezing happens by chance. Beside diamond the loop ends as soon as rime forms; beside
        // the cloner it has to run through all 300 updates without a change.
        for (int k = 0; k < 300 && field.TypeAt(X0, Y0) == PT_FOG; k++)
            UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), solid == PT_DMND ? PT_RIME : PT_FOG);
    }
}

// The refrigerant's temperature scales with (P + 257) / (previous P + 257); a stored pressure that gives
// no positive finite divisor is skipped and replaced by the present one.
TEST(Gas, RefrigerantTemperatureFollowsItsPressure)
{
    struct Case
    {
        const char *name;
        int storedBits;
        float pressure, temp, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Worked through: going from 0 to 257 gives 300 * 514 / 257 = 600, and the way back gives 600
    // * 257 / 514 = 300. A stored -257 makes the divisor 0 and -300 makes it -43, so both leave
    // the temperature alone, as NaN and infinity do.
    const Case cases[] = {
        {"0 to 257", 0, 257.0f, 300.0f, 600.0f},
        {"new at 0", 0, 0.0f, 300.0f, 300.0f},
        {"257 back to 0", FloatBits(257.0f), 0.0f, 600.0f, 300.0f},
        {"stored -257", FloatBits(-257.0f), 10.0f, 300.0f, 300.0f},
        {"stored NaN", FloatBits(nan), 10.0f, 300.0f, 300.0f},
        {"stored infinity", FloatBits(std::numeric_limits<float>::infinity()), 10.0f, 300.0f, 300.0f},
        {"stored -300", FloatBits(-300.0f), 10.0f, 300.0f, 300.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_RFRG).Temp(c.temp).Tmp(c.storedBits));
        SetPressureAround(field.Sim(), c.pressure);
        UpdateAt(field, X0, Y0);
        EXPECT_FLOAT_EQ(field.TempAt(X0, Y0), c.expected);
        // Checked for the skipped cases too: replacing an unusable stored pressure lets the next
        // update scale normally again.
        EXPECT_EQ(field.TmpAt(X0, Y0), FloatBits(c.pressure));
    }
    // The liquid form shares the update.
    FieldArt field;
    // Comparing the function pointers is enough to extend the cases above to the liquid.
    EXPECT_EQ(field.Sim().elements[PT_RFGL].Update, field.Sim().elements[PT_RFRG].Update);
}

TEST(Gas, SteamSplitsAbove4000AndFireSteamCools)
{
    struct Case
    {
        float temp;
        int ctype;
        bool splits;
        float after;
    };
    // 4000 K itself does not split. At 2000 K the two cases differ only in ctype, and steam marked
    // with fire loses 2 K per update while plain steam keeps its heat.
    const Case cases[] = {{5000.0f, 0, true, 5000.0f}, {4000.0f, 0, false, 4000.0f}, {2000.0f, PT_FIRE, false, 1998.0f},
                          {2000.0f, 0, false, 2000.0f}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.temp);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_WTRV).Temp(c.temp).Ctype(c.ctype));
        Simulation &sim = field.Sim();
        const int i = field.IndexAt(X0, Y0);
        sim.elements[PT_WTRV].Update(&sim, i, X0, Y0, 0, 0, sim.parts, sim.pmap);
        if (c.splits)
        {
            // Which of the two gases appears is left open. The particle is read by index because
            // the maps still hold its old type until the next step.
            EXPECT_TRUE(sim.parts[i].type == PT_H2 || sim.parts[i].type == PT_O2);
            EXPECT_EQ(sim.parts[i].ctype, 0);
            field.Step(1); // the maps take the new type up
        }
        else
        {
            EXPECT_EQ(sim.parts[i].type, PT_WTRV);
            EXPECT_FLOAT_EQ(sim.parts[i].temp, c.after);
        }
    }
}
