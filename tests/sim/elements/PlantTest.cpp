// PLNT, VINE and YEST: drinking water, oxygen after smoke, vines along wood, the heat tint, creeping
// vines and warm yeast.
#include <gtest/gtest.h>
#include "sim/elements/PlantTestSupport.h"

// Only the centre plant is updated, so new plants come from the water it touches. Drinking is left
// to chance, hence 300 turns and a loose bound.
TEST(Plant, DrinksWaterAndGrowsVinesAlongWood)
{
    FieldArt field;
    field.Draw(X0, Y0, {"WWW", "WPW", "WWW"}, {{'W', PT_WATR}, {'P', PT_PLNT}});
    for (int k = 0; k < 300; k++)
        UpdatePlant(field, X0 + 1, Y0 + 1, 0);
    EXPECT_GT(field.CountIn(PT_PLNT, X0, Y0, X0 + 2, Y0 + 2), 3);
    // Water becomes plant in its own cell, so the two counts must keep adding up to the nine cells
    // drawn.
    EXPECT_EQ(field.CountIn(PT_PLNT, X0, Y0, X0 + 2, Y0 + 2) + field.CountIn(PT_WATR, X0, Y0, X0 + 2, Y0 + 2), 9);

    // Vines only from a sprouting plant (tmp 1), only with an empty neighbour, and only next to wood.
    for (int tmp : {0, 1})
        for (int empty : {0, 3})
        {
            SCOPED_TRACE(testing::Message() << "tmp " << tmp << " empty " << empty);
            FieldArt f;
            f.Put(X0, Y0, Glyph(PT_PLNT).Tmp(tmp));
            f.Put(X0 + 1, Y0, PT_WOOD);
            // The number of empty neighbours is what the argument says, not what the field holds:
            // at 0 there are still free cells around, yet no vine may grow.
            for (int k = 0; k < 200; k++)
                UpdatePlant(f, X0, Y0, empty);
            const int vines = f.Count(PT_VINE);
            if (tmp == 1 && empty)
            {
                EXPECT_GT(vines, 0);
                EXPECT_EQ(f.CountIn(PT_VINE, X0, Y0 - 1, X0 + 2, Y0 + 1), vines);
            }
            else
                EXPECT_EQ(vines, 0);
        }
}

TEST(Plant, BreathesOutOxygenAfterEatingSmoke)
{
    FieldArt field;
    field.Put(X0, Y0, PT_PLNT);
    field.Put(X0 + 1, Y0, PT_SMKE);
    field.Put(X0 - 1, Y0, PT_DMND);
    for (int k = 0; k < 2000 && field.TypeAt(X0 + 1, Y0) == PT_SMKE; k++)
        UpdatePlant(field, X0, Y0, 7);
    const int life = field.LifeAt(X0, Y0);
    EXPECT_GE(life, 60);
    EXPECT_LE(life, 119);
    // Setting life to 2 skips the wait. The next update fills 7 cells, the 8 neighbours less the
    // diamond, as the eaten smoke has freed its own.
    field.Part(X0, Y0).life = 2;
    UpdatePlant(field, X0, Y0, 7);
    EXPECT_EQ(field.Count(PT_O2), 7);
    EXPECT_EQ(field.LifeAt(X0, Y0), 0);
}

TEST(Plant, VinesCreepAndLeavePlantBehind)
{
    FieldArt field;
    field.Put(X0, Y0, PT_VINE);
    field.Step(60);
    EXPECT_GT(field.Count(PT_PLNT), 3);
    // Growth moves the tip on and turns its old cell into plant, so at most one vine is left.
    EXPECT_LE(field.Count(PT_VINE), 1);

    // Boxed in, a vine cannot grow: it stays a vine or turns into plant where it is.
    FieldArt boxed;
    boxed.Draw(X0 - 1, Y0 - 1, {"DDD", "DVD", "DDD"}, {{'D', PT_DMND}, {'V', PT_VINE}});
    boxed.Step(40);
    EXPECT_EQ(boxed.Count(PT_VINE) + boxed.Count(PT_PLNT), 1);
}

TEST(Plant, YeastMultipliesOnlyWhenWarm)
{
    struct Case
    {
        float temp;
        bool grows;
    };
    // The warm range lies inside 303 K to 317 K; neither of these two ends lets yeast grow.
    for (const Case &c : {Case{310.0f, true}, Case{317.0f, false}, Case{303.0f, false}})
    {
        SCOPED_TRACE(c.temp);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_YEST).Temp(c.temp));
        for (int k = 0; k < 20; k++)
            UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.Count(PT_YEST) > 1, c.grows);
    }
}

TEST(Plant, DeadYeastKillsYeastExceptInLegacyMode)
{
    for (int legacy : {0, 1})
    {
        FieldArt field;
        field.Sim().legacyHeat = legacy;
        field.Put(X0, Y0, PT_YEST);
        field.Put(X0 + 1, Y0, PT_DYST);
        // The loop stops early once the yeast has died; in legacy mode it must survive all 100
        // updates.
        for (int k = 0; k < 100 && field.TypeAt(X0, Y0) == PT_YEST; k++)
            UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0), legacy ? PT_YEST : PT_DYST);
    }
}
