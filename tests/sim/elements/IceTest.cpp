#include <vector>
#include "sim/elements/ElementTurn.h"

// Ice frozen from freezing water cools by 1 K per update down to 0 K; other ice is not cooled.
TEST_F(FieldArtTest, IceFromFreezeWaterKeepsCooling)
{
    struct Case
    {
        int ctype;
        float temp, after;
    };
    for (const Case &c : {Case{PT_FRZW, 0.5f, 0.0f}, Case{PT_FRZW, 0.0f, 0.0f}, Case{PT_FRZW, 100.0f, 99.0f},
                          Case{PT_WATR, 100.0f, 100.0f}, Case{PT_DSTW, 0.5f, 0.5f}})
    {
        FieldArt f;
        const int i = f.Draw(100, 100, {"I"}, {{'I', Glyph(PT_ICEI).Ctype(c.ctype).Temp(c.temp)}});
        EXPECT_EQ(RunUpdate(f, i), 0);
        EXPECT_FLOAT_EQ(f.TempAt(100, 100), c.after) << "ctype " << c.ctype << " at " << c.temp;
    }
}

// Salt melts ice into salt water only while the ice is warmer than salt water freezes.
TEST_F(FieldArtTest, SaltMeltsIceAboveTheSaltWaterFreezingPoint)
{
    struct Case
    {
        int salt;
        float temp;
        bool melts;
    };
    const float freezing = field.Sim().elements[PT_SLTW].LowTemperature;
    for (const Case &c : {Case{PT_SALT, freezing, false}, Case{PT_SALT, freezing + 0.01f, true},
                          Case{PT_SLTW, freezing + 0.01f, true}, Case{PT_SLTW, 200.0f, false}})
    {
        FieldArt f;
        f.Draw(100, 100, {"IS"}, {{'I', Glyph(PT_ICEI).Temp(c.temp)}, {'S', c.salt}});
        const int i = IndexOf(f, 'I');
        const bool melted = RetryUntil(4000, [&] { return RunUpdate(f, i), f.TypeAt(100, 100) != PT_ICEI; });
        EXPECT_EQ(melted, c.melts) << "salt " << c.salt << " at " << c.temp;
        if (melted)
        {
            EXPECT_EQ(f.TypesAlong(100, 100, 101, 100), (std::vector<int>{PT_SLTW, PT_SLTW}));
        }
        ExpectFieldConsistent(f.Sim());
    }
}

// Ice freezes freeze granules beside it into ice that keeps cooling.
TEST_F(FieldArtTest, IceFreezesFreezeGranules)
{
    field.Draw(100, 100, {"IZ"}, {{'I', PT_ICEI}, {'Z', PT_FRZZ}});
    const int i = IndexOf(field, 'I');
    EXPECT_TRUE(RetryUntil(4000, [&] { return RunUpdate(field, i), field.TypeAt(101, 100) != PT_FRZZ; }));
    EXPECT_EQ(field.TypeAt(101, 100), PT_ICEI);
    EXPECT_EQ(field.CtypeAt(101, 100), PT_FRZW);
    ExpectFieldConsistent(field.Sim());
}

// Rime touched by a spark or by living fog turns into fog; the last of them in the scan sets its life.
TEST_F(FieldArtTest, RimeTurnsIntoFog)
{
    {
        // The spark comes first in the scan (left column), the fog last.
        FieldArt f;
        f.Draw(100, 100, {"SRF"}, {{'S', PT_SPRK}, {'R', PT_RIME}, {'F', Glyph(PT_FOG).Life(200)}});
        const int i = IndexOf(f, 'R');
        RunUpdate(f, i);
        EXPECT_EQ(f.TypeAt(101, 100), PT_FOG);
        EXPECT_EQ(f.LifeAt(101, 100), 200);
    }
    {
        FieldArt f;
        f.Draw(100, 100, {"FRS"}, {{'S', PT_SPRK}, {'R', PT_RIME}, {'F', Glyph(PT_FOG).Life(200)}});
        const int i = IndexOf(f, 'R');
        RunUpdate(f, i);
        EXPECT_EQ(f.TypeAt(101, 100), PT_FOG);
        EXPECT_GE(f.LifeAt(101, 100), 60);
        EXPECT_LE(f.LifeAt(101, 100), 119);
    }
    {
        FieldArt f;
        f.Draw(100, 100, {"RF"}, {{'R', PT_RIME}, {'F', Glyph(PT_FOG).Life(0)}});
        const int i = IndexOf(f, 'R');
        RunUpdate(f, i);
        EXPECT_EQ(f.TypeAt(100, 100), PT_RIME);
    }
}

// A spark running along a wire turns the rime beside it into fog within a frame.
TEST_F(FieldArtTest, SparkedWireTurnsRimeIntoFog)
{
    field.Draw(100, 100, {"SMMM", "RRRR"}, {{'S', PT_SPRK}, {'M', PT_METL}, {'R', PT_RIME}});
    const int frames = field.StepUntil(20, [&] { return field.Count(PT_RIME) == 0; });
    EXPECT_GT(frames, 0);
    EXPECT_GE(field.Count(PT_FOG), 4);
}
