// SPNG: soaking up water, giving it out as DSTW, levelling with other sponge, steaming next to fire or
// when hot, and its colour.
#include <gtest/gtest.h>
#include <climits>
#include <vector>
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;

// The eight neighbours of (X0, Y0) in the order the sponge visits them (column by column).
std::vector<Point> Neighbours()
{
    std::vector<Point> out;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            if (dx || dy)
                out.push_back({X0 + dx, Y0 + dy});
    return out;
}

void SetPressureAround(Simulation &sim, float p)
{
    for (int cy = Y0 / CELL - 2; cy <= Y0 / CELL + 2; cy++)
        for (int cx = X0 / CELL - 2; cx <= X0 / CELL + 2; cx++)
            sim.pressure[cy][cx] = p;
}
}

// When it may not take up (pressure beyond +-3, a full load, above 374 K) the sponge fills each empty
// neighbour with DSTW, one unit each.
TEST(Sponge, GivesOutDistilledWaterUnderPressureWhenFullOrHot)
{
    struct Case
    {
        const char *name;
        int life;
        float pressure, temp;
        int expectedLife;
    };
    const Case cases[] = {
        {"full", 50, 0.0f, 295.15f, 42},
        {"one short of full", 49, 0.0f, 295.15f, 49},
        {"pressed", 20, 3.01f, 295.15f, 12},
        {"pressed to the limit", 20, 3.0f, 295.15f, 20},
        {"sucked", 20, -3.01f, 295.15f, 12},
        {"sucked to the limit", 20, -3.0f, 295.15f, 20},
        {"above 374 K", 20, 0.0f, 374.5f, 12}, // and no room left for steam afterwards
        {"holding less than the room", 3, 5.0f, 295.15f, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_SPNG).Life(c.life).Temp(c.temp));
        SetPressureAround(field.Sim(), c.pressure);
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.LifeAt(X0, Y0), c.expectedLife);
        EXPECT_EQ(field.Count(PT_DSTW), c.life - c.expectedLife);
        EXPECT_EQ(field.Count(PT_WTRV), 0);
        // The first units go to the first neighbours in column order.
        const std::vector<Point> around = Neighbours();
        for (int k = 0; k < c.life - c.expectedLife; k++)
            EXPECT_EQ(field.TypeAt(around[k]), PT_DSTW);
    }
}

TEST_F(FieldArtTest, FullSpongePlacesEightDropsInItsFirstFrame)
{
    field.Draw(X0, Y0, {"S"}, {{'S', Glyph(PT_SPNG).Life(50)}});
    field.Step(1);
    EXPECT_EQ(field.LifeAt(X0, Y0), 42);
    EXPECT_EQ(field.Count(PT_DSTW), 8);
}

// The worked case: a load of 30 next to one fire with seven free neighbours.
TEST_F(FieldArtTest, SpongeNextToFireSteamsItsLoadOff)
{
    field.Draw(X0 - 1, Y0 - 1, {"F..", ".S.", "..."},
               {{'F', Glyph(PT_FIRE).Life(100)}, {'S', Glyph(PT_SPNG).Life(30).Temp(295.0f)}});
    UpdateAt(field, X0, Y0);
    EXPECT_EQ(field.LifeAt(field.At('F')), 99); // 100 / 60 = 1
    EXPECT_EQ(field.LifeAt(X0, Y0), 13);        // 30 - 30 / 3 = 20, then seven steam particles
    EXPECT_FLOAT_EQ(field.TempAt(X0, Y0), 155.0f);
    EXPECT_EQ(field.Count(PT_WTRV), 7);
    // Each steam particle takes the temperature of the moment, in the order of the neighbours.
    float expected = 295.0f;
    for (const Point &p : Neighbours())
    {
        if (p == field.At('F'))
            continue;
        EXPECT_EQ(field.TypeAt(p), PT_WTRV);
        EXPECT_FLOAT_EQ(field.TempAt(p), expected);
        expected -= 20.0f;
    }
}

// Fires shorten by a sixtieth of their life above 60, else by 1 above 2; the sponge loses a third (above
// 3), one unit per steam particle, and what the steam could not answer: n fires count as n / 2 (1 as 1).
TEST(Sponge, FireDriesTheSpongeEvenWithoutRoomForSteam)
{
    struct Case
    {
        const char *name;
        std::vector<std::string> art;
        int fireLife, load;
        int expectedLoad, expectedFireLife;
    };
    const Case cases[] = {
        {"one fire, no room", {"FDD", "DSD", "DDD"}, 100, 30, 19, 99},
        {"two fires, no room", {"FDD", "DSD", "DDF"}, 50, 30, 19, 49},
        {"eight fires", {"FFF", "FSF", "FFF"}, 2, 30, 16, 2},
        {"a small load is not cut by a third", {"FDD", "DSD", "DDD"}, 100, 3, 2, 99},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        FieldArt field;
        field.Draw(X0 - 1, Y0 - 1, c.art,
                   {{'F', Glyph(PT_FIRE).Life(c.fireLife)}, {'D', PT_DMND}, {'S', Glyph(PT_SPNG).Life(c.load)}});
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.LifeAt(X0, Y0), c.expectedLoad);
        EXPECT_EQ(field.LifeAt(field.At('F')), c.expectedFireLife);
        EXPECT_EQ(field.Count(PT_WTRV), 0);
    }
}

