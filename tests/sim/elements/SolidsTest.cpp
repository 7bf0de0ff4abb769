// The structural solids: goo taking up air once pressed, wood remembering its heat, glass shattering on a
// pressure step, brick glowing, ceramic crumbling under suction and its shades.
#include <gtest/gtest.h>
#include <climits>
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;

float &PressureAt(Simulation &sim, int x, int y)
{
    return sim.pressure[y / CELL][x / CELL];
}
}

TEST(Goo, StaysInertUntilPressureExceedsOneThenFollowsTheAir)
{
    FieldArt field;
    Simulation &sim = field.Sim();
    field.Put(X0, Y0, PT_GOO);
    const Particle &goo = *field.PartAt(X0, Y0);
    sim.velocityX[Y0 / CELL][X0 / CELL] = 2.0f;
    sim.velocityY[Y0 / CELL][X0 / CELL] = -1.0f;

    PressureAt(sim, X0, Y0) = 1.0f;
    UpdateAt(field, X0, Y0);
    EXPECT_EQ(goo.life, 0);
    EXPECT_EQ(goo.vx, 0.0f);

    PressureAt(sim, X0, Y0) = 1.01f;
    UpdateAt(field, X0, Y0);
    EXPECT_GE(goo.life, 300);
    EXPECT_LE(goo.life, 379);
    EXPECT_FLOAT_EQ(goo.vx, 0.2f);
    EXPECT_FLOAT_EQ(goo.vy, -0.1f);

    // Once started it keeps taking velocity, whatever the pressure does, and its life is not drawn again.
    const int life = goo.life;
    PressureAt(sim, X0, Y0) = 0.0f;
    UpdateAt(field, X0, Y0);
    EXPECT_EQ(goo.life, life);
    EXPECT_FLOAT_EQ(goo.vx, 0.4f);
    EXPECT_FLOAT_EQ(goo.vy, -0.2f);
}

// Over frames, pressed goo lasts 300 to 379 frames and is then removed by the core.
TEST_F(FieldArtTest, PressedGooDisappearsAfterItsLife)
{
    Simulation &sim = field.Sim();
    field.Draw(X0, Y0, {"GGG"}, {{'G', PT_GOO}});
    for (int cy = 0; cy < CELL_ROWS; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
            sim.pressure[cy][cx] = 2.0f;
    field.Step(1);
    for (int cy = 0; cy < CELL_ROWS; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
            sim.pressure[cy][cx] = 0.0f;
    EXPECT_EQ(field.Count(PT_GOO), 3);
    field.Step(297);
    EXPECT_EQ(field.Count(PT_GOO), 3);
    field.Step(82);
    EXPECT_EQ(field.Count(PT_GOO), 0);
}

TEST_F(FieldArtTest, WoodKeepsItsHottestTemperatureAbove450)
{
    const int i = field.Draw(X0, Y0, {"W"}, {{'W', Glyph(PT_WOOD).Temp(450.0f)}});
    Particle &wood = field.Sim().parts[i];
    field.Step(1);
    EXPECT_EQ(wood.tmp, 0);
    for (float t : {600.7f, 295.0f, 500.0f})
    {
        wood.temp = t;
        field.Step(1);
        EXPECT_EQ(wood.tmp, 600) << t;
    }
}

// Glass breaks when the pressure of its cell changes by more than 0.25 between two of its updates; a
// pane made where the pressure is already high starts from that pressure.
TEST(Glass, ShattersOnAQuickPressureChange)
{
    struct Case
    {
        float start, next;
        bool breaks;
    };
    const Case cases[] = {{5.0f, 5.0f, false}, {5.0f, 5.25f, false}, {5.0f, 5.26f, true},
                          {5.0f, 4.74f, true}, {-2.0f, -2.2f, false}, {0.0f, 10.0f, true}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.next);
        FieldArt field;
        Simulation &sim = field.Sim();
        PressureAt(sim, X0, Y0) = c.start;
        field.Put(X0, Y0, PT_GLAS);
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), PT_GLAS);
        PressureAt(sim, X0, Y0) = c.next;
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), c.breaks ? PT_BGLA : PT_GLAS);
    }
}

TEST_F(FieldArtTest, GlassPaneShattersInABlastButNotInSteadyPressure)
{
    Simulation &sim = field.Sim();
    for (int cy = 0; cy < CELL_ROWS; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
            sim.pressure[cy][cx] = 4.0f;
    field.Draw(X0, Y0, {"GGGGGGGG"}, {{'G', PT_GLAS}});
    field.Step(3);
    EXPECT_EQ(field.Count(PT_GLAS), 8);
    for (int x = X0; x < X0 + 8; x++)
        PressureAt(sim, x, Y0) = 12.0f;
    field.Step(1);
    EXPECT_EQ(field.Count(PT_GLAS), 0);
    EXPECT_EQ(field.Count(PT_BGLA), 8);
}

TEST(Ceramic, CrumblesToClayDustBelowMinus30)
{
    for (float p : {-30.0f, -30.01f})
    {
        SCOPED_TRACE(p);
        FieldArt field;
        const int i = field.Put(X0, Y0, PT_CRMC);
        PressureAt(field.Sim(), X0, Y0) = p;
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), p < -30.0f ? PT_CLST : PT_CRMC);
        EXPECT_EQ(field.IndexAt(X0, Y0), i); // the slot is re-made in place
    }
}
