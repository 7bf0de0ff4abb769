#include "sim/SimulationInternals.h"
#include "sim/elements/ExoticTestSupport.h"

// The charge counts down by 1 a frame and never below 1; past 6000 it jumps to 10000, and an EXOT not
// excited by neutrons (life 1000 or less) then turns into warp at once.
TEST_F(FieldArtTest, ExoticChargeTurnsItIntoWarp)
{
    struct Case
    {
        int tmp2, life;
        int type, tmp2After;
        float pressure;
    };
    const Case cases[] = {
        {0, 1000, PT_EXOT, 1, 0.0f},
        {101, 1000, PT_EXOT, 100, 100 * 0.00000625f},
        {6001, 1000, PT_EXOT, 6000, 6000 * 0.00000625f},
        {6002, 1000, PT_WARP, 10000, 0.0f},
        {6002, 1200, PT_EXOT, 10000, 0.0f},
        {6001, 1200, PT_EXOT, 6000, 0.0f},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int x = Exotic(f, Glyph(PT_EXOT).Tmp2(c.tmp2).Life(c.life));
        EXPECT_EQ(RunUpdate(f, x), c.type == PT_WARP ? 1 : 0);
        const Particle &p = f.Sim().parts[x];
        EXPECT_EQ(p.type, c.type) << c.tmp2 << " / " << c.life;
        EXPECT_EQ(p.tmp2, c.tmp2After) << c.tmp2 << " / " << c.life;
        EXPECT_FLOAT_EQ(f.Sim().pressure[25][25], c.pressure);
        ExpectFieldConsistent(f.Sim());
    }
}

// Hot, highly compressed EXOT with a charge above 200 turns into warp holding 6000.
TEST_F(FieldArtTest, HotCompressedExoticTurnsIntoWarp)
{
    struct Case
    {
        int tmp2;
        float temp, pressure;
        bool warps;
    };
    for (const Case c : {Case{202, 9500.0f, 250.0f, true}, Case{201, 9500.0f, 250.0f, false},
                         Case{5000, 9000.0f, 250.0f, false}, Case{5000, 9500.0f, 199.0f, false},
                         Case{8000, 9500.0f, 250.0f, true}})
    {
        FieldArt f;
        const int x = Exotic(f, Glyph(PT_EXOT).Tmp2(c.tmp2).Temp(c.temp).Life(1200));
        f.Sim().pressure[25][25] = c.pressure;
        RunUpdate(f, x);
        EXPECT_EQ(f.Sim().parts[x].type, c.warps ? PT_WARP : PT_EXOT) << c.tmp2;
        if (c.warps)
        {
            EXPECT_EQ(f.Sim().parts[x].tmp2, 6000);
        }
    }
}

// Below 273.15 K EXOT freezes: it stops, lowers the pressure by 0.01 and its phase by 2 a frame.
// Proton-struck EXOT cools by 1 K a frame and becomes cold flame below 50 K.
TEST_F(FieldArtTest, ExoticFreezesAndProtonStruckBecomesColdFlame)
{
    for (float temp : {273.0f, 273.15f})
    {
        FieldArt f;
        const int x = Exotic(f, Glyph(PT_EXOT).Temp(temp));
        Particle &p = f.Sim().parts[x];
        p.vx = 1.0f;
        RunUpdate(f, x);
        const bool frozen = temp < 273.15f;
        EXPECT_EQ(p.tmp, frozen ? 242 : 243);
        EXPECT_EQ(p.vx, frozen ? 0.0f : 1.0f);
        EXPECT_FLOAT_EQ(f.Sim().pressure[25][25], frozen ? -0.01f : 0.0f);
    }
    const int x = Exotic(field, Glyph(PT_EXOT).Ctype(PT_PROT).Temp(50.0f));
    EXPECT_EQ(RunUpdate(field, x), 0);
    EXPECT_EQ(field.Sim().parts[x].temp, 49.0f);
    EXPECT_EQ(RunUpdate(field, x), 1);
    EXPECT_EQ(field.Sim().parts[x].type, PT_CFLM);
    ExpectFieldConsistent(field.Sim());
}

// Exotic matter excited past 1337 takes on a neighbour's element while its phase is above 245 (the
// phase as it was at the start of the update); some neighbours are never copied.
TEST_F(FieldArtTest, ExcitedExoticMimicsItsNeighbours)
{
    struct Case
    {
        int neighbour, tmp, life;
        bool mimics;
    };
    const Case cases[] = {
        {PT_STNE, 246, 1500, true},  {PT_STNE, 245, 1500, false}, {PT_STNE, 250, 1337, false},
        {PT_DMND, 250, 1500, false}, {PT_BREC, 250, 1500, false}, {PT_NBHL, 250, 1500, false},
        {PT_WATR, 250, 1338, true},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Draw(100, 100, {"XN"}, {{'X', Glyph(PT_EXOT).Tmp(c.tmp).Life(c.life)}, {'N', c.neighbour}});
        const int x = IndexOf(f, 'X');
        EXPECT_EQ(RunUpdate(f, x), c.mimics ? 1 : 0);
        EXPECT_EQ(f.Sim().parts[x].type, c.mimics ? c.neighbour : PT_EXOT) << c.neighbour << " " << c.tmp;
        ExpectFieldConsistent(f.Sim());
    }
}

