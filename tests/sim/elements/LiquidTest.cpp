// ACID, GEL, GLOW and MERC: dissolving and its limits, soaking up water, glowing, mercury's volume.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "sim/elements/ElementCalls.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;

// A particle stands for tmp + 1 units, so tmp 40 means 41. Spreading shares these units out among
// more particles, and the total must stay the same.
long long MercuryUnits(Simulation &sim)
{
    long long units = 0;
    for (int k = 0; k <= sim.lastActiveIndex; k++)
        if (sim.parts[k].type == PT_MERC)
            units += sim.parts[k].tmp + 1;
    return units;
}
}

TEST(Acid, DissolvesStoneAndIsUsedUp)
{
    FieldArt field;
    field.Draw(X0, Y0, {"AAAAAAAAAAAAAAAAAAAA", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS", "SSSSSSSSSSSSSSSSSSSS"},
               {{'A', PT_ACID}, {'S', PT_STNE}});
    // Diamond on both sides and below keeps the acid over the stone, so its strength falls by
    // dissolving and not by flowing away.
    field.Run(X0 - 1, Y0 - 5, X0 - 1, Y0 + 4, PT_DMND);
    field.Run(X0 + 20, Y0 - 5, X0 + 20, Y0 + 4, PT_DMND);
    field.Run(X0 - 1, Y0 + 4, X0 + 20, Y0 + 4, PT_DMND);
    auto strength = [&] {
        long long sum = 0;
        for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
            if (field.Sim().parts[k].type == PT_ACID)
                sum += field.Sim().parts[k].life;
        return sum;
    };
    const long long before = strength();
    field.Step(600);
    const int eaten = 60 - field.Count(PT_STNE);
    EXPECT_GT(eaten, 5);
    // Each stone eaten costs at least 1 life, summed over all the acid. It is an upper bound, as
    // acid can lose strength in other ways too.
    EXPECT_LE(strength(), before - eaten);
}

// Survival by life against what the acid cannot (or may not) dissolve, one update each.
TEST(Acid, DiesAgainstWhatItCannotDissolveAccordingToItsStrength)
{
    struct Case
    {
        int neighbour, life;
        bool survives;
    };
    // The cases sit on the border: against clone and diamond, life 50 dies and 51 lasts. Stone can
    // be dissolved, but at life 49 the acid dies before it does so.
    const Case cases[] = {
        {PT_CLNE, 50, false}, {PT_CLNE, 51, true}, {PT_DMND, 50, false}, {PT_DMND, 51, true}, {PT_STNE, 49, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "neighbour " << c.neighbour << " life " << c.life);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_ACID).Life(c.life));
        field.Put(X0 + 1, Y0, c.neighbour);
        const int result = UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TypeAt(X0, Y0) == PT_ACID, c.survives);
        EXPECT_EQ(result, c.survives ? 0 : 1);
        EXPECT_EQ(field.TypeAt(X0 + 1, Y0), c.neighbour);
    }
}

TEST(Acid, IgnitesGunpowderWithoutAChance)
{
    FieldArt field;
    field.Put(X0, Y0, PT_ACID);
    field.Put(X0 + 2, Y0 + 1, PT_GUNP);
    // A single update must do it, with the granule two columns and one row away. The acid burns up
    // along with it.
    UpdateAt(field, X0, Y0);
    EXPECT_EQ(field.TypeAt(X0, Y0), PT_FIRE);
    EXPECT_EQ(field.TypeAt(X0 + 2, Y0 + 1), PT_FIRE);
    EXPECT_EQ(field.LifeAt(X0 + 2, Y0 + 1), 4);
}

// Dissolving a particle of hardness 50 heats the acid by 70 K; glass at the midpoint protects it.
TEST(Acid, GlassBetweenProtectsAndDissolvingHeats)
{
    for (bool glass : {false, true})
    {
        SCOPED_TRACE(glass ? "glass between" : "open");
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_ACID).Temp(300.0f));
        if (glass)
            field.Put(X0 + 1, Y0, PT_GLAS);
        field.Put(X0 + 2, Y0, PT_IRON);
        int k = 0;
        // Dissolving happens by chance, so up to 400 updates are tried. Life and temperature are
        // set back before each one, so the acid does not run out and the final values show the
        // effect of one update: life 75 - 1 = 74 and 300 + 70 = 370 K.
        for (; k < 400 && field.TypeAt(X0 + 2, Y0) == PT_IRON; k++)
        {
            field.Part(X0, Y0).life = 75;
            field.Part(X0, Y0).temp = 300.0f;
            UpdateAt(field, X0, Y0);
        }
        EXPECT_EQ(field.TypeAt(X0 + 2, Y0) == PT_IRON, glass);
        if (!glass)
        {
            EXPECT_EQ(field.LifeAt(X0, Y0), 74);
            EXPECT_FLOAT_EQ(field.TempAt(X0, Y0), 370.0f);
        }
    }
}

