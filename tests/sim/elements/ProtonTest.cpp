#include <climits>
#include "sim/elements/ProtonTestSupport.h"

// Two protons at one pixel fuse only head-on (within about 0.015 radians) and above an energy of 10: the
// one updated is removed and the other carries the energy, which turns it into noble gas next to its
// pixel on its own next update.
TEST_F(FieldArtTest, ProtonsFuseHeadOnAboveEnergyTen)
{
    struct Case
    {
        float v1x, v1y, v2x, v2y;
        int energy; // 0: no fusion
    };
    const Case cases[] = {
        {2.0f, 0.0f, -2.0f, 0.0f, 0},            // E = 8
        {2.3f, 0.0f, -2.3f, 0.0f, 10},           // E = 10.58
        {0.0f, 2.3f, 0.0f, -2.3f, 10},
        {3.0f, 0.0f, 0.0f, 3.0f, 0},             // at right angles
        {3.0f, 0.0f, -2.9998f, 0.03f, 17},       // 0.01 radians off head-on
        {3.0f, 0.0f, -2.9994f, 0.06f, 0},        // 0.02 radians off
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int a = Proton(f, 100, 100);
        const int b = Proton(f, 100, 100); // the one the photon map shows
        Particle &pa = f.Sim().parts[a], &pb = f.Sim().parts[b];
        pa.vx = c.v1x, pa.vy = c.v1y, pb.vx = c.v2x, pb.vy = c.v2y;
        EXPECT_EQ(RunUpdate(f, b), 0) << "a proton does not collide with itself";
        EXPECT_EQ(RunUpdate(f, a), c.energy ? 1 : 0) << c.v2x << " " << c.v2y;
        EXPECT_EQ(pa.type, c.energy ? 0 : PT_PROT);
        EXPECT_EQ(pb.tmp, c.energy);
        if (!c.energy)
            continue;
        EXPECT_EQ(RunUpdate(f, b), 1);
        EXPECT_EQ(f.Count(PT_PROT), 0);
        ASSERT_EQ(f.CountIn(PT_NBLE, 99, 99, 101, 101), 1);
        for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
        {
            if (f.Sim().parts[k].type == PT_NBLE)
            {
                EXPECT_EQ(f.Sim().parts[k].temp, float(c.energy * 100));
            }
        }
        ExpectFieldConsistent(f.Sim());
    }
}

// The charge picks the product and its temperature (charge x 100, limited to 99999 K); a charge past 21
// million does not wrap round to a cold product.
TEST_F(FieldArtTest, ChargedProtonBecomesItsFusionProduct)
{
    struct Case
    {
        int tmp, product;
        float temp;
    };
    const Case cases[] = {
        {-5, PT_NBLE, 0.0f},     {50, PT_NBLE, 5000.0f},   {51, PT_CO2, 5100.0f},    {101, PT_O2, 10100.0f},
        {251, PT_PLSM, 25100.0f}, {311, PT_POLO, 31100.0f}, {420, PT_POLO, 42000.0f}, {600, PT_URAN, 60000.0f},
        {701, PT_PLUT, 70100.0f}, {500000, PT_PLUT, 99999.0f}, {500001, PT_SING, 99999.0f},
        {30000000, PT_SING, 99999.0f}, {INT_MAX, PT_SING, 99999.0f},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        const int p = Proton(f, 100, 100);
        f.Sim().parts[p].tmp = c.tmp;
        EXPECT_EQ(RunUpdate(f, p), 1);
        EXPECT_NE(f.Sim().parts[p].type, PT_PROT);
        EXPECT_EQ(f.CountIn(c.product, 99, 99, 101, 101), 1) << c.tmp;
        for (int k = 0; k <= f.Sim().lastActiveIndex; k++)
        {
            if (f.Sim().parts[k].type == c.product)
            {
                EXPECT_EQ(f.Sim().parts[k].temp, c.temp) << c.tmp;
            }
        }
    }
}

// Sparks beside a proton go back to their conductor, which then rests 44 frames longer; a spark whose
// conductor is none (or no element) is removed.
TEST_F(FieldArtTest, ProtonCallsSparksBack)
{
    for (int ctype : {PT_METL, 0, 9999, -3})
    {
        FieldArt f;
        f.Draw(99, 100, {"S"}, {{'S', Glyph(PT_SPRK).Ctype(PT_METL)}});
        Particle &spark = f.Sim().parts[f.IndexAt(99, 100)];
        ASSERT_EQ(spark.type, PT_SPRK);
        spark.ctype = ctype;
        EXPECT_EQ(RunUpdate(f, Proton(f, 100, 100)), 0);
        if (ctype == PT_METL)
        {
            EXPECT_EQ(f.TypeAt(99, 100), PT_METL);
            EXPECT_EQ(f.LifeAt(99, 100), 48);
            EXPECT_EQ(f.CtypeAt(99, 100), 0);
        }
        else
            EXPECT_EQ(f.TypeAt(99, 100), 0) << ctype;
        ExpectFieldConsistent(f.Sim());
    }
}

