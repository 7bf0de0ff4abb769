#include "sim/SimulationInternals.h"
#include "sim/elements/ElementTurn.h"

// Black and white holes add and remove gravity mass every frame: 0.1 for tmp 0 (or below 0.1 / 0.001),
// tmp / 1000 otherwise, at most 51.2.
TEST_F(FieldArtTest, HolesAddAndRemoveGravityMass)
{
    struct Case
    {
        int tmp;
        float mass;
    };
    for (int type : {PT_NBHL, PT_NWHL})
        for (const Case c : {Case{0, 0.1f}, Case{-5, 0.1f}, Case{50, 0.1f}, Case{500, 0.5f}, Case{100000, 51.2f}})
        {
            FieldArt f;
            const int h = f.Draw(100, 100, {"H"}, {{'H', Glyph(type).Tmp(c.tmp)}});
            const int cell = 25 * CELL_COLUMNS + 25;
            f.Sim().gravMap[cell] = 1.0f;
            EXPECT_EQ(RunUpdate(f, h), 0);
            EXPECT_FLOAT_EQ(f.Sim().gravMap[cell], type == PT_NBHL ? 1.0f + c.mass : 1.0f - c.mass) << c.tmp;
        }
}

// A black hole's pixel swallows what comes onto it, and removing the hole clears the flag.
TEST_F(FieldArtTest, BlackHoleFlagFollowsTheHole)
{
    const int h = field.Draw(100, 100, {"H"}, {{'H', PT_NBHL}});
    EXPECT_EQ(field.Sim().Internals().blackHoleMap[100][100], 1);
    field.Sim().KillPart(h);
    EXPECT_EQ(field.Sim().Internals().blackHoleMap[100][100], 0);
    field.Draw(100, 100, {"D"}, {{'D', PT_DMND}});
    field.Step(2);
    EXPECT_EQ(field.TypeAt(100, 100), PT_DMND);
}