// A tmp of 100 is a full gel. The water must stay, and a vx of 0 shows that the stone on the other
// side does not draw the gel either.
TEST(Gel, FullGelNeitherAbsorbsNorPulls)
{
    FieldArt field;
    field.Put(X0, Y0, Glyph(PT_GEL).Tmp(100));
    field.Put(X0 + 2, Y0, PT_WATR);
    field.Put(X0 - 2, Y0, PT_STNE);
    for (int k = 0; k < 50; k++)
        UpdateAt(field, X0, Y0);
    EXPECT_EQ(field.TypeAt(X0 + 2, Y0), PT_WATR);
    EXPECT_EQ(field.Part(X0, Y0).vx, 0.0f);
}

// One unit moves per update, from the fuller to the emptier, and only if they differ by more than
// one: 2 and 0 become 1 and 1, but 1 and 0 stay. With a sponge at INT_MAX, adding even 1 to its
// life would overflow.
TEST(Gel, SharesWaterWithASponge)
{
    struct Case
    {
        int gelTmp, spongeLife, gelAfter, spongeAfter;
    };
    const Case cases[] = {{1, 0, 1, 0}, {2, 0, 1, 1}, {0, 5, 1, 4}, {0, INT_MAX, 1, INT_MAX - 1}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.gelTmp << " " << c.spongeLife);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_GEL).Tmp(c.gelTmp));
        field.Put(X0 + 1, Y0, Glyph(PT_SPNG).Life(c.spongeLife));
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.TmpAt(X0, Y0), c.gelAfter);
        EXPECT_EQ(field.LifeAt(X0 + 1, Y0), c.spongeAfter);
    }
}

TEST(Glow, ReadsPressureAndMotion)
{
    FieldArt field;
    field.Put(X0, Y0, PT_GLOW);
    field.Sim().pressure[Y0 / CELL][X0 / CELL] = 2.0f;
    field.Sim().velocityX[Y0 / CELL][X0 / CELL] = 1.0f;
    field.Part(X0, Y0).vx = -1.0f;
    UpdateAt(field, X0, Y0);
    EXPECT_EQ(field.CtypeAt(X0, Y0), 32);
    // The air moves at 1 and the particle at -1. Both parts add up to 80, so opposite directions
    // do not cancel out.
    EXPECT_EQ(field.TmpAt(X0, Y0), 16 + 64);
}

TEST(Mercury, SpreadsIntoEmptyNeighboursWhenOverfull)
{
    FieldArt field;
    field.Put(X0, Y0, Glyph(PT_MERC).Tmp(40));
    UpdateAt(field, X0, Y0);
    // One update fills all eight neighbours, which with the centre makes 9 particles holding the
    // same 41 units.
    EXPECT_EQ(field.Count(PT_MERC), 9);
    EXPECT_EQ(MercuryUnits(field.Sim()), 41);
}

// Both runs start with 20 particles of 31 units, 620 in all. Cold mercury must not gain particles,
// while at 600 K it has to more than double the cold count without making any units.
TEST(Mercury, ExpandsWhenHeated)
{
    int counts[2];
    for (int hot = 0; hot < 2; hot++)
    {
        FieldArt field;
        field.Draw(X0, Y0, {"MMMMMMMMMM", "MMMMMMMMMM"},
                   {{'M', Glyph(PT_MERC).Tmp(30).Temp(hot ? 600.0f : 295.15f)}});
        field.Run(X0 - 1, Y0 + 2, X0 + 10, Y0 + 2, PT_DMND);
        const long long before = MercuryUnits(field.Sim());
        field.Step(30);
        counts[hot] = field.Count(PT_MERC);
        EXPECT_EQ(MercuryUnits(field.Sim()), before);
    }
    EXPECT_LE(counts[0], 20);
    EXPECT_GT(counts[1], 2 * counts[0]);
}

// Temperatures a script can set: never a division by zero or an undefined conversion.
TEST(Mercury, WildTemperaturesGiveTheColdCapacity)
{
    const float temps[] = {-1.0f, -0.5f, -1.5f, -300.0f, std::numeric_limits<float>::quiet_NaN(), 1.0e30f};
    for (float t : temps)
    {
        SCOPED_TRACE(t);
        FieldArt field;
        field.Put(X0, Y0, Glyph(PT_MERC).Temp(t).Tmp(40));
        Simulation &sim = field.Sim();
        const int i = field.IndexAt(X0, Y0);
        sim.elements[PT_MERC].Update(&sim, i, X0, Y0, 0, 0, sim.parts, sim.pmap);
        if (t == -1.0f)
        {
            EXPECT_EQ(field.TempAt(X0, Y0), 0.0f);
        }
        // Cold or unreadable: room for 9999 more, nothing spreads; very hot: all of it spreads out.
        EXPECT_EQ(field.Count(PT_MERC), t > 0.0f ? 9 : 1);
    }
}
