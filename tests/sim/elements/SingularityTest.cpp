#include <climits>
#include "sim/SimulationInternals.h"
#include "sim/elements/ElementTurn.h"

namespace
{
int EnergyCount(const FieldArt &f)
{
    return f.Count(PT_PHOT) + f.Count(PT_NEUT) + f.Count(PT_ELEC);
}

// A singularity at (100, 100) whose life has run out, having eaten `eaten`.
int SpentSingularity(FieldArt &f, int eaten)
{
    return f.Draw(100, 100, {"S"}, {{'S', Glyph(PT_SING).Life(0).Tmp(eaten)}});
}
}

// A singularity fed 100 particles in a diamond cage eats them all and, when its life has run down,
// bursts into (100 >> 3)^2 x pi = 452 photons, neutrons and electrons. The burst is taken by itself, as
// the frame's next step: within the frame the new electrons at once react with the new neutrons.
TEST_F(FieldArtTest, FedSingularityBurstsIntoItsMeal)
{
    field.Draw(98, 98, {"DDDDD", "D   D", "D S D", "D   D", "DDDDD"}, {{'D', PT_DMND}, {'S', PT_SING}});
    const int s = IndexOf(field, 'S');
    Particle &sing = field.Sim().parts[s];
    int placed = 0;
    const int frames = StepSettledUntil(field, 3000, [&] {
        for (int y = 99; y <= 101 && placed < 100; y++)
            for (int x = 99; x <= 101 && placed < 100; x++)
                if (!field.Sim().pmap[y][x] && field.Put(x, y, PT_DUST) >= 0)
                    placed++;
        return placed == 100 && field.Count(PT_DUST) == 0 && sing.life <= 1;
    });
    ASSERT_GT(frames, 0) << "the singularity never ate its meal";
    ASSERT_EQ(sing.type, PT_SING);
    EXPECT_EQ(sing.tmp, 100);
    EXPECT_EQ(EnergyCount(field), 0);
    sing.life = 0; // the next frame's countdown
    int x, y;
    ASSERT_TRUE(Simulation::PixelOf(sing, x, y));
    EXPECT_EQ(RunUpdate(field, s), 1);
    EXPECT_EQ(EnergyCount(field), 452);
    EXPECT_EQ(field.CountIn(PT_PHOT, x, y, x, y) + field.CountIn(PT_NEUT, x, y, x, y) +
                  field.CountIn(PT_ELEC, x, y, x, y),
              452);
    ExpectFieldConsistent(field.Sim());
}

// The burst size follows |tmp| and stops at 3019 (the value for 255); the nine pressure cells around the
// singularity get tmp added; nothing eaten means nothing made.
TEST_F(FieldArtTest, SingularityBurstSizeAndPressure)
{
    struct Case
    {
        int tmp, made;
    };
    for (const Case c : {Case{0, 0}, Case{7, 0}, Case{8, 3}, Case{100, 452}, Case{-100, 452}, Case{255, 3019},
                         Case{300, 3019}, Case{INT_MIN, 3019}})
    {
        FieldArt f;
        const int s = SpentSingularity(f, c.tmp);
        EXPECT_EQ(RunUpdate(f, s), 1);
        EXPECT_NE(f.Sim().parts[s].type, PT_SING);
        EXPECT_EQ(f.Count(PT_SING), 0);
        EXPECT_EQ(EnergyCount(f), c.made) << c.tmp;
        for (int cy = 24; cy <= 26; cy++)
            for (int cx = 24; cx <= 26; cx++)
                EXPECT_FLOAT_EQ(f.Sim().pressure[cy][cx], float(c.tmp)) << c.tmp;
        ExpectFieldConsistent(f.Sim());
    }
}

// Every burst particle is at 49999 K with a life of 0 to 299, moving at most 5 pixels a frame, and the
// three kinds come about equally often.
TEST_F(FieldArtTest, SingularityBurstParticles)
{
    RunUpdate(field, SpentSingularity(field, 300));
    int kinds[3] = {};
    for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
    {
        const Particle &p = field.Sim().parts[k];
        if (!p.type)
            continue;
        kinds[p.type == PT_PHOT ? 0 : p.type == PT_NEUT ? 1 : 2]++;
        EXPECT_EQ(p.temp, 49999.0f);
        EXPECT_TRUE(p.life >= 0 && p.life <= 299) << p.life;
        EXPECT_LE(p.vx * p.vx + p.vy * p.vy, 25.01f);
    }
    EXPECT_EQ(kinds[0] + kinds[1] + kinds[2], 3019);
    for (int n : kinds)
    {
        EXPECT_GT(n, 850);
        EXPECT_LT(n, 1170);
    }
}