// At exactly 374 K the sponge still takes water up, and then steams off what it took in the same update.
TEST_F(FieldArtTest, SpongeAtTheSteamingPointTakesUpAndSteamsInOneUpdate)
{
    field.Draw(X0 - 1, Y0 - 1, {"WWW", "WSW", "WWW"},
               {{'W', Glyph(PT_DSTW)}, {'S', Glyph(PT_SPNG).Temp(374.0f)}});
    int soaked = 0;
    for (int k = 0; k < 200 && !soaked; k++)
    {
        UpdateAt(field, X0, Y0);
        soaked = 8 - field.Count(PT_DSTW);
    }
    ASSERT_GT(soaked, 0);
    EXPECT_EQ(field.Count(PT_WTRV), soaked);
    EXPECT_EQ(field.LifeAt(X0, Y0), 0);
    EXPECT_FLOAT_EQ(field.TempAt(X0, Y0), 374.0f - 20.0f * float(soaked));
}

// A salt share of tmp in 2147483647 leaves SALT behind instead of feeding the sponge: SLTW with tmp 0
// always feeds it, a share of the whole always leaves salt.
TEST(Sponge, SaltShareDecidesBetweenSoakingAndLeavingSalt)
{
    for (int share : {0, INT_MAX})
    {
        SCOPED_TRACE(share);
        FieldArt field;
        field.Draw(X0, Y0, {"SW"}, {{'S', PT_SPNG}, {'W', Glyph(PT_SLTW).Tmp(share)}});
        int k = 0;
        while (k++ < 1000 && field.TypeAt(X0 + 1, Y0) == PT_SLTW)
            UpdateAt(field, X0, Y0);
        if (share == 0)
        {
            EXPECT_EQ(field.TypeAt(X0 + 1, Y0), 0);
            EXPECT_EQ(field.LifeAt(X0, Y0), 1);
        }
        else
        {
            EXPECT_EQ(field.TypeAt(X0 + 1, Y0), PT_SALT);
            EXPECT_EQ(field.TmpAt(X0 + 1, Y0), 0);
            EXPECT_EQ(field.LifeAt(X0, Y0), 0);
        }
    }
}

// Each soaked neighbour feeds one unit and leaves what its rule gives: FRZW and water vanish, PSTE turns
// into CLST, CBNW into CO2; other neighbours are left alone.
TEST(Sponge, SoakableNeighboursAndWhatTheyLeave)
{
    struct Case
    {
        int type, leaves;
    };
    const Case cases[] = {{PT_WATR, 0}, {PT_DSTW, 0}, {PT_FRZW, 0}, {PT_PSTE, PT_CLST}, {PT_CBNW, PT_CO2}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        FieldArt field;
        field.Put(X0, Y0, PT_SPNG);
        const int n = field.Put(X0, Y0 + 1, Glyph(c.type).Tmp(0));
        field.Put(X0, Y0 - 1, PT_OIL);
        int k = 0;
        while (k++ < 1000 && field.LifeAt(X0, Y0) == 0)
            UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.LifeAt(X0, Y0), 1);
        EXPECT_EQ(field.TypeAt(X0, Y0 + 1), c.leaves);
        if (c.leaves)
        {
            EXPECT_EQ(field.IndexAt(X0, Y0 + 1), n); // the same slot, turned
        }
        EXPECT_EQ(field.TypeAt(X0, Y0 - 1), PT_OIL);
    }
}

// Over frames a sponge in a pool takes up water until it holds 50 and never more.
TEST_F(FieldArtTest, SpongeSoaksUpWaterUntilItHoldsFifty)
{
    Simulation &sim = field.Sim();
    const int x1 = 200, y1 = 200, side = 20;
    for (int k = -1; k <= side; k++)
    {
        field.Put(x1 + k, y1 + side, PT_DMND);
        field.Put(x1 - 1, y1 + k, PT_DMND);
        field.Put(x1 + side, y1 + k, PT_DMND);
    }
    for (int y = y1; y < y1 + side; y++)
        for (int x = x1; x < x1 + side; x++)
            field.Put(x, y, x == x1 + side / 2 && y == y1 + side / 2 ? Glyph(PT_SPNG) : Glyph(PT_WATR));
    const int sponge = field.IndexAt(x1 + side / 2, y1 + side / 2);
    const int water = field.Count(PT_WATR);
    int maxLoad = 0;
    const int frames = field.StepUntil(3000, [&] {
        maxLoad = std::max(maxLoad, sim.parts[sponge].life);
        return sim.parts[sponge].life >= 50;
    });
    ASSERT_GT(frames, 0);
    field.Step(100);
    EXPECT_EQ(sim.parts[sponge].type, PT_SPNG);
    EXPECT_LE(maxLoad, 50);
    EXPECT_EQ(sim.parts[sponge].life, 50);
    // What it holds came out of the pool (some more water left salt behind).
    EXPECT_LE(field.Count(PT_WATR) + field.Count(PT_SLTW), water - 50);
}

// Loads level out between sponge particles within two pixels; a negative load counts as 0 for the
// difference, so a sponge keeps giving to one below zero until it is dry itself.
TEST(Sponge, LoadsLevelOutWithinTwoPixels)
{
    {
        FieldArt field;
        field.Draw(X0, Y0, {"A.B...C"},
                   {{'A', Glyph(PT_SPNG).Life(40)}, {'B', Glyph(PT_SPNG).Life(0)}, {'C', Glyph(PT_SPNG).Life(0)}});
        field.Step(300);
        const int a = field.LifeAt(field.At('A')), b = field.LifeAt(field.At('B'));
        EXPECT_EQ(a + b, 40);
        EXPECT_LE(std::abs(a - b), 1);
        EXPECT_EQ(field.LifeAt(field.At('C')), 0);
    }
    {
        FieldArt field;
        field.Draw(X0, Y0, {"AB"}, {{'A', Glyph(PT_SPNG).Life(3)}, {'B', Glyph(PT_SPNG).Life(-9)}});
        field.Step(300);
        EXPECT_EQ(field.LifeAt(field.At('A')), 0);
        EXPECT_EQ(field.LifeAt(field.At('B')), -6);
    }
}
