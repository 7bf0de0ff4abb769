#include <cmath>
#include <limits>
#include "sim/elements/ElementTurn.h"

namespace
{
// At 249 K the capacity is exactly 39 without gravity: 10000 / 250 - 1, and 10000 mod 250 = 0 leaves
// nothing to chance.
constexpr float Capacity39 = 249.0f;

long long Matter(FieldArt &f)
{
    long long m = 0;
    for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
        if (f.Sim().parts[k].type == PT_DEUT)
            m += f.Sim().parts[k].life + 1;
    return m;
}
}

// Fresh heavy water (10 each) contracts at room temperature and expands again when heated, and its
// matter is conserved throughout.
TEST_F(FieldArtTest, DeuteriumContractsWhenCoolAndExpandsWhenHot)
{
    std::vector<std::string> art(22, "D                    D");
    art.back() = std::string(22, 'D');
    field.Draw(100, 100, art, {{'D', PT_DMND}});
    for (int y = 111; y <= 120; y++)
        field.Run(101, y, 120, y, PT_DEUT);
    const long long matter = Matter(field);
    ASSERT_EQ(matter, 200 * 11);
    field.Step(200);
    const int contracted = field.Count(PT_DEUT);
    EXPECT_LT(contracted, 150);
    EXPECT_EQ(Matter(field), matter);
    field.Sim().legacyHeat = 1; // no heat exchange: the temperatures stay where they are set
    for (int k = 0; k < 100; k++)
    {
        for (int j = 0; j <= field.Sim().lastActiveIndex; j++)
            if (field.Sim().parts[j].type == PT_DEUT)
                field.Sim().parts[j].temp = 1000.0f;
        field.Frame();
    }
    ExpectFieldConsistent(field.Sim());
    EXPECT_GT(field.Count(PT_DEUT), 180) << contracted;
    EXPECT_EQ(Matter(field), matter);
}

// Below capacity a particle merges a neighbour only when the neighbour's matter fits: 37 + 1 + 1 = 39
// fits, 37 + 2 + 1 does not.
TEST_F(FieldArtTest, DeuteriumMergesOnlyWhatFits)
{
    for (int other : {1, 2})
    {
        FieldArt f;
        f.Draw(100, 100, {"PQ"}, {{'P', Glyph(PT_DEUT).Temp(Capacity39)}, {'Q', PT_DEUT}});
        const int p = IndexOf(f, 'P');
        const int q = IndexOf(f, 'Q');
        const bool merged = RetryUntil(300, [&] {
            f.Sim().parts[p].life = 37;
            f.Sim().parts[q].life = other;
            RunUpdate(f, p);
            return f.Sim().parts[q].type == 0;
        });
        EXPECT_EQ(merged, other == 1) << other;
        if (merged)
        {
            EXPECT_EQ(f.Sim().parts[p].life, 39);
        }
    }
}

// At capacity nothing is merged or released; above it the excess goes into the free neighbouring pixels,
// at most eight a frame, and nowhere when they are all taken. (The evening out that follows may share
// the rest with a new particle: the matter is counted over all of them.)
TEST_F(FieldArtTest, DeuteriumReleasesItsExcessIntoFreePixels)
{
    struct Case
    {
        int life;
        bool enclosed;
        int lifeAfter, released;
    };
    for (const Case c : {Case{39, false, 39, 0}, Case{100, false, 92, 8}, Case{42, false, 39, 3},
                         Case{100, true, 100, 0}})
    {
        FieldArt f;
        if (c.enclosed)
            f.Draw(99, 99, {"###", "# #", "###"}, {{'#', PT_DMND}});
        const int p = f.Draw(100, 100, {"P"}, {{'P', Glyph(PT_DEUT).Temp(Capacity39).Life(c.life)}});
        EXPECT_EQ(RunUpdate(f, p), 0);
        EXPECT_EQ(f.Count(PT_DEUT) - 1, c.released) << c.life;
        EXPECT_EQ(Matter(f) - c.released, c.lifeAfter + 1) << c.life;
        for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
        {
            const Particle &q = f.Sim().parts[k];
            if (q.type == PT_DEUT && k != p)
            {
                EXPECT_EQ(q.temp, Capacity39);
            }
        }
    }
}

// Evening out: a particle above a neighbour gives it half the difference (one unit when it is 1); a
// negative neighbour counts by its own value. Enclosed and hot, so only the evening out acts.
TEST_F(FieldArtTest, DeuteriumEvensOutWithNeighbours)
{
    struct Case
    {
        int p, q, pAfter, qAfter; // pAfter < 0: never changes
    };
    for (const Case c : {Case{10, -4, 3, 3}, Case{5, 4, 4, 5}, Case{4, 5, -1, 0}, Case{10, 0, 5, 5}})
    {
        FieldArt f;
        f.Draw(99, 99, {"###", "#PQ", "###"},
               {{'#', PT_DMND}, {'P', Glyph(PT_DEUT).Temp(20000.0f)}, {'Q', Glyph(PT_DEUT).Temp(20000.0f)}});
        const int p = IndexOf(f, 'P'), q = IndexOf(f, 'Q');
        const bool moved = RetryUntil(500, [&] {
            f.Sim().parts[p].life = c.p;
            f.Sim().parts[q].life = c.q;
            RunUpdate(f, p);
            return f.Sim().parts[q].life != c.q;
        });
        EXPECT_EQ(moved, c.pAfter >= 0) << c.p << " / " << c.q;
        if (moved)
        {
            EXPECT_EQ(f.Sim().parts[p].life, c.pAfter);
            EXPECT_EQ(f.Sim().parts[q].life, c.qAfter);
        }
    }
}

// A temperature below 0 K (which made the capacity divide by zero), no number or far past the field's
// top is taken as its nearest sound value; the update runs and the particle keeps its matter.
TEST_F(FieldArtTest, DeuteriumSurvivesWildTemperatures)
{
    for (float temp : {-0.5f, -1.0f, -50.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f,
                       std::numeric_limits<float>::infinity()})
    {
        FieldArt f;
        const int p = f.Draw(100, 100, {"P"}, {{'P', Glyph(PT_DEUT).Life(10)}});
        f.Sim().parts[p].temp = temp;
        EXPECT_EQ(RunUpdate(f, p), 0);
        EXPECT_EQ(Matter(f), 11) << temp;
    }
}