// A burst in a field with only 50 free slots makes 50 particles and stops.
TEST_F(FieldArtTest, SingularityBurstStopsWhenTheFieldIsFull)
{
    Simulation &sim = field.Sim();
    const int s = SpentSingularity(field, 300);
    int made = 1;
    for (int y = 0; y < YRES && made < MAX_PARTICLES - 50; y++)
        for (int x = 0; x < XRES && made < MAX_PARTICLES - 50; x++)
            if (!(x == 100 && y == 100) && sim.CreatePart(-3, x, y, PT_DMND) >= 0)
                made++;
    ASSERT_EQ(made, MAX_PARTICLES - 50);
    EXPECT_EQ(RunUpdate(field, s), 1);
    EXPECT_EQ(EnergyCount(field), 50);
    EXPECT_EQ(sim.Internals().firstFreeIndex, s) << "only the singularity's own slot is free again";
}

// Diamond is never eaten; anything else is, one in three per neighbour and frame, for 3 frames of life
// each and the eaten particle's heat.
TEST_F(FieldArtTest, SingularityEatsAllButDiamond)
{
    field.Draw(99, 99, {"DDD", "DS ", "DDW"},
               {{'D', PT_DMND}, {'S', Glyph(PT_SING).Life(100).Temp(300.0f)}, {'W', Glyph(PT_WATR).Temp(350.0f)}});
    const int s = IndexOf(field, 'S');
    Particle &sing = field.Sim().parts[s];
    for (int k = 0; k < 60; k++)
        RunUpdate(field, s);
    EXPECT_EQ(field.Count(PT_DMND), 6);
    EXPECT_EQ(field.Count(PT_WATR), 0);
    EXPECT_EQ(sing.tmp, 1);
    EXPECT_EQ(sing.life, 103);
    EXPECT_FLOAT_EQ(sing.temp, 650.0f);
}

// Singularities merge only while the sum stays within 255; one with 10 or less is eaten as food.
TEST_F(FieldArtTest, SingularitiesMergeUpTo255)
{
    struct Case
    {
        int life, other;
        int lifeAfter, tmpAfter; // -1: no change within the tries
    };
    for (const Case c : {Case{200, 100, -1, 0}, Case{200, 50, 250, 0}, Case{200, 10, 203, 1}})
    {
        FieldArt f;
        f.Draw(100, 100, {"SO"}, {{'S', Glyph(PT_SING).Life(c.life)}, {'O', Glyph(PT_SING).Life(c.other)}});
        const int s = IndexOf(f, 'S');
        const bool changed = RetryUntil(100, [&] {
            RunUpdate(f, s);
            return f.Count(PT_SING) == 1;
        });
        EXPECT_EQ(changed, c.lifeAfter >= 0) << c.life << " + " << c.other;
        EXPECT_EQ(f.Sim().parts[s].life, changed ? c.lifeAfter : c.life);
        EXPECT_EQ(f.Sim().parts[s].tmp, c.tmpAfter);
    }
}

// Above a life of 252 a singularity eats nothing and now and then turns a neighbour into a new one; a
// black hole taken over so leaves no flag to swallow its successor.
TEST_F(FieldArtTest, FullSingularityBreedsNewOnes)
{
    for (int neighbour : {PT_STNE, PT_NBHL})
    {
        FieldArt f;
        f.Draw(100, 100, {"SN"}, {{'S', Glyph(PT_SING).Life(253)}, {'N', neighbour}});
        const int s = IndexOf(f, 'S');
        ASSERT_TRUE(RetryUntil(60000, [&] {
            f.Sim().parts[s].life = 253;
            RunUpdate(f, s);
            return f.TypeAt(101, 100) == PT_SING;
        })) << neighbour;
        EXPECT_EQ(f.Sim().parts[s].tmp, 0);
        EXPECT_GE(f.LifeAt(101, 100), 60);
        EXPECT_LE(f.LifeAt(101, 100), 109);
        EXPECT_EQ(f.Sim().Internals().blackHoleMap[100][101], 0);
        f.Step(1);
        EXPECT_EQ(f.Count(PT_SING), 2) << neighbour;
    }
}

// The pull: the singularity's own cell and the cells above and below are only raised towards -life,
// (cx+1, cy), (cx+1, cy+1), (cx-1, cy), (cx-1, cy-1) always move a tenth of the way, and the two other
// corners are left alone.
TEST_F(FieldArtTest, SingularityPullsPressureLopsidedly)
{
    struct Case
    {
        int dx, dy;
        float before, after;
    };
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f},     {0, -1, 0.0f, 0.0f},   {0, 1, 0.0f, 0.0f},     {0, 1, -100.0f, -95.0f},
        {1, 0, 0.0f, -5.0f},    {1, 1, 0.0f, -5.0f},   {-1, 0, 0.0f, -5.0f},   {-1, -1, 0.0f, -5.0f},
        {-1, -1, -100.0f, -95.0f}, {1, -1, 0.0f, 0.0f}, {-1, 1, -100.0f, -100.0f},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int s = f.Draw(100, 100, {"S"}, {{'S', Glyph(PT_SING).Life(50)}});
        f.Sim().pressure[25 + c.dy][25 + c.dx] = c.before;
        RunUpdate(f, s);
        EXPECT_FLOAT_EQ(f.Sim().pressure[25 + c.dy][25 + c.dx], c.after) << c.dx << ", " << c.dy;
    }
}
