// Fuses, fuse powder and ignition cord: lighting and burning along a line.
#include <gtest/gtest.h>
#include "sim/elements/ElectricityTestSupport.h"

// Fuse and cord burning is checked at two scales: drawn lines are stepped through the whole
// simulation until the far end reacts, while single particles get their own update called to pin
// down the counters. Together the expectations give one life cycle: a fresh fuse rests at life 50,
// lighting drops it to 39, and at life 0 it turns into plasma. Pressure starts a separate
// countdown in tmp that ends in powder.
TEST_F(FieldArtTest, SparkedFuseBurnsToItsEnd)
{
    field.Draw(100, 200, {"SFFFFFFFFFFFF"}, {{'S', Glyph(PT_SPRK).Ctype(PT_METL)}, {'F', PT_FUSE}});
    field.Draw(100, 250, {" FFFFFFFFFFFF"}, {{'F', PT_FUSE}}); // no spark: stays
    const int last = field.IndexAt(112, 200);
    bool lastLit = false;
    const int frames = field.StepUntil(3000, [&] {
        const Particle &end = field.Sim().parts[last];
        // Remembered from frame to frame, because the last pixel is no longer a fuse when the loop
        // ends. Crumbling would also bring the count to 0, so only a life below 40 seen on the way
        // proves burning.
        lastLit = lastLit || (end.type == PT_FUSE && end.life < 40);
        return field.CountIn(PT_FUSE, 100, 190, 120, 210) == 0;
    });
    EXPECT_GT(frames, 0) << field.Picture(95, 195, 120, 205, {{PT_FUSE, 'F'}, {PT_PLSM, 'p'}, {PT_METL, 'M'}});
    EXPECT_TRUE(lastLit) << "the far end burnt, not only crumbled";
    EXPECT_EQ(field.CountIn(PT_FUSE, 100, 250, 120, 250), 12);
}

TEST_F(FieldArtTest, IgnitionCordCarriesFireToItsOtherEnd)
{
    field.Draw(100, 200, {"FCCCCCCCCCCCCTT", "             TT"},
               {{'F', PT_FIRE}, {'C', PT_IGNT}, {'T', PT_BANG}});
    const int frames = field.StepUntil(400, [&] { return field.Count(PT_BANG) == 0; });
    EXPECT_GT(frames, 0) << "the TNT at the far end went off";
    field.Step(5);
    EXPECT_EQ(field.Count(PT_IGNT), 0) << "and the whole cord burnt";
}

TEST_F(FieldArtTest, FuseAtLifeFortyNeverLights)
{
    for (int type : {PT_FUSE, PT_FSEP})
    {
        FieldArt f;
        const int i = f.Put(100, 100, Glyph(type).Life(40));
        PutSpark(f, 101, 100, PT_METL, 4);
        for (int k = 0; k < 60; k++)
            RunUpdate(f, i);
        EXPECT_EQ(f.LifeAt(100, 100), 40) << type;
        // Lighting depends on chance, so up to 60 tries are allowed. The loop stops at the first
        // change, which shows 41 going to 39 in one update.
        f.Sim().parts[i].life = 41;
        for (int k = 0; k < 60 && f.LifeAt(100, 100) == 41; k++)
            RunUpdate(f, i);
        EXPECT_EQ(f.LifeAt(100, 100), 39) << type << ": one more life and the spark lights it";
    }
}

TEST_F(FieldArtTest, HotFuseNeedsSomethingBesideIt)
{
    const int alone = field.Put(100, 100, Glyph(PT_FUSE).Temp(1000.0f));
    const int paired = field.Put(120, 100, Glyph(PT_FUSE).Temp(1000.0f));
    field.Put(122, 102, PT_DMND);
    for (int k = 0; k < 200; k++)
    {
        RunUpdate(field, alone);
        // Stops updating once lit; otherwise the life would go on falling from 39 and the final
        // check would miss the moment of lighting.
        if (field.LifeAt(120, 100) > 40)
            RunUpdate(field, paired);
    }
    EXPECT_EQ(field.LifeAt(100, 100), 50);
    EXPECT_EQ(field.LifeAt(120, 100), 39);
}

TEST_F(FieldArtTest, BurntOutFuseBecomesShortPlasma)
{
    for (int type : {PT_FUSE, PT_FSEP})
    {
        const int i = field.Put(100, 100, Glyph(type).Life(0));
        EXPECT_EQ(RunUpdate(field, i), 1);
        EXPECT_EQ(field.TypeAt(100, 100), PT_PLSM);
        EXPECT_EQ(field.LifeAt(100, 100), 50);
        field.Sim().KillPart(i);
    }
}

TEST_F(FieldArtTest, FuseUnderPressureCrumblesToPowder)
{
    const int i = field.Put(100, 100, PT_FUSE);
    field.Sim().pressure[100 / CELL][100 / CELL] = 3.0f;
    RunUpdate(field, i);
    EXPECT_EQ(field.TmpAt(100, 100), 39);
    field.Sim().pressure[100 / CELL][100 / CELL] = 0.0f;
    // Starts at 1 for the update made under pressure. That one left tmp at 39, 39 more bring it to
    // 0 without any pressure, and the 41st turns the fuse into powder.
    int updates = 1;
    while (field.TypeAt(100, 100) == PT_FUSE && updates < 100)
    {
        RunUpdate(field, i);
        updates++;
    }
    EXPECT_EQ(field.TypeAt(100, 100), PT_FSEP);
    EXPECT_EQ(updates, 41);
}

TEST_F(FieldArtTest, BurningCordPassesTheFireOnInItsLastUpdate)
{
    const int lit = field.Put(100, 100, Glyph(PT_IGNT).Tmp(1));
    const int next = field.Put(101, 100, PT_IGNT);
    std::vector<int> litAfter;
    for (int k = 0; k < 3; k++)
    {
        RunUpdate(field, lit);
        // Runs after the lit cord in each round, so it meets the life that cord has just counted
        // down to. The neighbour catches in round two, one round before the first cord's life is
        // found to be 0.
        RunUpdate(field, next);
        litAfter.push_back(field.TmpAt(101, 100));
    }
    EXPECT_EQ(litAfter, (std::vector<int>{0, 1, 1})) << "lit once the first cord's life is 1";
    EXPECT_EQ(field.Sim().parts[lit].life, 0);
}
