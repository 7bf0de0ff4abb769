// Photons: the update (emptied sets, fire, isotopes, quartz, broken glass, jittering filters) and the look.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include "sim/elements/LightTestSupport.h"

namespace
{
float Speed(const Particle &p)
{
    return std::hypot(p.vx, p.vy);
}

class PhotonTest : public FieldArtTest
{
protected:
    // A photon at (x, y) with the given set and velocity, cool enough to keep fire out of the picture.
    int Photon(int x, int y, int ctype = 0x3FFFFFFF, float vx = 3.0f, float vy = 0.0f, int life = 680)
    {
        const int i = Created(field.Sim().CreatePart(-3, x, y, PT_PHOT));
        Particle &p = field.Sim().parts[i];
        p.ctype = ctype;
        p.vx = vx;
        p.vy = vy;
        p.life = life;
        p.temp = 295.15f;
        return i;
    }
};
}

TEST_F(PhotonTest, EmptySetRemovesThePhoton)
{
    for (unsigned ctype : {0u, 0x40000000u, 0xC0000000u})
    {
        const int i = Photon(100, 100, int(ctype));
        EXPECT_EQ(RunUpdate(field, i), 1) << std::hex << ctype;
        EXPECT_EQ(field.Sim().parts[i].type, 0);
        EXPECT_EQ(field.Sim().photons[100][100], 0);
    }
    const int kept = Photon(100, 100, 0x40000001);
    EXPECT_EQ(RunUpdate(field, kept), 0);
    EXPECT_EQ(field.Sim().parts[kept].type, PT_PHOT);
}

TEST_F(PhotonTest, OnlyAPhotonHotterThan506KDrawsForFire)
{
    const int i = Photon(100, 100);
    Particle &p = field.Sim().parts[i];
    p.temp = 506.0f;
    auto before = GeneratorState(field.Sim());
    RunUpdate(field, i);
    EXPECT_EQ(GeneratorState(field.Sim()), before); // nothing around and not hot: no draw at all
    p.temp = 506.01f;
    RunUpdate(field, i);
    EXPECT_NE(GeneratorState(field.Sim()), before);
    p.temp = std::nanf("");
    before = GeneratorState(field.Sim());
    RunUpdate(field, i);
    EXPECT_EQ(GeneratorState(field.Sim()), before);
}

TEST_F(PhotonTest, QuartzUnderThePhotonScattersAndColoursWhiteLight)
{
    field.Draw(100, 100, {"Q Q", "   ", "P  "}, {{'Q', PT_QRTZ}, {'P', PT_PQRT}});
    for (int run = 0; run < 20; run++)
    {
        const int white = Photon(100, 100, 0x3FFFFFFF, 1.0f, 0.0f, 10);
        const int coloured = Photon(102, 100, 0x3E0, 1.0f, 0.0f, 0);
        const int onPqrt = Photon(100, 102, 0x3FFFFFFF);
        for (int i : {white, coloured, onPqrt})
            RunUpdate(field, i);
        const Particle &w = field.Sim().parts[white];
        EXPECT_NEAR(Speed(w), 3.0f, 1e-5f);
        const unsigned set = unsigned(w.ctype);
        ASSERT_NE(set, 0u);
        const int low = std::countr_zero(set);
        EXPECT_EQ(set, 0x1Fu << low);
        EXPECT_LE(low, 25);
        EXPECT_EQ(w.life, 11); // the loop's ageing takes it back to 10
        EXPECT_EQ(field.Sim().parts[coloured].ctype, 0x3E0);
        EXPECT_EQ(field.Sim().parts[coloured].life, 0);
        EXPECT_NE(field.Sim().parts[onPqrt].ctype, 0x3FFFFFFF);
        for (int i : {white, coloured, onPqrt})
            field.Sim().KillPart(i);
    }
}

TEST_F(PhotonTest, QuartzOrBrokenGlassBesideThePhotonDoesNothing)
{
    field.Draw(99, 99, {"QB ", "B B", " QB"}, {{'Q', PT_QRTZ}, {'B', PT_BGLA}});
    const int i = Photon(100, 100, 0x3FFFFFFF, 2.0f, 1.0f);
    const auto before = GeneratorState(field.Sim());
    RunUpdate(field, i);
    EXPECT_EQ(field.Sim().parts[i].vx, 2.0f);
    EXPECT_EQ(field.Sim().parts[i].vy, 1.0f);
    EXPECT_EQ(field.Sim().parts[i].ctype, 0x3FFFFFFF);
    EXPECT_EQ(GeneratorState(field.Sim()), before);
}

