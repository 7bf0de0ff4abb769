#include <vector>
#include "sim/elements/ElementTurn.h"

// Broken metal makes thermite with broken electronics only when hotter than 523.15 K.
TEST_F(FieldArtTest, BrokenMetalMakesThermiteOnlyWhenHot)
{
    struct Case
    {
        float temp;
        bool reacts;
    };
    for (const Case &c : {Case{523.15f, false}, Case{400.0f, false}, Case{530.0f, true}})
    {
        FieldArt f;
        f.Draw(100, 100, {"BBB", "BMB", "BBB"}, {{'B', PT_BREC}, {'M', Glyph(PT_BRMT).Temp(c.temp)}});
        const int i = IndexOf(f, 'M');
        const bool reacted = RetryUntil(4000, [&] { return RunUpdate(f, i), f.Count(PT_THRM) > 0; });
        EXPECT_EQ(reacted, c.reacts) << c.temp << " K";
        ExpectFieldConsistent(f.Sim());
    }
}

// Clay beside nitroglycerin explodes, both of them, in the same update.
TEST_F(FieldArtTest, ClayBesideNitroExplodes)
{
    field.Draw(100, 100, {"C N"}, {{'C', PT_CLST}, {'N', PT_NITR}});
    const int i = IndexOf(field, 'C');
    EXPECT_EQ(RunUpdate(field, i), 0);
    EXPECT_EQ(field.TypeAt(100, 100), PT_BANG);
    EXPECT_EQ(field.TypeAt(102, 100), PT_BANG);
    ExpectFieldConsistent(field.Sim());
}

// Clay in water makes paste and takes the water up.
TEST_F(FieldArtTest, ClayInWaterMakesPaste)
{
    field.Draw(100, 100, {"CW"}, {{'C', PT_CLST}, {'W', PT_WATR}});
    const int i = IndexOf(field, 'C');
    EXPECT_TRUE(RetryUntil(20000, [&] { return RunUpdate(field, i), field.TypeAt(100, 100) != PT_CLST; }));
    EXPECT_EQ(field.TypeAt(100, 100), PT_PSTS);
    EXPECT_EQ(field.Count(PT_WATR), 0);
    ExpectFieldConsistent(field.Sim());
}

// Clay pulls towards clay up to two pixels away, colder clay harder.
TEST_F(FieldArtTest, ClayClumpsHarderWhenCold)
{
    struct Case
    {
        float temp, pull;
    };
    for (const Case &c : {Case{100.0f, 0.05f}, Case{200.0f, 0.015f}, Case{300.0f, 0.01f}, Case{400.0f, 0.005f}})
    {
        FieldArt f;
        f.Draw(100, 100, {"C  ", "   ", "  K"}, {{'C', Glyph(PT_CLST).Temp(c.temp)}, {'K', PT_CLST}});
        const int i = IndexOf(f, 'C');
        RunUpdate(f, i);
        EXPECT_FLOAT_EQ(f.Sim().parts[i].vx, 2.0f * c.pull) << c.temp << " K";
        EXPECT_FLOAT_EQ(f.Sim().parts[i].vy, 2.0f * c.pull);
    }
}