// Molten titanium or gold beside EXOT becomes molten vibranium, using the EXOT up.
TEST_F(FieldArtTest, ExoticTurnsMoltenTitaniumIntoVibranium)
{
    field.Draw(100, 100, {"XL"}, {{'X', PT_EXOT}, {'L', Glyph(PT_LAVA).Ctype(PT_TTAN).Temp(3000.0f)}});
    const int x = IndexOf(field, 'X');
    ASSERT_TRUE(RetryUntil(200, [&] { return RunUpdate(field, x) == 1; }));
    EXPECT_EQ(field.Sim().parts[x].type, 0);
    EXPECT_EQ(field.CtypeAt(101, 100), PT_VIBR);
    ExpectFieldConsistent(field.Sim());
}

// Charged warp holds itself at 10000 K and raises the pressure by charge / 5000 a frame.
TEST_F(FieldArtTest, ChargedWarpHeatsAndPressurises)
{
    struct Case
    {
        int tmp2;
        float temp, pressure;
    };
    for (const Case c : {Case{2000, 295.15f, 0.0f}, Case{2001, 10000.0f, 0.0f}, Case{10000, 10000.0f, 2.0f}})
    {
        FieldArt f;
        const int w = f.Draw(100, 100, {"W"}, {{'W', Glyph(PT_WARP).Tmp2(c.tmp2)}});
        EXPECT_EQ(RunUpdate(f, w), 0);
        EXPECT_EQ(f.Sim().parts[w].temp, c.temp) << c.tmp2;
        EXPECT_EQ(f.Sim().pressure[25][25], c.pressure) << c.tmp2;
        EXPECT_EQ(f.Sim().parts[w].tmp2, c.tmp2);
    }
}

// Warp swaps places with a neighbour, which takes the warp's pixel and a new speed; diamond, clones,
// stickmen and other warp are never swapped with.
TEST_F(FieldArtTest, WarpSwapsPlacesWithNeighbours)
{
    field.Draw(99, 99, {"DDD", "DWS", "DDD"}, {{'D', PT_DMND}, {'W', Glyph(PT_WARP).Life(100)}, {'S', PT_STNE}});
    const int w = IndexOf(field, 'W'), s = IndexOf(field, 'S');
    Particle &warp = field.Sim().parts[w];
    ASSERT_TRUE(RetryUntil(200, [&] {
        RunUpdate(field, w);
        return warp.x != 100.0f;
    }));
    EXPECT_EQ(warp.x, 101.0f);
    EXPECT_EQ(warp.life, 104);
    EXPECT_EQ(field.Sim().parts[s].x, 100.0f);
    EXPECT_EQ(field.TypeAt(100, 100), PT_STNE);
    EXPECT_EQ(TYP(field.Sim().pmap[100][101]), PT_WARP);
    const float vx = field.Sim().parts[s].vx, vy = field.Sim().parts[s].vy;
    EXPECT_TRUE(vx == -1.5f || vx == -0.5f || vx == 0.5f || vx == 1.5f) << vx;
    EXPECT_TRUE(vy >= -2.0f && vy <= 1.0f && vy == float(int(vy))) << vy;
    ExpectFieldConsistent(field.Sim());

    for (int other : {PT_DMND, PT_CLNE, PT_BCLN, PT_PCLN, PT_WARP})
    {
        FieldArt f;
        f.Draw(99, 99, {"OOO", "OWO", "OOO"}, {{'O', other}, {'W', PT_WARP}});
        const int k = IndexOf(f, 'W');
        for (int n = 0; n < 50; n++)
            RunUpdate(f, k);
        EXPECT_EQ(f.Sim().parts[k].x, 100.0f) << other;
        EXPECT_EQ(f.Sim().parts[k].y, 100.0f) << other;
    }
}

// A black hole swapped by warp takes its swallowing pixel with it: the warp on its old pixel survives.
TEST_F(FieldArtTest, WarpMovesABlackHolesFlag)
{
    field.Draw(99, 99, {"DDD", "DWH", "DDD"}, {{'D', PT_DMND}, {'W', Glyph(PT_WARP).Life(500)}, {'H', PT_NBHL}});
    const int w = IndexOf(field, 'W');
    ASSERT_TRUE(RetryUntil(200, [&] {
        RunUpdate(field, w);
        return field.Sim().parts[w].x != 100.0f;
    }));
    EXPECT_EQ(field.Sim().Internals().blackHoleMap[100][100], 1);
    EXPECT_EQ(field.Sim().Internals().blackHoleMap[100][101], 0);
    EXPECT_EQ(field.TypeAt(100, 100), PT_NBHL);
    field.Step(1);
    EXPECT_EQ(field.Count(PT_WARP), 1);
    EXPECT_EQ(field.Count(PT_NBHL), 1);
}
