#include <algorithm>
#include <vector>
#include "sim/elements/ElementTurn.h"

// Quartz fed with salt water grows crystals into the room around it.
TEST_F(FieldArtTest, QuartzTouchingSaltWaterGrows)
{
    field.Draw(100, 100, {"D            D", "D            D", "D  SSSSSSS   D", "D  QQQQQQQ   D", "DDDDDDDDDDDDDD"},
               {{'D', PT_DMND}, {'S', PT_SLTW}, {'Q', PT_QRTZ}});
    const int frames = field.StepUntil(4000, [&] { return field.Count(PT_QRTZ) > 7; });
    ASSERT_GT(frames, 0) << field.Picture(100, 96, 113, 104, {{PT_DMND, 'D'}, {PT_SLTW, 'S'}, {PT_QRTZ, 'Q'}});
    EXPECT_EQ(field.CountIn(PT_QRTZ, 103, 103, 109, 103), 7);
}

// A sudden jump of pressure shatters cold quartz into broken quartz resting for 5 frames; the same jump
// leaves hot quartz whole.
TEST_F(FieldArtTest, SuddenPressureChangeShattersColdQuartz)
{
    field.Draw(100, 100, {"CCC"}, {{'C', Glyph(PT_QRTZ).Temp(20.0f)}});
    field.Draw(300, 100, {"HHH"}, {{'H', Glyph(PT_QRTZ).Temp(1000.0f)}});
    field.Step(2);
    Simulation &sim = field.Sim();
    for (int cy = 23; cy <= 27; cy++)
        for (int cx = 23; cx <= 27; cx++)
        {
            sim.pressure[cy][cx] = 20.0f;
            sim.pressure[cy][cx + 50] = 20.0f;
        }
    field.Step(1);
    EXPECT_EQ(field.TypesAlong(100, 100, 102, 100), std::vector<int>(3, PT_PQRT));
    EXPECT_EQ(field.LifeAlong(100, 100, 102, 100), std::vector<int>(3, 5));
    EXPECT_EQ(field.TypesAlong(300, 100, 302, 100), std::vector<int>(3, PT_QRTZ));
}

// The change that breaks quartz is more than 5 % of its temperature in kelvin, either way.
TEST_F(FieldArtTest, QuartzBreakingThresholdFollowsTemperature)
{
    struct Case
    {
        float temp, change;
        bool breaks;
    };
    const Case cases[] = {
        {0.0f, 0.001f, true}, {0.0f, -0.001f, true}, {0.0f, 0.0f, false}, {1000.0f, 49.0f, false},
        {1000.0f, 51.0f, true}, {1000.0f, -51.0f, true}, {1000.0f, -49.0f, false},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int i = f.Draw(100, 100, {"Q"}, {{'Q', Glyph(PT_QRTZ).Temp(c.temp).Tmp(-1)}});
        Simulation &sim = f.Sim();
        sim.parts[i].pavg[1] = 10.0f;
        sim.pressure[25][25] = 10.0f + c.change;
        RunUpdate(f, i);
        EXPECT_EQ(sim.parts[i].type, c.breaks ? PT_PQRT : PT_QRTZ) << c.temp << " K, change " << c.change;
        EXPECT_FLOAT_EQ(sim.parts[i].pavg[0], 10.0f);
        EXPECT_FLOAT_EQ(sim.parts[i].pavg[1], 10.0f + c.change);
        ExpectFieldConsistent(sim);
    }
}

// Dead quartz (store -1) never takes up salt water; live quartz does, one particle at a time.
TEST_F(FieldArtTest, OnlyLiveQuartzTakesUpSaltWater)
{
    for (int store : {-1, 0})
    {
        FieldArt f;
        // Resting after a break, so that the store is not spent on growing at once.
        f.Draw(100, 100, {"QS"}, {{'Q', Glyph(PT_QRTZ).Tmp(store).Life(5)}, {'S', PT_SLTW}});
        const int i = IndexOf(f, 'Q');
        Simulation &sim = f.Sim();
        const bool tookUp = RetryUntil(5000, [&] { return RunUpdate(f, i), f.TypeAt(101, 100) != PT_SLTW; });
        EXPECT_EQ(tookUp, store == 0);
        EXPECT_EQ(sim.parts[i].tmp, store == 0 ? 1 : -1);
        ExpectFieldConsistent(sim);
    }
}

// Broken quartz rests while its life lasts and while it moves; at rest with life 0 it grows a crystal
// and turns whole again.
TEST_F(FieldArtTest, BrokenQuartzGrowsOnlyAtRest)
{
    const int i = field.Draw(100, 100, {"P"}, {{'P', Glyph(PT_PQRT).Life(5).Tmp(3)}});
    Simulation &sim = field.Sim();
    for (int k = 0; k < 300; k++)
        RunUpdate(field, i);
    EXPECT_EQ(field.Count(PT_QRTZ), 0);
    EXPECT_EQ(sim.parts[i].life, 5);

    sim.parts[i].life = 0;
    sim.parts[i].vx = 0.5f;
    for (int k = 0; k < 300; k++)
        RunUpdate(field, i);
    EXPECT_EQ(field.Count(PT_QRTZ), 0);

    sim.parts[i].vx = 0.0f;
    sim.parts[i].tmp2 = 7;
    sim.parts[i].temp = 400.0f;
    RunUpdate(field, i);
    // One crystal per update; the store it took may be shared straight back to it.
    EXPECT_EQ(field.Count(PT_QRTZ), 2);
    EXPECT_EQ(sim.parts[i].type, PT_QRTZ);
    for (int k = 0; k <= sim.lastActiveIndex; k++)
        if (k != i && sim.parts[k].type == PT_QRTZ)
        {
            EXPECT_EQ(sim.parts[k].tmp2, 7);
            EXPECT_FLOAT_EQ(sim.parts[k].temp, 400.0f);
            EXPECT_GE(sim.parts[k].tmp, -1);
            EXPECT_EQ(sim.parts[i].tmp + std::max(sim.parts[k].tmp, 0), 2);
        }
    ExpectFieldConsistent(sim);
}

// Walled in by quartz, a crystal passes half its surplus to one neighbour with a smaller live store and
// none to dead neighbours or richer ones.
TEST_F(FieldArtTest, QuartzSharesItsStoreWithPoorerNeighbours)
{
    struct Case
    {
        int neighbourStore, ownAfter, raised;
    };
    const Case cases[] = {{1, 3, 1}, {4, 4, 1}, {-1, 5, 0}, {5, 5, 0}, {9, 5, 0}};
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Draw(100, 100, {"NNNNN", "NNNNN", "NN NN", "NNNNN", "NNNNN"}, {{'N', Glyph(PT_QRTZ).Tmp(c.neighbourStore)}});
        const int i = f.Put(102, 102, Glyph(PT_QRTZ).Tmp(5));
        RunUpdate(f, i);
        Simulation &sim = f.Sim();
        EXPECT_EQ(sim.parts[i].tmp, c.ownAfter) << "neighbours " << c.neighbourStore;
        int raised = 0, total = sim.parts[i].tmp;
        for (const Point &p : f.AllAt('N'))
        {
            raised += f.TmpAt(p) > c.neighbourStore;
            total += f.TmpAt(p);
        }
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(total, 5 + 24 * c.neighbourStore);
        EXPECT_EQ(f.Count(PT_QRTZ), 25);
    }
}