// A freeze granule freezes one water beside it into freeze water and is spent doing it.
TEST_F(FieldArtTest, FreezeGranuleConvertsOneWaterAndIsSpent)
{
    field.Draw(100, 100, {"WZW", " W "}, {{'W', PT_WATR}, {'Z', PT_FRZZ}});
    const int i = IndexOf(field, 'Z');
    int result = 0;
    ASSERT_TRUE(RetryUntil(2000, [&] { return (result = RunUpdate(field, i)) != 0; }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(field.Count(PT_FRZZ), 0);
    EXPECT_EQ(field.Count(PT_FRZW), 1);
    EXPECT_EQ(field.Count(PT_WATR), 2);
    for (int k = 0; k <= field.Sim().lastActiveIndex; k++)
        if (field.Sim().parts[k].type == PT_FRZW)
        {
            EXPECT_EQ(field.Sim().parts[k].life, 100);
        }
    ExpectFieldConsistent(field.Sim());
}

// Anti-air caught by cold flame turns into cold flame at 0 K; each flame that catches it in the same
// update pulls the air in by another 0.5.
TEST_F(FieldArtTest, AntiAirCaughtByColdFlame)
{
    field.Draw(100, 100, {"FFF", "FAF", "FFF"}, {{'F', Glyph(PT_CFLM).Temp(300.0f)}, {'A', PT_ANAR}});
    const int i = IndexOf(field, 'A');
    Simulation &sim = field.Sim();
    float &pressure = sim.pressure[25][25];
    const bool severalCaught = RetryUntil(2000, [&] {
        sim.parts[i].type = PT_ANAR;
        pressure = 0.0f;
        RunUpdate(field, i);
        return pressure <= -1.0f;
    });
    ASSERT_TRUE(severalCaught);
    EXPECT_EQ(sim.parts[i].type, PT_CFLM);
    EXPECT_FLOAT_EQ(sim.parts[i].temp, 0.0f);
    EXPECT_GE(sim.parts[i].life, 50);
    EXPECT_LE(sim.parts[i].life, 199);
    int chilled = 0;
    for (const Point &p : field.AllAt('F'))
        chilled += field.TempAt(p) == 0.0f;
    EXPECT_GE(float(chilled), -pressure / 0.5f);
}

// Snow from freezing water keeps cooling down to 0 K; salt melts snow into salt water.
TEST_F(FieldArtTest, SnowCoolsAndDissolvesInSalt)
{
    const int i = field.Draw(100, 100, {"N"}, {{'N', Glyph(PT_SNOW).Ctype(PT_FRZW).Temp(0.5f)}});
    RunUpdate(field, i);
    EXPECT_FLOAT_EQ(field.TempAt(100, 100), 0.0f);
    RunUpdate(field, i);
    EXPECT_FLOAT_EQ(field.TempAt(100, 100), 0.0f);

    FieldArt f;
    f.Draw(100, 100, {"NS"}, {{'N', Glyph(PT_SNOW).Temp(200.0f)}, {'S', PT_SALT}});
    const int s = IndexOf(f, 'N');
    EXPECT_TRUE(RetryUntil(5000, [&] { return RunUpdate(f, s), f.TypeAt(100, 100) != PT_SNOW; }));
    EXPECT_EQ(f.TypesAlong(100, 100, 101, 100), (std::vector<int>{PT_SLTW, PT_SLTW}));
    EXPECT_FLOAT_EQ(f.TempAt(100, 100), 200.0f); // snow with any other ctype is not cooled
    ExpectFieldConsistent(f.Sim());
}

// Moving gravity dust lights up now and then for 48 frames; resting dust never does.
TEST_F(FieldArtTest, MovingGravityDustLightsUp)
{
    const int i = field.Put(100, 100, PT_GRAV);
    Particle &p = field.Sim().parts[i];
    EXPECT_FALSE(RetryUntil(4000, [&] { return RunUpdate(field, i), p.life != 0; }));
    p.vx = 0.4f;
    EXPECT_TRUE(RetryUntil(8000, [&] { return RunUpdate(field, i), p.life != 0; }));
    EXPECT_EQ(p.life, 48);
}

// Dust and sawdust have no graphics function of their own: the renderer draws them flat.
TEST(GranularRecords, DustAndSawdustAreDrawnFlat)
{
    const std::vector<Element> table = BuildElementTable();
    EXPECT_EQ(table[PT_DUST].Graphics, nullptr);
    EXPECT_EQ(table[PT_SAWD].Graphics, nullptr);
    EXPECT_EQ(table[PT_PQRT].Update, table[PT_QRTZ].Update);
    EXPECT_EQ(table[PT_PQRT].Graphics, table[PT_QRTZ].Graphics);
    EXPECT_EQ(table[PT_DYST].MenuVisible, 0);
    EXPECT_EQ(table[PT_DYST].Enabled, 1);
}