TEST_F(PhotonTest, BrokenGlassUnderThePhotonTurnsItSlightly)
{
    field.Draw(100, 100, {"B"}, {{'B', PT_BGLA}});
    const int i = Photon(100, 100, 0x3FFFFFFF, 3.0f, 0.0f);
    bool turned = false;
    for (int run = 0; run < 20; run++)
    {
        Particle &p = field.Sim().parts[i];
        const float before = std::atan2(p.vy, p.vx);
        RunUpdate(field, i);
        const float after = std::atan2(p.vy, p.vx);
        EXPECT_NEAR(Speed(p), 3.0f, 1e-4f);
        EXPECT_LE(std::fabs(after - before), 0.0501f);
        turned = turned || after != before;
    }
    EXPECT_TRUE(turned);
}

TEST_F(PhotonTest, RandomVariationFilterJittersTheVelocity)
{
    field.Draw(99, 99, {"F  ", "   ", "  G"}, {{'F', Glyph(PT_FILT).Tmp(9)}, {'G', Glyph(PT_FILT).Tmp(1)}});
    const int i = Photon(100, 100, 0x3FFFFFFF, 3.0f, 0.0f);
    Particle &p = field.Sim().parts[i];
    RunUpdate(field, i);
    EXPECT_NE(p.vx, 3.0f);
    EXPECT_LE(std::fabs(p.vx - 3.0f), 0.5f + 1e-6f);
    EXPECT_LE(std::fabs(p.vy), 0.5f + 1e-6f);
}

// With odds of 1 in 400 per frame an isotope turns into a new photon; the first one slows by a tenth and
// its air cell loses 15 of pressure.
TEST_F(PhotonTest, IsotopesBecomePhotons)
{
    for (int t : {PT_ISOZ, PT_ISZS})
    {
        Simulation &sim = field.Sim();
        const int iso = field.Put(101, 101, t);
        const int i = Photon(100, 100, 0x3FFFFFFF, 3.0f, 0.0f);
        int runs = 0;
        while (sim.parts[iso].type == t && runs++ < 5000)
            RunUpdate(field, i);
        ASSERT_EQ(sim.parts[iso].type, PT_PHOT) << t;
        EXPECT_FLOAT_EQ(sim.parts[i].vx, 2.7f);
        EXPECT_FLOAT_EQ(sim.pressure[100 / CELL][100 / CELL], -15.0f);
        EXPECT_EQ(sim.photons[101][101], PMAP(iso, PT_PHOT));
        EXPECT_EQ(sim.pmap[101][101], 0);
        const float top = (t == PT_ISOZ ? 255.0f : 355.0f) / 127.0f;
        EXPECT_GE(Speed(sim.parts[iso]), 128.0f / 127.0f - 1e-4f);
        EXPECT_LE(Speed(sim.parts[iso]), top + 1e-4f);
        sim.KillPart(iso);
        sim.KillPart(i);
        sim.pressure[100 / CELL][100 / CELL] = 0.0f;
    }
    ExpectFieldConsistent(field.Sim());
}

// A photon entering glass at a slant is bent towards the normal; broken glass adds its small random turn.
// Water bends nothing: only glass refracts.
TEST_F(PhotonTest, GlassBendsASlantedPhotonWaterDoesNot)
{
    Simulation &sim = field.Sim();
    for (int x = 100; x < 140; x++)
        for (int y = 120; y < 140; y++)
            field.Put(x, y, PT_GLAS);
    for (int x = 300; x < 340; x++)
        for (int y = 120; y < 140; y++)
            field.Put(x, y, PT_WATR);
    const int glass = Photon(110, 110, 0x3FFFFFFF, 1.0f, 2.0f);
    const int water = Photon(310, 110, 0x3FFFFFFF, 1.0f, 2.0f);
    sim.gravityMode = 1; // keep the water where it is
    field.Step(8);
    ASSERT_EQ(sim.parts[glass].type, PT_PHOT);
    EXPECT_GT(sim.parts[glass].y, 120.0f);
    // Slower sideways against the normal (0, 1) of the top face: the ray bends towards it.
    EXPECT_LT(std::fabs(sim.parts[glass].vx / sim.parts[glass].vy), 0.5f);
    ASSERT_EQ(sim.parts[water].type, PT_PHOT);
    EXPECT_GT(sim.parts[water].y, 120.0f);
    EXPECT_FLOAT_EQ(sim.parts[water].vx / sim.parts[water].vy, 0.5f);
}