// Resting conductors are kept from sparking; a wireless channel's temperature is shifted by the proton's,
// never below 0 K.
TEST_F(FieldArtTest, ProtonBlocksConductorsAndShiftsWireless)
{
    field.Draw(99, 99, {"A B"}, {{'A', Glyph(PT_METL).Life(0)}, {'B', Glyph(PT_METL).Life(5)}});
    Proton(field, 100, 100);
    RunUpdate(field, field.Sim().photons[100][100] >> PMAPBITS);
    EXPECT_EQ(field.LifeAt(99, 99), 40);
    EXPECT_EQ(field.LifeAt(101, 99), 5);

    struct Case
    {
        float proton, wifiBefore, wifiAfter;
    };
    const Case cases[] = {
        {100.0f, 1500.0f, 500.0f}, {100.0f, 500.0f, 0.0f}, {200.0f, 500.0f, 400.0f},
        {300.0f, 500.0f, 500.0f},  {400.0f, 500.0f, 600.0f}, {500.0f, 500.0f, 1500.0f},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        f.Draw(100, 99, {"W"}, {{'W', Glyph(PT_WIFI).Temp(c.wifiBefore)}});
        RunUpdate(f, Proton(f, 100, 100, c.proton));
        EXPECT_EQ(f.TempAt(100, 99), c.wifiAfter) << c.proton << " " << c.wifiBefore;
    }
}

// A hot proton sets flammable matter beside it on fire, the flame taking the proton's own pixel; at
// 773.15 K it does not.
TEST_F(FieldArtTest, HotProtonLightsFlammableMatter)
{
    for (float temp : {800.0f, 773.15f})
    {
        FieldArt f;
        f.Draw(99, 100, {"W"}, {{'W', PT_WOOD}});
        RunUpdate(f, Proton(f, 100, 100, temp));
        if (temp > 773.15f)
        {
            EXPECT_EQ(f.TypeAt(100, 100), PT_FIRE);
            EXPECT_EQ(f.TypeAt(99, 100), 0);
            EXPECT_FLOAT_EQ(f.Sim().pressure[25][25], 1.0f);
        }
        else
        {
            EXPECT_EQ(f.TypeAt(99, 100), PT_WOOD);
            EXPECT_EQ(f.Sim().pressure[25][25], 0.0f);
        }
        ExpectFieldConsistent(f.Sim());
    }
}

// Only the last cell of the row-by-row scan, (x + 1, y + 1), moves a quarter of the way to the proton's
// temperature.
TEST_F(FieldArtTest, ProtonWarmsOnlyTheCellBelowRight)
{
    field.Draw(99, 99, {"AB ", "C  ", "  D"},
               {{'A', Glyph(PT_DMND).Temp(300.0f)},
                {'B', Glyph(PT_DMND).Temp(300.0f)},
                {'C', Glyph(PT_DMND).Temp(300.0f)},
                {'D', Glyph(PT_DMND).Temp(300.0f)}});
    RunUpdate(field, Proton(field, 100, 100, 1000.0f));
    EXPECT_FLOAT_EQ(field.TempAt(101, 101), 475.0f);
    for (Point p : {Point{99, 99}, Point{100, 99}, Point{99, 100}})
        EXPECT_EQ(field.TempAt(p), 300.0f);
}

// Deuterium beside a proton bursts now and then into protons at its own pixel: life 1000 gives 20, and
// the pressure of its cell drops by 120.
TEST_F(FieldArtTest, ProtonBurstsDeuterium)
{
    field.Draw(101, 100, {"D"}, {{'D', Glyph(PT_DEUT).Life(1000)}});
    const int p = Proton(field, 100, 100);
    const bool burst = RetryUntil(5000, [&] {
        RunUpdate(field, p);
        return field.Count(PT_DEUT) == 0;
    });
    ASSERT_TRUE(burst);
    EXPECT_EQ(field.Count(PT_PROT), 21);
    EXPECT_EQ(field.CountIn(PT_PROT, 101, 100, 101, 100), 20);
    EXPECT_FLOAT_EQ(field.Sim().pressure[25][25], -120.0f);
    ExpectFieldConsistent(field.Sim());
}

// In charged liquid crystal a proton turns into a white photon with twice its life.
TEST_F(FieldArtTest, ProtonInChargedLiquidCrystalBecomesLight)
{
    field.Draw(100, 101, {"L"}, {{'L', Glyph(PT_LCRY).Life(6)}});
    const int p = Proton(field, 100, 100);
    Particle &part = field.Sim().parts[p];
    ASSERT_TRUE(RetryUntil(500, [&] {
        part.life = 300;
        RunUpdate(field, p);
        return part.type == PT_PHOT;
    }));
    EXPECT_EQ(part.life, 600);
    EXPECT_EQ(part.ctype, 0x3FFFFFFF);
    ExpectFieldConsistent(field.Sim());
}
