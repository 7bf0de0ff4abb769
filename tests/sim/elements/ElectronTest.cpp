#include <climits>
#include "sim/elements/ElectronTestSupport.h"

// An electron sparks a conductor two pixels away and is spent; a conductor that is not ready for a spark
// (already sparking or resting) still takes the electron.
TEST_F(FieldArtTest, ElectronSparksConductorsAndIsSpent)
{
    struct Case
    {
        int metalLife;
        int becomes;
    };
    for (const Case c : {Case{0, PT_SPRK}, Case{5, PT_METL}})
    {
        FieldArt f;
        f.Draw(102, 100, {"M"}, {{'M', Glyph(PT_METL).Life(c.metalLife)}});
        const int e = Electron(f);
        EXPECT_EQ(RunUpdate(f, e), 1);
        EXPECT_EQ(f.Sim().parts[e].type, 0);
        EXPECT_EQ(f.TypeAt(102, 100), c.becomes) << "metal life " << c.metalLife;
        ExpectFieldConsistent(f.Sim());
    }
}

// Hot electrons pass noble gas. The test is made in double precision on the float temperature, so
// 2273.15f (just below 2273.15) still sparks.
TEST_F(FieldArtTest, ElectronSparksNobleGasOnlyBelow2273K)
{
    struct Case
    {
        float temp;
        bool sparks;
    };
    for (const Case c : {Case{2273.14f, true}, Case{2273.15f, true}, Case{2273.16f, false}, Case{5000.0f, false}})
    {
        FieldArt f;
        f.Draw(101, 101, {"N"}, {{'N', PT_NBLE}});
        const int e = Electron(f, c.temp);
        EXPECT_EQ(RunUpdate(f, e), c.sparks ? 1 : 0) << c.temp;
        EXPECT_EQ(f.TypeAt(101, 101), c.sparks ? PT_SPRK : PT_NBLE) << c.temp;
        EXPECT_EQ(f.Sim().parts[e].type, c.sparks ? 0 : PT_ELEC);
    }
}

// Every water splits into oxygen about one time in three and hydrogen otherwise; the gas has its own
// default temperature.
TEST_F(FieldArtTest, ElectronSplitsWater)
{
    for (int water : {PT_WATR, PT_DSTW, PT_SLTW, PT_CBNW})
    {
        FieldArt f;
        int oxygen = 0;
        const int trials = 300;
        for (int k = 0; k < trials; k++)
        {
            f.Sim().DeletePartAt(99, 101);
            f.Put(99, 101, Glyph(water).Temp(350.0f));
            ASSERT_EQ(RunUpdate(f, Electron(f)), 1);
            const int t = f.TypeAt(99, 101);
            ASSERT_TRUE(t == PT_O2 || t == PT_H2) << t;
            EXPECT_EQ(f.TempAt(99, 101), f.Sim().elements[t].Temperature);
            oxygen += t == PT_O2;
            ASSERT_EQ(f.Count(PT_ELEC), 0);
        }
        EXPECT_GT(oxygen, 70) << water;
        EXPECT_LT(oxygen, 130) << water;
        ExpectFieldConsistent(f.Sim());
    }
}

// Glass two pixels away throws embers into the free pixels around it, also outside the electron's own
// 5 x 5 block; the glass stays.
TEST_F(FieldArtTest, ElectronShattersGlassIntoEmbers)
{
    field.Draw(101, 99, {"  S", " G ", "   "}, {{'G', PT_GLAS}, {'S', PT_STNE}});
    const int e = Electron(field, 1000.0f);
    ASSERT_EQ(RunUpdate(field, e), 1);
    EXPECT_EQ(field.TypeAt(102, 100), PT_GLAS);
    EXPECT_EQ(field.TypeAt(103, 99), PT_STNE);
    EXPECT_EQ(field.Count(PT_EMBR), 7);
    EXPECT_EQ(field.CountIn(PT_EMBR, 101, 99, 103, 101), 7);
    EXPECT_EQ(field.TypeAt(103, 100), PT_EMBR);
    for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
    {
        const Particle &p = field.Sim().parts[k];
        if (p.type != PT_EMBR)
            continue;
        EXPECT_EQ(p.life, 50);
        EXPECT_EQ(p.tmp, 0);
        EXPECT_FLOAT_EQ(p.temp, 800.0f);
        EXPECT_TRUE(p.vx >= -10.0f && p.vx <= 10.0f && p.vx == float(int(p.vx)));
        EXPECT_TRUE(p.vy >= -10.0f && p.vy <= 10.0f && p.vy == float(int(p.vy)));
    }
    EXPECT_EQ(field.Sim().parts[e].type, 0);
}

// Deuterium takes the electron and is cooled to 0 K; its amount stops growing at 6000.
TEST_F(FieldArtTest, ElectronFeedsDeuterium)
{
    for (const auto &c : {std::pair{10, 11}, std::pair{5999, 6000}, std::pair{6000, 6000}})
    {
        FieldArt f;
        f.Draw(100, 102, {"D"}, {{'D', Glyph(PT_DEUT).Life(c.first)}});
        ASSERT_EQ(RunUpdate(f, Electron(f)), 1);
        EXPECT_EQ(f.LifeAt(100, 102), c.second);
        EXPECT_EQ(f.TempAt(100, 102), 0.0f);
        EXPECT_EQ(f.Count(PT_ELEC), 0);
    }
}

// Neutrons, and protons with an even tmp2, become hydrogen; an odd proton is passed by, and a neutron
// under a material is not seen.
TEST_F(FieldArtTest, ElectronTurnsNeutronsAndEvenProtonsIntoHydrogen)
{
    struct Case
    {
        int type, tmp2;
        bool hidden;
        int becomes;
    };
    const Case cases[] = {
        {PT_NEUT, 0, false, PT_H2}, {PT_PROT, 0, false, PT_H2},  {PT_PROT, -2, false, PT_H2},
        {PT_PROT, 1, false, PT_PROT}, {PT_PROT, -1, false, PT_PROT}, {PT_NEUT, 0, true, PT_NEUT},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        if (c.hidden)
            f.Draw(101, 100, {"S"}, {{'S', PT_STNE}});
        const int n = f.Sim().CreatePart(-3, 101, 100, c.type);
        ASSERT_GE(n, 0);
        f.Sim().parts[n].tmp2 = c.tmp2;
        f.Sim().parts[n].life = 77;
        const int e = Electron(f);
        const bool reacts = c.becomes == PT_H2;
        EXPECT_EQ(RunUpdate(f, e), reacts ? 1 : 0);
        EXPECT_EQ(f.Sim().parts[n].type, c.becomes) << c.type << " " << c.tmp2;
        if (reacts)
        {
            EXPECT_EQ(f.TypeAt(101, 100), PT_H2);
            EXPECT_EQ(f.Sim().photons[100][101], 0);
            EXPECT_EQ(f.Sim().parts[n].life, 0);
        }
        ExpectFieldConsistent(f.Sim());
    }
}

// Charging reactions do not end the scan: liquid crystal early in the scan is charged, then water later
// in it takes the electron; exotic matter is charged and the electron goes on.
TEST_F(FieldArtTest, ElectronChargesOnTheWay)
{
    field.Draw(98, 100, {"L   W"}, {{'L', PT_LCRY}, {'W', PT_WATR}});
    ASSERT_EQ(RunUpdate(field, Electron(field)), 1);
    EXPECT_GE(field.Tmp2At(98, 100), 5);
    EXPECT_LE(field.Tmp2At(98, 100), 9);
    EXPECT_NE(field.TypeAt(102, 100), PT_WATR);

    FieldArt f;
    f.Draw(99, 99, {"X", " ", " Y"},
           {{'X', Glyph(PT_EXOT).Tmp2(7).Life(400)}, {'Y', Glyph(PT_EXOT).Tmp2(INT_MAX)}});
    const int e = Electron(f);
    EXPECT_EQ(RunUpdate(f, e), 0);
    EXPECT_EQ(f.Sim().parts[e].type, PT_ELEC);
    EXPECT_EQ(f.Tmp2At(99, 99), 12);
    EXPECT_EQ(f.LifeAt(99, 99), 1000);
    EXPECT_EQ(f.Tmp2At(100, 101), INT_MAX);
}
